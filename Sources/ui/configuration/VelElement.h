#pragma once

#include "core/model/PendingNetworkSettings.h"

#include "ui/configuration/ListRow.h"

class VelDevice;
class DeviceRowOwner;
class wxBitmap;
class wxDC;
class wxImage;

// One row of the device list: the device's picture with its faded mirror
// image, its name in bold and its model; highlighted in blue when it is the
// current device. It also keeps the device's network settings edited but
// not applied yet.
class VelElement : public ListRow
{
public:
    static constexpr int Width = 140;
    static constexpr int Height = 99;
    static constexpr int PictureY = 5;
    static constexpr int MirrorY = 53;
    static constexpr int NameY = 65;
    static constexpr int ModelY = 80;

    VelElement(wxWindow* parent, DeviceRowOwner& list, const wxPoint& position, VelDevice* device);

    VelDevice* GetDevice() const { return m_device; }
    PendingNetworkSettings& Pending() { return m_pending; }
    const PendingNetworkSettings& Pending() const { return m_pending; }

    // Paints the row as it looks with `rowCount` rows in the list: from
    // five rows on, the scroll bar takes room and everything moves left.
    void Draw(wxDC& dc, size_t rowCount) const;
    static int PictureX(size_t rowCount);
    static int TextWidth(size_t rowCount);

    // The lower half of `picture` upside down, fading from half transparent
    // at the top to transparent at the bottom.
    static wxImage FadedMirror(const wxImage& picture);
    static wxBitmap Mirrored(const wxBitmap& picture);

private:
    void OnPaint(wxPaintEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void DrawBackground(wxDC& dc) const;

    VelDevice* m_device;
    PendingNetworkSettings m_pending;
    DeviceRowOwner& m_list;

    wxDECLARE_EVENT_TABLE();
};
