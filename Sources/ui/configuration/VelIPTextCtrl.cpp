/*
 * Sends an address entry's accept or refuse result to its owner and shows the refused state as a
 * background colour.
 */
#include "ui/configuration/VelIPTextCtrl.h"

#include "ui/configuration/NetworkFieldOwner.h"

VelIPTextCtrl::VelIPTextCtrl(NetworkFieldOwner* owner, wxWindow* parent, wxWindowID id, const wxString& value,
                             const wxPoint& position, const wxSize& size, long style, const wxValidator& validator)
    : IPTextCtrl(parent, id, value, position, size, style, validator), m_owner(owner)
{
}

VelIPTextCtrl::~VelIPTextCtrl()
{
    m_owner = nullptr;
}

void VelIPTextCtrl::OnChecked(bool accepted)
{
    // After ForgetOwner or destruction, results are dropped.
    if (!m_owner)
        return;
    if (accepted)
        m_owner->TakeUpNetworkFields();
    else
        SetValue(m_owner->GetNetworkFieldValue(GetId()));
}

void VelIPTextCtrl::MarkRefused(bool refused)
{
    // Returning early when nothing changed avoids a needless repaint.
    if (refused == m_refused)
        return;
    m_refused = refused;
    SetBackgroundColour(refused ? wxColour(255, 204, 204) : wxNullColour);
    Refresh();
}
