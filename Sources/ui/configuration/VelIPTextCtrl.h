#pragma once

#include "ui/controls/IPTextCtrl.h"

class NetworkFieldOwner;

// An address entry of the configuration window's Network page: an accepted
// address goes into the selected device's pending settings, a refused one
// is replaced by the value the owner gives for that field. Apply marks the
// entries whose text it refuses.
class VelIPTextCtrl : public IPTextCtrl
{
public:
    VelIPTextCtrl(NetworkFieldOwner* owner, wxWindow* parent, wxWindowID id, const wxString& value,
                  const wxPoint& position, const wxSize& size, long style, const wxValidator& validator);
    ~VelIPTextCtrl() override;

    void OnChecked(bool accepted) override;

    // Shows the text as refused (a light red background), or not.
    void MarkRefused(bool refused);
    bool IsMarkedRefused() const { return m_refused; }

    // The owner goes away first (its controls outlive its own destructor
    // by a moment): from here on the verdicts reach nobody.
    void ForgetOwner() { m_owner = nullptr; }

private:
    NetworkFieldOwner* m_owner;
    bool m_refused = false;
};
