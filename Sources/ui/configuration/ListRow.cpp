/*
 * A base row for the device and volume lists. Selecting it changes its text colour, the selected
 * state given to screen readers and whether it is the list's Tab stop, then repaints it.
 */
#include "ui/configuration/ListRow.h"

#include "ui/accessibility/Accessible.h"
#include "ui/configuration/RowFocus.h"

ListRow::ListRow(wxWindow* parent, const wxPoint& position, const wxSize& size)
    : wxWindow(parent, wxID_ANY, position, size, 0, "panel")
{
    RowFocus::Follow(*this);
}

wxColour ListRow::TextColour() const
{
    return m_selected ? *wxWHITE : *wxBLACK;
}

void ListRow::SetSelected(bool selected)
{
    m_selected = selected;
    Accessible::SetSelected(this, selected);
    RowFocus::SetTabStop(*this, selected);
    // The highlight and focus frame are drawn from TextColour, so the row must repaint after the
    // flag changes.
    Refresh();
}
