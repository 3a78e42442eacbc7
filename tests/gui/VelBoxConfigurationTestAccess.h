/*
 * Gives tests the configuration window's own control pointers through a wrapper that holds only a
 * reference to the window. Controls, overloaded on the window type like the sibling helpers,
 * builds one per call. Each getter reads the field when it is called, so a control the window has
 * replaced is seen at once.
 */
#pragma once

#include "TestAccess.h"
#include "ui/configuration/VelBoxConfiguration.h"
#include "ui/configuration/VelIPTextCtrl.h"
#include "ui/configuration/VelShareOnList.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/hyperlink.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>

// The configuration window's controls, for the tests that drive and read
// them; the window keeps them to itself otherwise.
class VelBoxConfigurationTestAccess
{
public:
    explicit VelBoxConfigurationTestAccess(const VelBoxConfiguration& window) : m_window(window) {}

    wxStaticText* GetAuthLabel() const { return m_window.m_authLabel; }
    wxStaticText* GetMacValue() const { return m_window.m_macValue; }
    wxStaticText* GetModelValue() const { return m_window.m_modelValue; }
    wxStaticText* GetVersionValue() const { return m_window.m_versionValue; }
    wxRadioButton* GetDhcpRadio() const { return m_window.m_dhcpRadio; }
    wxRadioButton* GetManualRadio() const { return m_window.m_manualRadio; }
    wxButton* GetApplyButton() const { return m_window.m_applyButton; }
    wxButton* GetRevertButton() const { return m_window.m_revertButton; }
    wxButton* GetAuthButton() const { return m_window.m_authButton; }
    wxBitmapButton* GetReloadButton() const { return m_window.m_reloadButton; }
    wxHyperlinkCtrl* GetWebLink() const { return m_window.m_webLink; }
    VelShareOnList* GetVolumeList() const { return m_window.m_volumeList; }
    wxNotebook* GetNotebook() const { return m_window.m_notebook; }
    // The entry of an AddressField.
    VelIPTextCtrl* GetAddressCtrl(int id) const { return m_window.GetAddressCtrl(id); }

private:
    // Held by reference, so the wrapper is meant for one expression and must not outlive the
    // window.
    const VelBoxConfiguration& m_window;
};

// Each call makes a fresh wrapper, so tests can write Controls(Window()).GetX() without keeping
// one around.
inline VelBoxConfigurationTestAccess Controls(const VelBoxConfiguration& window)
{
    return VelBoxConfigurationTestAccess(window);
}
