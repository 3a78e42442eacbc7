// The floor: what any wxGTK3 tray program with a hidden window costs here.
//   bench_minimal_tray ICON_PNG [--stay]
// --stay: keeps running instead of ending at the first idle moment (the idle
// benchmark's reference).
#include "FirstIdle.h"

#include <wx/bmpbndl.h>
#include <wx/dialog.h>
#include <wx/icon.h>
#include <wx/image.h>
#include <wx/taskbar.h>

#include <memory>

class MinimalTray : public wxApp
{
public:
    bool OnInit() override
    {
        if (argc < 3 || argv[2] != "--stay")
            FirstIdle::WatchFor(*this);
        wxInitAllImageHandlers();
        m_window = std::make_unique<wxDialog>(nullptr, wxID_ANY, "Minimal");
        m_icon = std::make_unique<wxTaskBarIcon>();
        wxIcon icon;
        icon.LoadFile(argc > 1 ? argv[1] : wxString(), wxBITMAP_TYPE_PNG);
        if (icon.IsOk())
            m_icon->SetIcon(wxBitmapBundle(icon), wxString("Minimal"));
        return true;
    }
    int OnExit() override
    {
        m_icon.reset();
        m_window.reset();
        return wxApp::OnExit();
    }

private:
    std::unique_ptr<wxDialog> m_window;
    std::unique_ptr<wxTaskBarIcon> m_icon;
};

wxIMPLEMENT_APP(MinimalTray);
