/*
 * Owning share list whose FindByName returns the first share whose name matches exactly, or null
 * when none does.
 */
#include "core/model/VelListShare.h"

#include "core/model/ListSearch.h"

#include <wx/listimpl.cpp>

WX_DEFINE_LIST(VelListShareBase);

VelListShare::VelListShare()
{
    DeleteContents(true);
}

VelShare* VelListShare::FindByName(const wxString& name) const
{
    return FindFirst(*this, [&](const VelShare& share) { return share.ShareName == name; });
}
