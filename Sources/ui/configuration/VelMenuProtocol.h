#pragma once

#include <wx/menu.h>

class VolumeMenuOwner;

// The popup menu of a volume row: mount or unmount the volume, and the
// protocols it may be opened by. It only offers the choices; every one goes
// back to its owner (the row), which carries it out.
class VelMenuProtocol : public wxMenu
{
public:
    enum Item
    {
        MountId = 669,
        HttpId = 670,
        FtpId = 671,
        AfpId = 672,
        SmbId = 673,
        UnmountId = 674,
    };

    explicit VelMenuProtocol(VolumeMenuOwner* owner);

private:
    void OnCommand(wxCommandEvent& event);

    VolumeMenuOwner* m_owner;

    wxDECLARE_EVENT_TABLE();
};
