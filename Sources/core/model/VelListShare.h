#pragma once

#include "core/model/VelShare.h"

#include <wx/list.h>

#include <mutex>

WX_DECLARE_LIST(VelShare, VelListShareBase);

// A device's volumes. The list owns its records. Its mutex guards clearing
// and appending for readers away from the user-interface thread.
class VelListShare : public VelListShareBase
{
public:
    VelListShare();

    VelShare* FindByName(const wxString& name) const;

    // Held while the list is cleared or appended to; released when the
    // returned lock goes.
    [[nodiscard]] std::unique_lock<std::mutex> Lock() { return std::unique_lock<std::mutex>(m_mutex); }

private:
    std::mutex m_mutex;
};
