/*
 * Lets tests reach the password dialog's own controls, its progress indicator included, through a
 * wrapper that stores only a reference to the dialog. Controls builds one per call, and each
 * getter returns the dialog's current pointer rather than one taken earlier.
 */
#pragma once

#include "TestAccess.h"
#include "ui/configuration/VelBoxConfirm.h"
#include "ui/controls/KvProgressIndicator.h"

#include <wx/button.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

// The password dialog's controls, for the tests that drive and read them;
// the dialog keeps them to itself otherwise.
class VelBoxConfirmTestAccess
{
public:
    explicit VelBoxConfirmTestAccess(const VelBoxConfirm& window) : m_window(window) {}

    wxStaticText* GetPrompt() const { return m_window.m_prompt; }
    wxStaticText* GetPasswordLabel() const { return m_window.m_passwordLabel; }
    wxTextCtrl* GetPasswordBox() const { return m_window.m_passwordBox; }
    wxStaticText* GetStatusText() const { return m_window.m_statusText; }
    wxButton* GetSendButton() const { return m_window.m_sendButton; }
    wxButton* GetCloseButton() const { return m_window.m_closeButton; }
    wxButton* GetCancelButton() const { return m_window.m_cancelButton; }
    KvProgressIndicator* GetProgress() const { return m_window.m_progress; }

private:
    // A reference, so the wrapper must live no longer than the dialog.
    const VelBoxConfirm& m_window;
};

inline VelBoxConfirmTestAccess Controls(const VelBoxConfirm& window)
{
    return VelBoxConfirmTestAccess(window);
}
