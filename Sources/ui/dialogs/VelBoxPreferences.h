#pragma once

#include <wx/dialog.h>

#include <functional>

class wxBitmapBundle;
class wxButton;
class wxCheckBox;
class wxStaticBitmap;
class wxStaticText;

// The preferences: start at login, blink on new devices, Vossel support.
// Every change is saved at once; closing only hides the window.
class VelBoxPreferences : public wxDialog
{
public:
    VelBoxPreferences(const wxString& title, const wxBitmapBundle& icon);

    bool IsVosselEnabled() const { return m_vosselEnabled; }
    void SetVosselEnabled(bool enabled) { m_vosselEnabled = enabled; }
    wxButton* GetVosselButton() const { return m_vosselButton; }

    // A VelVossel::State.
    void ShowVosselStatus(int status);
    wxString GetVosselStatusText() const;

    // What switches legacy discovery (and with it the Vossel receiver) on
    // and off; set by the application once both exist.
    void SetVosselSwitch(std::function<void(bool on)> switchVossel) { m_switchVossel = std::move(switchVossel); }

private:
    friend class VelBoxPreferencesTestAccess;

    void OnAutostartClicked(wxCommandEvent& event);
    void OnBlinkClicked(wxCommandEvent& event);
    void OnVosselClicked(wxCommandEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnClose(wxCloseEvent& event);

    bool m_vosselEnabled = false;
    wxStaticBitmap* m_statusIcon;
    wxCheckBox* m_autostartBox;
    wxCheckBox* m_blinkBox;
    wxButton* m_vosselButton;
    wxStaticText* m_statusText;
    std::function<void(bool on)> m_switchVossel;

    wxDECLARE_EVENT_TABLE();
};
