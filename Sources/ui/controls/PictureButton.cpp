/*
 * Strips the theme's padding and minimum size from a picture-only button through GTK CSS.
 */
#include "ui/controls/PictureButton.h"

PictureButton::PictureButton(wxWindow* parent, wxWindowID id, const wxBitmapBundle& picture, const wxSize& size)
    : wxBitmapButton(parent, id, picture, wxDefaultPosition, size, wxBU_AUTODRAW, wxDefaultValidator, "button")
{
    GTKApplyCssStyle("* { padding: 0; min-width: 0; min-height: 0; }");
}
