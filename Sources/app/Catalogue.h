#pragma once

// The user's locale and the program's message catalogue "internat", for the
// language the environment asks for. Used once per process: by the
// application at start-up, and by the command line before it prints.
class Catalogue
{
public:
    static void Load();

private:
    static void KeepUtf8Text();
};
