#pragma once

#include "GuiTest.h"

#include "core/volumes/SystemPlaces.h"

#include <fstream>
#include <string>
#include <unistd.h>

// Where the application under test finds the mount table, the file managers
// and the default handler (GuiTestMain makes it with these places): all in
// the test's HOME, where no program is until a test puts one there.
class GuiPlaces
{
public:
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
