#pragma once

#include "TestAccess.h"
#include "ui/dialogs/VelBoxPreferences.h"

#include <wx/checkbox.h>

// The preferences' checkboxes, for the tests that tick them; the dialog
// keeps them to itself otherwise.
class VelBoxPreferencesTestAccess
{
public:
    explicit VelBoxPreferencesTestAccess(const VelBoxPreferences& window) : m_window(window) {}

    wxCheckBox* GetAutostartBox() const { return m_window.m_autostartBox; }
    wxCheckBox* GetBlinkBox() const { return m_window.m_blinkBox; }

private:
    const VelBoxPreferences& m_window;
};

inline VelBoxPreferencesTestAccess Controls(const VelBoxPreferences& window)
{
    return VelBoxPreferencesTestAccess(window);
}
