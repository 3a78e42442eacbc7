/*
 * Paints one device row and passes its clicks, keys and accessibility action to the owning list,
 * which decides what selection changes. The row count comes from the list at each paint, so the
 * picture and text shift when a scroll bar appears. The device pointer must not be null, since the
 * constructor copies its settings into the pending ones.
 */
#include "ui/configuration/VelElement.h"

#include "ui/accessibility/Accessible.h"
#include "ui/configuration/RowFocus.h"
#include "ui/configuration/DeviceRowOwner.h"
#include "core/model/SpokenText.h"
#include "core/model/VelDevice.h"
#include "ui/controls/Images.h"

#include <wx/dcclient.h>

namespace
{
constexpr size_t RowsWithoutScrollBar = 4;
constexpr int ScrollBarRoom = 18;
constexpr int NameFontSize = 10;

const wxColour HighlightTop(89, 153, 229);
const wxColour HighlightBottom(31, 92, 207);
const wxColour HighlightEdge(61, 123, 218);
const wxColour HighlightShine(71, 143, 238);
} // namespace

wxBEGIN_EVENT_TABLE(VelElement, ListRow)
    EVT_PAINT(VelElement::OnPaint)
    EVT_LEFT_DOWN(VelElement::OnLeftDown)
wxEND_EVENT_TABLE()

VelElement::VelElement(wxWindow* parent, DeviceRowOwner& list, const wxPoint& position, VelDevice* device)
    : ListRow(parent, position, wxSize(Width, Height)),
      m_device(device),
      m_pending(*device),
      m_list(list)
{
    SetBackgroundColour(*wxWHITE);
    // The accessibility action does what a click does, so assistive tools select the row through
    // the list like the mouse.
    Accessible::MarkAsListItem(this, [this] { m_list.ChooseRow(this); });
    Accessible::SetName(this, SpokenText::DeviceRow(*device));
    Bind(wxEVT_KEY_DOWN, &VelElement::OnKeyDown, this);
}

int VelElement::PictureX(size_t rowCount)
{
    // Four rows or fewer give 46; five or more give 37, leaving room for the scroll bar.
    return rowCount <= RowsWithoutScrollBar ? 46 : 37;
}

int VelElement::TextWidth(size_t rowCount)
{
    // For example, 4 rows give 140 and 5 rows give 140 - 18 = 122.
    return rowCount <= RowsWithoutScrollBar ? Width : Width - ScrollBarRoom;
}

wxImage VelElement::FadedMirror(const wxImage& picture)
{
    // Mirror(false) flips top to bottom, so the first half of the flipped image is the original's
    // lower half, upside down.
    wxImage mirror = picture.Mirror(false);
    const int height = picture.GetHeight() / 2;
    mirror = mirror.GetSubImage(wxRect(0, 0, picture.GetWidth(), height));
    if (!mirror.HasAlpha())
        mirror.InitAlpha();
    for (int row = 0; row < height; ++row)
    {
        // The fade grows from 127 toward 254. With a 96-pixel picture (height 48), row 0 turns
        // alpha 255 into 128, and row 47 subtracts 251, leaving 4.
        const int fade = row * 127 / height + 127;
        for (int column = 0; column < mirror.GetWidth(); ++column)
        {
            const int alpha = mirror.GetAlpha(column, row);
            // Pixels already fainter than the fade become fully transparent instead of wrapping
            // below zero.
            mirror.SetAlpha(column, row, static_cast<unsigned char>(alpha < fade ? 0 : alpha - fade));
        }
    }
    return mirror;
}

// Made from the rendering drawn above it, at that rendering's scale, so that
// it is as sharp as the picture.
wxBitmap VelElement::Mirrored(const wxBitmap& picture)
{
    return wxBitmap(FadedMirror(picture.ConvertToImage()), wxBITMAP_SCREEN_DEPTH, picture.GetScaleFactor());
}

void VelElement::DrawBackground(wxDC& dc) const
{
    const wxRect area(0, 0, Width, Height);
    if (!IsSelected())
    {
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.DrawRectangle(area);
        return;
    }
    // Unlike the plain white branch, the selected row adds two one-pixel lines over the gradient
    // at its top edge.
    dc.GradientFillLinear(area, HighlightTop, HighlightBottom, wxSOUTH);
    dc.SetPen(wxPen(HighlightEdge, 1));
    dc.DrawLine(0, 0, Width, 0);
    dc.SetPen(wxPen(HighlightShine, 1));
    dc.DrawLine(0, 1, Width, 1);
}

void VelElement::Draw(wxDC& dc, size_t rowCount) const
{
    DrawBackground(dc);
    const int x = PictureX(rowCount);
    const int width = TextWidth(rowCount);

    wxString model = m_device->Model;
    const wxBitmapBundle pictures = Images::DeviceImage(model);
    if (pictures.IsOk())
    {
        const wxBitmap picture = pictures.GetBitmapFor(this);
        dc.DrawBitmap(picture, x, PictureY, true);
        dc.DrawBitmap(Mirrored(picture), x, MirrorY, true);
    }

    dc.SetTextForeground(TextColour());
    dc.SetFont(GetFont());
    const wxSize modelSize = dc.GetTextExtent(m_device->Model);
    // Both texts are centred within the width that the current row count leaves free.
    dc.DrawText(m_device->Model, (width - modelSize.x) / 2, ModelY);
    dc.SetFont(wxFont(NameFontSize, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD));
    const wxSize nameSize = dc.GetTextExtent(m_device->DeviceName);
    dc.DrawText(m_device->DeviceName, (width - nameSize.x) / 2, NameY);
}

void VelElement::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    Draw(dc, m_list.GetRowCount());
    RowFocus::DrawMark(*this, dc, TextColour());
}

void VelElement::OnLeftDown(wxMouseEvent&)
{
    m_list.ChooseRow(this);
}

// Enter has nothing to do on a device: it goes no further either.
void VelElement::OnKeyDown(wxKeyEvent& event)
{
    // The event reaches the parent only when the key moved no selection and was not Enter.
    if (!m_list.MoveSelection(this, event.GetKeyCode()) && !RowFocus::IsEnter(event))
        event.Skip();
}
