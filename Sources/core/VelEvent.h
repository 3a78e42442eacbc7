#pragma once

#include "ListedShare.h"

#include <wx/event.h>
#include <wx/string.h>

#include <vector>

// What a VelEvent asks for. The numbers are part of the event's contract
// (posters and the dispatcher agree on them), so they are spelled out.
enum VelEventKind
{
    DeviceResolved = 100,
    LegacyDeviceFound = 101,
    DeviceRemoved = 102,
    LegacyDeviceLost = 103,
    DeviceResolveFailed = 104,
    DeviceForgotten = 105,
    ShareListReceived = 106,
    DeviceSelected = 108,
    ShareListRefresh = 109,
    CredentialsChanged = 110,
    ShowWakeOnLan = 112,
    ShowConfiguration = 113,
    ShowPreferences = 114,
    VosselStatus = 115,
    QuitRequest = 116,
    ApplyNetworkSettings = 117,
    VosselFailed = 118,
    VosselApplied = 119,
    MountRequest = 120,
    VolumeMounted = 121,
    UnmountRequest = 122,
    UnmountDone = 123,
    FtpOpenRequest = 124,
    MountPointFailed = 125,
    MountFailed = 126,
    UnmountFailed = 127,
};

// Command events the dispatcher and the dialogs send to windows.
const wxEventType ConfirmDismissedType = wxEVT_USER_FIRST + 1;
constexpr int ConfirmDismissedId = 6000;
const wxEventType DeviceListChangedType = wxEVT_USER_FIRST + 2;
constexpr int DeviceListChangedId = 6001;
const wxEventType LookAnswerType = wxEVT_USER_FIRST + 3;
constexpr int LookAnswerId = 6002;
const wxEventType LookRestartType = wxEVT_USER_FIRST + 4;
constexpr int LookRestartId = 6003;

// A modal dialog whose run was ended by a quit request returns this code.
constexpr int QuitReturnCode = static_cast<int>(0xa1a1a1a1u);

class VelEvent : public wxEvent
{
public:
    VelEvent();
    VelEvent(const VelEvent& other);
    ~VelEvent() override;

    // The copy owns fresh string buffers, so the poster's thread may go on
    // with (or destroy) its own strings while the clone waits in the queue.
    wxEvent* Clone() const override;

    // Posts a copy to the application object (or to the handler set with
    // SetTarget); safe from any thread.
    void Post() const;

    // Where Post() delivers; null restores the default, the application.
    static void SetTarget(wxEvtHandler* target);

    wxString Text;
    wxString Detail;
    int Kind = 0;
    wxString Name;
    // ShareListReceived: the shares the listing thread read from the
    // device's document (copied deeply, like the texts).
    std::vector<ListedShare> Shares;
};

// The program's own event type: every piece of work that ends away from the
// user-interface thread, and every user command that changes the device
// model, reaches the application object as one VelEvent of this type.
wxDECLARE_EVENT(VelEventType, VelEvent);

typedef void (wxEvtHandler::*VelEventFunction)(VelEvent&);
#define VelEventHandler(func) wxEVENT_HANDLER_CAST(VelEventFunction, func)
#define EVT_VEL(func) wx__DECLARE_EVT1(VelEventType, wxID_ANY, VelEventHandler(func))

// A copy of text that shares no buffer with the original, whatever the
// string implementation does with copies.
wxString DeepCopy(const wxString& text);
