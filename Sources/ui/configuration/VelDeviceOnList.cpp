#include "ui/configuration/VelDeviceOnList.h"

#include "ui/accessibility/Accessible.h"
#include "ui/configuration/RowFocus.h"
#include "ui/configuration/DeviceListOwner.h"
#include "ui/configuration/VelElement.h"
#include "core/model/VelDevice.h"
#include "core/model/VelEvent.h"
#include "core/model/VelListDevice.h"

#include <wx/dc.h>
#include <wx/stattext.h>

#include <algorithm>

namespace
{
constexpr int EmptyTextMargin = 10;
} // namespace

VelDeviceOnList::VelDeviceOnList(wxWindow* parent, DeviceListOwner& window, wxWindowID id, const wxPoint& position,
                                 const wxSize& size, long style)
    : wxScrolledWindow(parent, id, position, size, style, "panel"), m_window(window)
{
    SetScrollbars(1, RowPitch, 1, 0, 0, 0);
    SetBackgroundColour(*wxWHITE);
    ShowEmptyText(true);
    Accessible::MarkAsList(this, _("Devices"));
    Show();
}

void VelDeviceOnList::AddDevice(VelDevice* device)
{
    auto row = new VelElement(this, *this, wxPoint(0, static_cast<int>(m_rows.size()) * RowPitch), device);
    m_rows.push_back(row);
    if (m_rows.size() == 1)
        MakeCurrent(row);
    SetRowScrolling(0);
    Refresh();
}

void VelDeviceOnList::MakeCurrent(VelElement* row)
{
    m_window.SetCurrentRow(row);
    if (row)
        row->Select();
    m_window.RefreshCurrentDevice();
}

void VelDeviceOnList::RemoveDevice(VelDevice* device)
{
    // The focus would go nowhere with its row: the next current row takes it.
    bool hadFocus = false;
    for (size_t index = 0; index < m_rows.size();)
    {
        VelElement* row = m_rows[index];
        if (row->GetDevice() != device)
        {
            ++index;
            continue;
        }
        if (row == m_window.GetCurrentRow())
        {
            if (index > 0)
                MakeCurrent(m_rows[index - 1]);
            else
                MakeCurrent(m_rows.size() > 1 ? m_rows[index + 1] : nullptr);
        }
        hadFocus = hadFocus || row->HasFocus();
        m_rows.erase(m_rows.begin() + index);
        VelEvent::DeviceForgotten(device->MacAddress).Post();
        row->Destroy();
    }

    Scroll(0, 0);
    for (size_t index = 0; index < m_rows.size(); ++index)
        m_rows[index]->Move(0, static_cast<int>(index) * RowPitch);
    const auto current = std::find(m_rows.begin(), m_rows.end(), m_window.GetCurrentRow());
    SetRowScrolling(current == m_rows.end() ? 0 : static_cast<int>(current - m_rows.begin()));
    if (hadFocus && current != m_rows.end())
        (*current)->SetFocus();
}

void VelDeviceOnList::SetRowScrolling(int firstRow)
{
    SetScrollbars(1, RowPitch, 1, static_cast<int>(m_rows.size()), 0, firstRow);
}

void VelDeviceOnList::SelectRow(VelElement* row)
{
    const VelDevice& device = *row->GetDevice();
    m_window.SetCurrentRow(row);
    m_window.ShowAccount(device.UserName);
    VelEvent::ShareListRefresh(device.MacAddress).Post();
    m_window.RefreshCurrentDevice();
}

void VelDeviceOnList::LeaveCurrentRow()
{
    VelElement* current = m_window.GetCurrentRow();
    if (!current)
        return;
    m_window.TakeUpNetworkFields();
    current->Deselect();
}

void VelDeviceOnList::ChooseRow(VelElement* row)
{
    RowFocus::Choose(m_rows, row, [&] {
        LeaveCurrentRow();
        SelectRow(row);
    });
}

// At an end of the list the key stops: the device is not loaded again.
bool VelDeviceOnList::MoveSelection(VelElement* row, int key)
{
    return RowFocus::MoveSelection(*this, RowPitch, m_rows, row, key, [this](VelElement* next) { ChooseRow(next); });
}

// Called from the panel's painting: the text is touched only when it is to
// appear or go, since changing a label repaints the panel again. It is made
// when it appears and goes with the rows' coming, never kept hidden: the
// toolkit moves hidden children too when the list scrolls, which GTK
// refuses with a critical warning.
void VelDeviceOnList::ShowEmptyText(bool show)
{
    if (show == (m_emptyText != nullptr))
        return;
    if (!show)
    {
        m_emptyText->Destroy();
        m_emptyText = nullptr;
        return;
    }
    m_emptyText = new wxStaticText(this, wxID_ANY, _("No Stordecks Available"), wxPoint(5, 200), wxDefaultSize, 0,
                                   "staticText");
    m_emptyText->Wrap(GetSize().GetWidth() - EmptyTextMargin);
}

// The separator lines follow the application's device list, not the rows:
// they appear with the first record, before its row is added.
void VelDeviceOnList::OnDraw(wxDC& dc)
{
    const VelListDevice* devices = m_window.Devices();
    if (!devices || devices->IsEmpty())
    {
        ShowEmptyText(true);
        return;
    }
    const int height = GetVirtualSize().GetHeight();
    dc.SetPen(wxPen(*wxLIGHT_GREY, 1, wxPENSTYLE_SOLID));
    for (int y = RowPitch - 1; y < height; y += RowPitch)
        dc.DrawLine(0, y, Width, y);
    dc.DrawLine(Width, 0, Width, height);
    ShowEmptyText(false);
}
