#include "dialogs/KvProgressIndicator.h"

#include "accessibility/Accessible.h"

#include <wx/dcclient.h>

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

KvProgressIndicator::KvProgressIndicator(wxWindow* parent, const wxBitmap& picture, const wxPoint& position)
    : wxPanel(parent, wxID_ANY, position, picture.IsOk() ? picture.GetSize() : wxSize(1, 1), wxCLIP_CHILDREN,
              "panel"),
      m_timer(this, TimerId),
      m_picture(picture.IsOk() ? picture.ConvertToImage() : wxImage())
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
// shows through around the picture.
void KvProgressIndicator::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    if (!m_picture.IsOk())
        return;
    const wxPoint centre(m_picture.GetWidth() / 2, m_picture.GetHeight() / 2);
    wxPoint offset;
    const wxImage turned = m_picture.Rotate(Angle(), centre, true, &offset);
    dc.DrawBitmap(wxBitmap(turned), offset.x, offset.y, true);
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
