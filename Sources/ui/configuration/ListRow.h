#pragma once

#include <wx/window.h>

// A row of the device list or of the volume list. A list has one selected
// row: highlighted, said to be selected to screen readers, and the list's
// one Tab stop (RowFocus).
class ListRow : public wxWindow
{
public:
    ListRow(wxWindow* parent, const wxPoint& position, const wxSize& size);

    void Select() { SetSelected(true); }
    void Deselect() { SetSelected(false); }
    bool IsSelected() const { return m_selected; }

protected:
    // The colour of the row's texts and focus frame: white on the highlight.
    wxColour TextColour() const;

private:
    void SetSelected(bool selected);

    bool m_selected = false;
};
