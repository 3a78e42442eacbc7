#pragma once

#include "core/model/NetworkSettings.h"

#include <wx/bmpbndl.h>
#include <wx/dialog.h>

class KvProgressIndicator;
class wxButton;
class wxStaticText;
class wxTextCtrl;

// Stands between the configuration window's Apply and the configuration
// command: asks for the device's administration password (saying that it
// crosses the local network in clear), then shows "Loading configuration…"
// with a spinner while the command goes out, and finally the outcome with
// one OK button. The device and the settings are the ones Apply was pressed
// for, whatever device the window shows meanwhile. The typed password serves
// that one command; it is never written into the device's record.
class VelBoxConfirm : public wxDialog
{
public:
    // What Apply was pressed for.
    struct Target
    {
        wxString mac;
        wxString deviceName;
        NetworkSettings settings;
    };

    enum ControlId
    {
        SendId = 0,
        CloseId = 1,
        CancelId = 2,
        PasswordId = 286,
    };

    VelBoxConfirm(wxWindow* owner, wxWindowID id, const wxString& title, const Target& target);

    // Runs the dialog modally unless it runs already; a run that a quit
    // request ended hands the quit on.
    void RunModal();
    int GetLastReturnCode() const { return m_returnCode; }
    const Target& GetTarget() const { return m_target; }
    // Whether the command was sent (the dialog left its password state).
    bool WasSent() const { return m_sent; }

    // The outcome states, driven by the dispatcher.
    void StartProgress();
    void ShowFailed(const wxString& deviceName);
    void ShowApplied();

private:
    friend class VelBoxConfirmTestAccess;


    void OnSend(wxCommandEvent& event);
    void OnDismiss(wxCommandEvent& event);
    void OnPaint(wxPaintEvent& event);
    void HidePasswordState();
    void ShowOutcome(const wxString& text, int wrapWidth);
    void NotifyDismissed();

    int m_returnCode = 0;
    wxStaticText* m_prompt;
    wxStaticText* m_passwordLabel;
    wxTextCtrl* m_passwordBox;
    wxButton* m_sendButton;
    wxButton* m_closeButton;
    wxButton* m_cancelButton;
    Target m_target;
    bool m_sent = false;
    wxStaticText* m_statusText;
    wxWindow* m_owner;
    wxBitmapBundle m_icon;
    KvProgressIndicator* m_progress;
    bool m_dismissed = false; // during the modal run, told when it returns

    wxDECLARE_EVENT_TABLE();
};
