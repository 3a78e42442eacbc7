// The real application object, stopped at its first idle moment.
#include "FirstIdle.h"

#include "app/VelApp.h"

class BenchVantrel : public VelApp
{
public:
    bool OnInit() override
    {
        FirstIdle::WatchFor(*this);
        return VelApp::OnInit();
    }
};

wxIMPLEMENT_APP_NO_MAIN(VelApp);

int main(int argc, char** argv)
{
    wxApp::SetInstance(new BenchVantrel);
    return wxEntry(argc, argv);
}
