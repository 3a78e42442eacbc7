#pragma once

#include "TestAccess.h"
#include "ui/dialogs/VelWakeOnLan.h"

#include <wx/button.h>
#include <wx/combobox.h>

// The Wake-on-LAN dialog's controls, for the tests that drive them; the
// dialog keeps them to itself otherwise.
class VelWakeOnLanTestAccess
{
public:
    explicit VelWakeOnLanTestAccess(const VelWakeOnLan& window) : m_window(window) {}

    wxComboBox* DeviceBox() const { return m_window.m_deviceBox; }
    wxButton* WakeButton() const { return m_window.m_wakeButton; }

private:
    const VelWakeOnLan& m_window;
};

inline VelWakeOnLanTestAccess Controls(const VelWakeOnLan& window)
{
    return VelWakeOnLanTestAccess(window);
}
