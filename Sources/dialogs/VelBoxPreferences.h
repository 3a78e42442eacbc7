#pragma once

#include <wx/dialog.h>

class wxButton;
class wxCheckBox;
class wxStaticBitmap;
class wxStaticText;

// The preferences: start at login, blink on new devices, Vossel support.
// Every change is saved at once; closing only hides the window.
class VelBoxPreferences : public wxDialog
{
public:
    VelBoxPreferences(const wxString& title, const wxIcon& icon);

    bool IsVosselEnabled() const { return m_vosselEnabled; }
    void SetVosselEnabled(bool enabled) { m_vosselEnabled = enabled; }
    wxButton* GetVosselButton() const { return m_vosselButton; }

    // A VelVossel::State.
    void ShowVosselStatus(int status);
    wxString GetVosselStatusText() const;

private:
    void OnBlinkClicked(wxCommandEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnClose(wxCloseEvent& event);

    bool m_vosselEnabled = false;
    wxStaticBitmap* m_statusIcon;
    wxCheckBox* m_autostartBox;
    wxCheckBox* m_blinkBox;
    wxButton* m_vosselButton;
    wxStaticText* m_statusText;

    wxDECLARE_EVENT_TABLE();
};
