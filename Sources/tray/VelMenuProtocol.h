#pragma once

#include <wx/menu.h>

class VelShareItem;

// The popup menu of a volume row: mount or unmount the volume, and the
// protocols it may be opened by. It only offers the choices; every one goes
// back to the row, which carries it out.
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

    explicit VelMenuProtocol(VelShareItem* row);

private:
    void OnCommand(wxCommandEvent& event);

    VelShareItem* m_row;

    wxDECLARE_EVENT_TABLE();
};
