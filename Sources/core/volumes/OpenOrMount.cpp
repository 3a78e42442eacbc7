/*
 * Posts one event for a chosen volume, VolumeMounted when it is mounted already and MountRequest
 * otherwise, both carrying the volume's names, MAC and open flag.
 */
#include "core/volumes/OpenOrMount.h"

#include "core/model/VelEvent.h"
#include "core/volumes/VolumeJobs.h"

void OpenOrMount::Post(const VolumeJobs& volumes, const wxString& ip, const wxString& device, const wxString& share,
                       const wxString& mac, bool open)
{
    if (volumes.IsMounted(ip, device, share))
        VelEvent::VolumeMounted(share, device, open, mac).Post();
    else
        VelEvent::MountRequest(share, device, open, mac).Post();
}
