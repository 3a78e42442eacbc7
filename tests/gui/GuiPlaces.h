#pragma once

#include "GuiTest.h"

#include "core/volumes/SystemPlaces.h"

#include <fstream>
#include <string>
#include <vector>
#include <unistd.h>

// Where the application under test finds the mount table, the file managers
// and the default handler (GuiTestMain makes it with these places): all in
// the test's HOME, where no program is until a test puts one there. Its web
// browser records the pages it is given, and its Wake-on-LAN packets go to
// a port of the loopback interface, in the test's own network namespace.
class GuiPlaces
{
public:
    static constexpr unsigned short WakeUpPort = 40009;
    enum Program
    {
        Konqueror = 0,
        Nautilus = 1,
        DefaultHandler = 2,
    };

    static SystemPlaces InHome(const std::string& home)
    {
        SystemPlaces places;
        places.mountTable = home + "/mtab";
        places.fileManagers = {home + "/konqueror", home + "/nautilus"};
        places.defaultHandler = home + "/gio";
        return places;
    }

    static VelApp::Services Services()
    {
        VelApp::Services services;
        services.webBrowser = [](const wxString& address) { WebPagesOpened().push_back(address); };
        services.wakeDestination = {"127.0.0.1", WakeUpPort};
        return services;
    }

    // The pages opened since a test last emptied the list.
    static std::vector<wxString>& WebPagesOpened()
    {
        static std::vector<wxString> pages;
        return pages;
    }

    static const std::string& MountTable() { return App().Places().mountTable; }
    static void EmptyMountTable() { std::ofstream(MountTable(), std::ios::trunc).flush(); }

    // `program` (a stand-in of FakeTools) runs where `where` is looked for,
    // until Remove.
    static void Put(Program where, const std::string& program)
    {
        ::unlink(Path(where).c_str());
        if (::symlink(program.c_str(), Path(where).c_str()) != 0)
            ADD_FAILURE() << "cannot put " << program << " at " << Path(where);
    }
    static void RemovePrograms()
    {
        for (Program where : {Konqueror, Nautilus, DefaultHandler})
            ::unlink(Path(where).c_str());
    }

private:
    static std::string Path(Program where)
    {
        const SystemPlaces& places = App().Places();
        return where == DefaultHandler ? places.defaultHandler : places.fileManagers.at(where);
    }
};
