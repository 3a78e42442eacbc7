#pragma once

#include "ui/configuration/DeviceRowOwner.h"

#include <wx/scrolwin.h>

#include <vector>

class DeviceListOwner;
class VelDevice;
class VelElement;
class wxStaticText;

// The left column of the configuration window: one row per known device,
// scrolling by whole rows. Clicking a row makes its device the window's
// current device. Removing a row is what has the application forget the
// device's record.
class VelDeviceOnList : public wxScrolledWindow, public DeviceRowOwner
{
public:
    static constexpr int RowPitch = 100;
    static constexpr int Width = 140;

    VelDeviceOnList(wxWindow* parent, DeviceListOwner& window, wxWindowID id, const wxPoint& position,
                    const wxSize& size, long style);

    // Appends a row for `device`; the first row of an empty list becomes
    // the current one.
    void AddDevice(VelDevice* device);
    // Removes every row of `device` (the current one passes to its
    // neighbour) and has the application forget the device.
    void RemoveDevice(VelDevice* device);

    // Makes `row` the window's current device and loads it; highlights stay.
    void SelectRow(VelElement* row);
    // Keeps the current row's edits and takes its highlight off.
    void LeaveCurrentRow();
    // What a click on `row` does: leave the current row, select `row` and
    // highlight it.
    void ChooseRow(VelElement* row) override;
    // What `key` pressed on `row` does to the selection, as clicks would
    // do it; false when the key moves nothing.
    bool MoveSelection(VelElement* row, int key) override;

    // The text shown while there is no device.
    void ShowEmptyText(bool show);

    size_t GetRowCount() const override { return m_rows.size(); }
    VelElement* GetRow(size_t index) const { return m_rows[index]; }
    const std::vector<VelElement*>& GetRows() const { return m_rows; }

    void OnDraw(wxDC& dc) override;

private:
    friend class VelDeviceOnListTestAccess;

    void SetRowScrolling(int firstRow);
    // Makes `row` (or none) current, highlighted and loaded.
    void MakeCurrent(VelElement* row);

    std::vector<VelElement*> m_rows;
    wxStaticText* m_emptyText = nullptr;
    DeviceListOwner& m_window;
};
