#pragma once

#include <wx/bitmap.h>
#include <wx/bmpbndl.h>
#include <wx/string.h>

// One picture as a bitmap bundle of its two renderings: NAME.png at scale 1
// and NAME@2x.png at scale 2. The scale-1 rendering is read at once (it
// gives the picture's size); the scale-2 one only when a window drawn at
// scale 2 first asks for it, so that a screen at 100 % never reads it.
class PictureRenderings : public wxBitmapBundleImpl
{
public:
    // Null when the scale-1 rendering at `path` is missing or unreadable.
    static PictureRenderings* Read(const wxString& path);
    // "folder/NAME@2x.png" for "folder/NAME.png".
    static wxString DoublePath(const wxString& path);

    wxSize GetDefaultSize() const override;
    wxSize GetPreferredBitmapSizeAtScale(double scale) const override;
    wxBitmap GetBitmap(const wxSize& size) override;

protected:
    double GetNextAvailableScale(size_t& index) const override;

private:
    PictureRenderings(const wxString& doublePath, const wxBitmap& normal);
    // The scale-2 rendering, read on first use; invalid when there is none.
    const wxBitmap& Double();
    static wxBitmap Resized(const wxBitmap& bitmap, const wxSize& size);

    wxString m_doublePath;
    bool m_hasDouble;
    bool m_doubleRead = false;
    wxBitmap m_normal;
    wxBitmap m_double;
};
