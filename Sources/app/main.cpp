#include "app/VelApp.h"

#include "core/base/HomeFolder.h"

wxIMPLEMENT_APP_NO_MAIN(VelApp);

int main(int argc, char** argv)
{
    HomeFolder::MakeCanonical();
    return wxEntry(argc, argv);
}
