#pragma once

#include "VelShare.h"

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

    void Lock() { m_mutex.lock(); }
    void Unlock() { m_mutex.unlock(); }

private:
    std::mutex m_mutex;
};
