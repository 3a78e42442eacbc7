#pragma once

#include "core/model/VelShare.h"

#include <wx/list.h>

WX_DECLARE_LIST(VelShare, VelListShareBase);

// A device's volumes. The list owns its records; like the device list, it is
// read and changed on the user-interface thread only (workers get copies).
class VelListShare : public VelListShareBase
{
public:
    VelListShare();

    VelShare* FindByName(const wxString& name) const;
};
