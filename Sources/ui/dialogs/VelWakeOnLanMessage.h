#pragma once

#include <wx/dialog.h>

class wxButton;
class wxStaticText;

// Tells whether the wake-up packet went out; modal over the Wake-on-LAN
// dialog while it is shown.
class VelWakeOnLanMessage : public wxDialog
{
public:
    // `width`: the Wake-on-LAN dialog's width.
    VelWakeOnLanMessage(wxWindow* parent, int width);

    // Shows the headline and the detail and runs the dialog modally (unless
    // it runs already); a run ended by a quit request asks to quit again.
    void ShowResult(const wxString& headline, const wxString& detail);
    int LastReturnCode() const { return m_returnCode; }
    // What became of the device woken (the detail line), while the headline
    // stays; a result the user closed shows again, without a modal run.
    void ShowProgress(const wxString& detail);

    wxString Headline() const;
    wxString Detail() const;

private:
    void ShowWrapped(wxStaticText* text, const wxString& label) const;
    void Dismiss();
    void OnClose(wxCloseEvent& event);
    void OnOk(wxCommandEvent& event);
    void OnCharHook(wxKeyEvent& event);

    wxStaticText* m_detail;
    wxStaticText* m_headline;
    wxButton* m_ok;
    int m_width;
    int m_returnCode = 0;

    wxDECLARE_EVENT_TABLE();
};
