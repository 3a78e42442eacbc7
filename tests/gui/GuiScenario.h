#pragma once

#include <chrono>
#include <string>

// How the application under test was started.
struct GuiScenario
{
    std::string name;
    std::string settings; // the settings file's text before the start
    bool vosselOn = false;
    bool french = false;
    bool exited = false; // the application's OnExit already ran
    bool keyringLocked = false; // run by with-keyring --locked
    double initSeconds = 0;     // how long OnInit took
    // How long a mount may run; zero: the program's own limit.
    std::chrono::seconds mountLimit{0};

    static GuiScenario Named(const std::string& name)
    {
        if (name == "0")
            return {name, "Vossel=0\n", false, false};
        if (name == "1")
            return {name, "Vossel=1\n", true, false};
        if (name == "mixed-case")
            return {name, "vOSSEL=1\n", true, false};
        if (name == "french")
            return {name, "", false, true};
        if (name == "keyring-locked")
            return {name, "[02:10:20:11:22:78]\nUsername=dave\nPassword=old-file-pw\n", false, false, false, true};
        // The SMB volume tests (tests/system/smb): the account device's
        // remembered account and automatic mount, and the mount method.
        const std::string account = "[02:10:20:00:5b:02]\nUsername=bob\nPassword=secret\nRemember=1\n"
                                    "[02:10:20:00:5b:02/Docs]\nautomountstr=1\n";
        if (name == "smb-gio")
            return {name, "MountMethod=auto\n" + account, false, false};
        // A mount that the server never answers, given up after a short
        // limit; no automatic mount runs beside it.
        if (name == "smb-gio-short-mounts")
        {
            GuiScenario scenario{name, "MountMethod=auto\n" + account.substr(0, account.find("[02:10:20:00:5b:02/"))};
            scenario.mountLimit = std::chrono::seconds(3);
            return scenario;
        }
        if (name == "smb-cifs")
            return {name, "MountMethod=cifs\n" + account, false, false};
        if (name == "smb-no-gvfs")
            return {name, "MountMethod=auto\n" + account, false, false};
        return {"absent", "", false, false};
    }

    static GuiScenario current;
};
