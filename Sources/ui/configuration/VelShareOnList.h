#pragma once

#include "ui/configuration/VolumeRowOwner.h"

#include <wx/bmpbndl.h>
#include <wx/scrolwin.h>

#include <functional>
#include <vector>

class KvProgressIndicator;
class VolumeListOwner;
class VelDevice;
class VelShare;
class VelShareItem;
class wxButton;
class wxStaticBitmap;
class wxStaticText;

// The volume table of the Volumes page: one row per volume of the current
// device, scrolling by whole rows, or the state of the device's share list
// (being listed, none, a failure) when there is no row to show.
class VelShareOnList : public wxScrolledWindow, public VolumeRowOwner
{
public:
    static constexpr int RowPitch = 61;
    enum ControlId
    {
        ConnectManuallyId = 0,
    };

    // `webBrowser` opens the volumes' web pages.
    VelShareOnList(VolumeListOwner& owner, wxWindow* parent, wxWindowID id, const wxPoint& position,
                   const wxSize& size, long style, std::function<void(const wxString&)> webBrowser);
    ~VelShareOnList() override;

    // Shows a share-list status code (ShareListCode); `account` names the
    // account the failure texts speak of.
    void SetState(int code, const wxString& account);
    int GetState() const { return m_state; }
    void ShowMessage(const wxString& text);

    void ClearRows();
    void AddVolume(VelShare* share, VelDevice* device, int index);
    bool HasRows() const { return !m_rows.empty(); }
    // The rows' view of the list.
    void ChooseRow(VelShareItem* row) override;
    void Retiring(VelShareItem* row) override;
    bool MoveSelection(VelShareItem* row, int key) override;
    const std::vector<VelShareItem*>& GetRows() const { return m_rows; }

    // Repaints the panel and every row (mount states change under them).
    void RefreshRows();

    void OpenInBrowser(const wxString& address) const override { m_openInBrowser(address); }
    const VolumeJobs& Volumes() const override;

    void OnDraw(wxDC& dc) override;

    // The status text of a share-list status code, translated.
    static wxString StateText(int code, const wxString& account);

private:
    friend class VelShareOnListTestAccess;

    // Shows and hides the message, the error picture, the button and the
    // spinner as the state wants them; the window's Authentication and
    // reload buttons come back once no listing runs.
    void ShowStateParts();
    void SetRowScrolling();
    void DrawStripes(wxDC& dc) const;
    void OnConnectManually(wxCommandEvent& event);

    std::vector<VelShareItem*> m_rows;
    // A row had the focus when the rows were cleared: the first new row
    // takes it again.
    bool m_focusReturns = false;
    int m_state;
    VolumeListOwner& m_owner;
    KvProgressIndicator* m_spinner;
    wxButton* m_connectButton;
    wxBitmapBundle m_errorPicture;
    wxStaticBitmap* m_errorIcon;
    wxStaticText* m_message;
    std::function<void(const wxString&)> m_openInBrowser;

    wxDECLARE_EVENT_TABLE();
};
