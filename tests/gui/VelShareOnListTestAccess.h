#pragma once

#include "TestAccess.h"
#include "ui/configuration/VelShareOnList.h"
#include "ui/controls/KvProgressIndicator.h"

#include <wx/button.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

// The volume list's message, error picture, connect button and spinner, for
// the tests that drive and read them; the list keeps them to itself
// otherwise.
class VelShareOnListTestAccess
{
public:
    explicit VelShareOnListTestAccess(const VelShareOnList& window) : m_window(window) {}

    wxStaticText* GetMessage() const { return m_window.m_message; }
    wxStaticBitmap* GetErrorIcon() const { return m_window.m_errorIcon; }
    wxButton* GetConnectButton() const { return m_window.m_connectButton; }
    KvProgressIndicator* GetSpinner() const { return m_window.m_spinner; }

private:
    const VelShareOnList& m_window;
};

inline VelShareOnListTestAccess Controls(const VelShareOnList& window)
{
    return VelShareOnListTestAccess(window);
}
