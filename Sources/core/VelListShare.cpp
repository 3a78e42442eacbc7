/*
 * An owning share list whose search returns the first record with a given name.
 */
#include "VelListShare.h"

#include <wx/listimpl.cpp>

WX_DEFINE_LIST(VelListShareBase);

VelListShare::VelListShare()
{
    // Makes Clear and destruction delete the records.
    DeleteContents(true);
}

VelShare* VelListShare::FindByName(const wxString& name) const
{
    for (auto node = GetFirst(); node; node = node->GetNext())
    {
        if (node->GetData()->ShareName == name)
            return node->GetData();
    }
    return nullptr;
}
