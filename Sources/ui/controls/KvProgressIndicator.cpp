#include "ui/controls/KvProgressIndicator.h"

#include "ui/accessibility/Accessible.h"

#include <wx/dcclient.h>
#include <wx/math.h>

namespace
{
constexpr int TimerId = 0;
// Not 2π: twelve steps fall just short of a full turn.
constexpr double Turn = 6.28;
} // namespace

wxBEGIN_EVENT_TABLE(KvProgressIndicator, wxPanel)
    EVT_TIMER(TimerId, KvProgressIndicator::OnTick)
    EVT_PAINT(KvProgressIndicator::OnPaint)
    EVT_ERASE_BACKGROUND(KvProgressIndicator::OnEraseBackground)
wxEND_EVENT_TABLE()

KvProgressIndicator::KvProgressIndicator(wxWindow* parent, const wxBitmapBundle& picture, const wxPoint& position)
    : wxPanel(parent, wxID_ANY, position, picture.IsOk() ? picture.GetDefaultSize() : wxSize(1, 1), wxCLIP_CHILDREN,
              "panel"),
      m_timer(this, TimerId),
      m_picture(picture)
{
    if (parent)
        SetBackgroundColour(parent->GetBackgroundColour());
    // The toolkit paints no background of its own under the picture.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // Its owner may give it a name that says what is being waited for.
    Accessible::MarkAsBusyIndicator(this, _("In progress"));
    Hide();
}

void KvProgressIndicator::Start()
{
    m_timer.Start(TickMs);
    Accessible::SetBusy(this, true);
}

void KvProgressIndicator::Stop()
{
    m_timer.Stop();
    Accessible::SetBusy(this, false);
}

void KvProgressIndicator::Run(bool turn)
{
    if (turn)
        Start();
    else
        Stop();
    Show();
}

void KvProgressIndicator::StopAndHide()
{
    Stop();
    Hide();
}

double KvProgressIndicator::Angle() const
{
    return -Turn * m_frame / Steps;
}

void KvProgressIndicator::Tick()
{
    Refresh(true);
    m_frame = (m_frame + 1) % Steps;
}

void KvProgressIndicator::OnTick(wxTimerEvent&)
{
    Tick();
}

// Nothing is painted under the picture: GTK draws the parent first, so
// whatever the parent shows there (a volume row's stripe or selection)
// shows through around the picture. The turned picture is cut to the
// indicator's own area, where it would be clipped anyway, so that it is
// drawn at the indicator's origin at any scale.
void KvProgressIndicator::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    const wxImage& picture = Unrotated();
    if (!picture.IsOk())
        return;
    const wxPoint centre(picture.GetWidth() / 2, picture.GetHeight() / 2);
    wxPoint offset;
    const wxImage turned = picture.Rotate(Angle(), centre, true, &offset);
    const wxRect shown = wxRect(-offset, picture.GetSize()).Intersect(wxRect(turned.GetSize()));
    const wxPoint at = shown.GetPosition() + offset;
    dc.DrawBitmap(wxBitmap(turned.GetSubImage(shown), wxBITMAP_SCREEN_DEPTH, m_scale), wxRound(at.x / m_scale),
                  wxRound(at.y / m_scale), true);
}

// Read again only when the indicator moves to a screen of another scale.
const wxImage& KvProgressIndicator::Unrotated()
{
    const double windowScale = GetDPIScaleFactor();
    if (windowScale != m_windowScale && m_picture.IsOk())
    {
        const wxBitmap rendering = m_picture.GetBitmapFor(this);
        m_unrotated = rendering.ConvertToImage();
        m_scale = rendering.GetScaleFactor();
        m_windowScale = windowScale;
    }
    return m_unrotated;
}

void KvProgressIndicator::OnEraseBackground(wxEraseEvent& event)
{
    if (wxDC* dc = event.GetDC())
    {
        dc->SetBackground(*wxTRANSPARENT_BRUSH);
        dc->SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    }
    event.Skip();
}
