#pragma once

#include "core/model/VelEvent.h"

#include <wx/string.h>

#include <functional>
#include <memory>
#include <vector>

// Decides how volumes are mounted (the settings entry "MountMethod") without
// the user-interface thread waiting for the session bus: "auto" asks the bus
// on a worker, which posts MountMethodDecided. Until that answer is in, the
// events that mount, unmount, open or judge volumes are held, and they are
// handed on in their order once the method is in use.
class MountMethodChoice
{
public:
    // `canMount`: whether GIO can mount SMB volumes here (asked on the worker).
    explicit MountMethodChoice(std::function<bool()> canMount);

    // Decides at once for "gio" and "cifs"; for "auto", starts the worker.
    void Start(const wxString& entry);

    bool IsDecided() const { return m_decided; }
    // Keeps `event` when it has to wait for the method; true when kept.
    bool Hold(const VelEvent& event);
    // MountMethodDecided: the method is put to use (and said once on
    // standard error); the events held meanwhile are returned, oldest first.
    std::vector<std::unique_ptr<VelEvent>> Decide(const VelEvent& decided);

private:
    void Use(int method);

    std::function<bool()> m_canMount;
    bool m_decided = true;
    std::vector<std::unique_ptr<VelEvent>> m_held;
};
