#pragma once

#include "TestAccess.h"
#include "ui/configuration/VelShareItem.h"
#include "ui/configuration/VelMenuProtocol.h"
#include "ui/controls/KvProgressIndicator.h"

#include <wx/checkbox.h>

// A volume row's controls and its open popup menu (null while none is
// open), for the tests that drive and read them; the row keeps them to
// itself otherwise.
class VelShareItemTestAccess
{
public:
    explicit VelShareItemTestAccess(const VelShareItem& window) : m_window(window) {}

    VelMenuProtocol* GetOpenMenu() const { return m_window.m_menu; }
    wxCheckBox* GetAutoMountBox() const { return m_window.m_autoMount; }
    KvProgressIndicator* GetProgress() const { return m_window.m_progress; }

private:
    const VelShareItem& m_window;
};

inline VelShareItemTestAccess Controls(const VelShareItem& window)
{
    return VelShareItemTestAccess(window);
}
