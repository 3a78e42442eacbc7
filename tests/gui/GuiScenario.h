#pragma once

#include <string>

// How the application under test was started.
struct GuiScenario
{
    std::string name;
    std::string settings; // the settings file's text before the start
    bool vosselOn = false;
    bool french = false;
    bool exited = false; // the application's OnExit already ran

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
        return {"absent", "", false, false};
    }

    static GuiScenario current;
};
