#pragma once

#include <wx/bmpbndl.h>
#include <wx/dialog.h>

// A one-sentence notice with the application icon and "OK". It does not
// block: it shows itself on construction, and goes away for good when the
// user closes it. Several may be open at once.
class VelMessage : public wxDialog
{
public:
    // `text` is already translated and formatted.
    VelMessage(wxWindow* parent, const wxString& text);

private:
    void OnPaint(wxPaintEvent& event);
    void OnOk(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);

    wxBitmapBundle m_icon;

    wxDECLARE_EVENT_TABLE();
};
