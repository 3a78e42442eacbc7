/*
 * Hands tests the login dialog's own control pointers through a small wrapper that keeps only a
 * reference to the dialog. Controls builds one per call, so each getter reads the dialog's field
 * as it is at that moment.
 */
#pragma once

#include "TestAccess.h"
#include "ui/login/VelAuthentificationForShareListing.h"

#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

// The login dialog's controls, for the tests that drive and read them; the
// dialog keeps them to itself otherwise.
class VelAuthentificationForShareListingTestAccess
{
public:
    explicit VelAuthentificationForShareListingTestAccess(const VelAuthentificationForShareListing& window) : m_window(window) {}

    wxRadioButton* GetGuestChoice() const { return m_window.m_guest; }
    wxRadioButton* GetRegisteredChoice() const { return m_window.m_registered; }
    wxTextCtrl* GetNameField() const { return m_window.m_name; }
    wxTextCtrl* GetPasswordField() const { return m_window.m_password; }
    wxCheckBox* GetRememberBox() const { return m_window.m_remember; }
    wxStaticText* GetExplanation() const { return m_window.m_explanation; }

private:
    // A reference, not a copy, so the wrapper must not outlive the dialog it was built from.
    const VelAuthentificationForShareListing& m_window;
};

inline VelAuthentificationForShareListingTestAccess Controls(const VelAuthentificationForShareListing& window)
{
    return VelAuthentificationForShareListingTestAccess(window);
}
