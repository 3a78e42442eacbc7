#pragma once

#include "TestAccess.h"
#include "ui/configuration/VelDeviceOnList.h"

#include <wx/stattext.h>

// The device list's text shown while there is no device (null while there
// are), for the tests that read it; the list keeps it to itself otherwise.
class VelDeviceOnListTestAccess
{
public:
    explicit VelDeviceOnListTestAccess(const VelDeviceOnList& window) : m_window(window) {}

    wxStaticText* GetEmptyText() const { return m_window.m_emptyText; }

private:
    const VelDeviceOnList& m_window;
};

inline VelDeviceOnListTestAccess Controls(const VelDeviceOnList& window)
{
    return VelDeviceOnListTestAccess(window);
}
