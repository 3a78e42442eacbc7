#include "ui/controls/PictureRenderings.h"

#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>

namespace
{
// A missing or broken file is an invalid bitmap, not a message box.
wxBitmap ReadPng(const wxString& path)
{
    wxBitmap bitmap;
    if (!path.empty() && wxFileName::FileExists(path))
    {
        wxLogNull quiet;
        bitmap.LoadFile(path, wxBITMAP_TYPE_PNG);
    }
    return bitmap;
}
} // namespace

PictureRenderings* PictureRenderings::Read(const wxString& path)
{
    const wxBitmap normal = ReadPng(path);
    return normal.IsOk() ? new PictureRenderings(DoublePath(path), normal) : nullptr;
}

wxString PictureRenderings::DoublePath(const wxString& path)
{
    wxString stem;
    if (path.EndsWith(".png", &stem))
        return stem + "@2x.png";
    return path + "@2x";
}

PictureRenderings::PictureRenderings(const wxString& doublePath, const wxBitmap& normal)
    : m_doublePath(doublePath),
      m_hasDouble(wxFileName::FileExists(doublePath)),
      m_normal(normal)
{
}

wxSize PictureRenderings::GetDefaultSize() const
{
    return m_normal.GetSize();
}

// The nearest of the renderings there are, as the toolkit chooses them.
wxSize PictureRenderings::GetPreferredBitmapSizeAtScale(double scale) const
{
    return DoGetPreferredSize(scale);
}

double PictureRenderings::GetNextAvailableScale(size_t& index) const
{
    switch (index++)
    {
    case 0: return 1.0;
    case 1: return m_hasDouble ? 2.0 : 0.0;
    default: return 0.0;
    }
}

// A size between or beyond the two renderings is made from the nearest
// larger one, so that scaling down keeps it sharp.
wxBitmap PictureRenderings::GetBitmap(const wxSize& size)
{
    if (size == m_normal.GetSize())
        return m_normal;
    const bool larger = size.x > m_normal.GetWidth() || size.y > m_normal.GetHeight();
    const wxBitmap& source = larger && Double().IsOk() ? Double() : m_normal;
    return source.GetSize() == size ? source : Resized(source, size);
}

// Marked with its scale once: the toolkit marks every bitmap it hands out
// with its scale, and a bitmap marked already is not copied for that.
const wxBitmap& PictureRenderings::Double()
{
    if (!m_doubleRead && m_hasDouble)
    {
        m_double = ReadPng(m_doublePath);
        if (m_double.IsOk())
            m_double.SetScaleFactor(2);
    }
    m_doubleRead = true;
    return m_double;
}

wxBitmap PictureRenderings::Resized(const wxBitmap& bitmap, const wxSize& size)
{
    return wxBitmap(bitmap.ConvertToImage().Scale(size.x, size.y, wxIMAGE_QUALITY_HIGH));
}
