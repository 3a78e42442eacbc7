#pragma once

#include <wx/bmpbndl.h>
#include "ui/configuration/ListRow.h"

#include "core/model/IconNames.h"
#include "ui/configuration/VolumeMenuOwner.h"

class KvProgressIndicator;
class VelDevice;
class VelMenuProtocol;
class VelShare;
class VolumeRowOwner;
class wxCheckBox;

// One volume row of the Volumes page: the drive picture with the volume's
// mount badge, its name and preferred protocol, and its auto-mount box. Its
// background alternates with its position; highlighted when selected. The
// mouse opens the volume (double click) or its popup menu (right button).
// It reads its share and device records and changes them only through
// events, the preferred protocol and the auto-mount choice included.
class VelShareItem : public ListRow, public VolumeMenuOwner
{
public:
    static constexpr int Width = 425;
    static constexpr int Height = 60;

    using Picture = IconNames::VolumePicture;

    VelShareItem(wxWindow* parent, VolumeRowOwner& list, const wxPoint& position, VelShare* share, VelDevice* device,
                 int index);

    // Makes this row the list's selected one, as a click does.
    void SelectRow();

    // The popup menu's view of the row.
    const VelDevice& MenuDevice() const override { return *m_device; }
    const VelShare& MenuShare() const override { return *m_share; }
    bool IsMenuVolumeMounted() const override { return IsMounted(); }
    // A command of the row's popup menu (VelMenuProtocol's ids).
    void OnVolumeMenu(int id) override;
    // What a double click does, by the volume's preferred protocol.
    void Open();
    // Writes the auto-mount choice the box shows, and mounts when checked.
    void TakeAutoMount();

    // Follows the share's record: the picture of its protocol or mount
    // state, the auto-mount box (SMB only) and the small progress
    // indicator, which turns while a mount runs. Painting does it.
    void ShowMountState();

    // The row goes while its popup menu is open (the menu's loop may hand
    // on events that rebuild the list): it hides, lets go of its records
    // and destroys itself once the popup has returned.
    bool IsMenuOpen() const { return m_menu != nullptr; }
    void Retire();

    VelShare* GetShare() const { return m_share; }
    VelDevice* GetDevice() const { return m_device; }
    Picture GetPicture() const { return m_picture; }
    void SetPicture(Picture picture);
    wxColour BackgroundColour() const;

private:
    friend class VelShareItemTestAccess;

    void OnPaint(wxPaintEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftDClick(wxMouseEvent& event);
    void OnRightDown(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    // Pops the volume menu up at `position` (in the row; the default
    // position is the mouse's).
    void OpenMenu(const wxPoint& position);
    // Space does what a click on the auto-mount box does.
    void ToggleAutoMount();
    void OnAutoMount(wxCommandEvent& event);
    // Asks for `protocol` as the volume's preferred protocol; `menuId` is
    // its entry in the popup menu.
    void ChooseProtocol(int menuId, const wxString& protocol);
    bool IsMounted() const;
    // The row's text for screen readers: what the row shows.
    void Describe();

    VelShare* m_share;
    VelDevice* m_device;
    wxBitmapBundle m_icon;
    Picture m_picture = IconNames::NotMountedPicture;
    VelMenuProtocol* m_menu = nullptr;
    wxCheckBox* m_autoMount;
    int m_index;
    KvProgressIndicator* m_progress;
    bool m_retired = false;
    VolumeRowOwner& m_list;

    wxDECLARE_EVENT_TABLE();
};
