#pragma once

#include "TestAccess.h"
#include "ui/configuration/VelBox.h"

#include <wx/stattext.h>

// The unsaved-changes question's message text, for the tests that read it;
// the dialog keeps it to itself otherwise.
class VelBoxTestAccess
{
public:
    explicit VelBoxTestAccess(const VelBox& window) : m_window(window) {}

    wxStaticText* GetMessageText() const { return m_window.m_messageText; }

private:
    const VelBox& m_window;
};

inline VelBoxTestAccess Controls(const VelBox& window)
{
    return VelBoxTestAccess(window);
}
