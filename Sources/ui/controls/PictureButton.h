#pragma once

#include <wx/bmpbuttn.h>

// A button that shows only a picture, at a fixed size smaller than the
// theme's own button: the theme's padding and least height go, its border
// stays, so that the whole picture shows inside the size the layout gives.
class PictureButton : public wxBitmapButton
{
public:
    PictureButton(wxWindow* parent, wxWindowID id, const wxBitmapBundle& picture, const wxSize& size);
};
