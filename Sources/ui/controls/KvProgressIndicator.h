#pragma once

#include <wx/bmpbndl.h>
#include <wx/image.h>
#include <wx/panel.h>
#include <wx/timer.h>

// A busy indicator: one picture that turns by a twelfth of a turn about
// twelve times a second while it runs.
class KvProgressIndicator : public wxPanel
{
public:
    static constexpr int TickMs = 83;
    static constexpr int Steps = 12;

    // As large as `picture` at scale 1, at `position`; hidden and still.
    KvProgressIndicator(wxWindow* parent, const wxBitmapBundle& picture, const wxPoint& position);

    void Start();
    void Stop();
    // Starts (`turn`) or stops, and shows the indicator either way.
    void Run(bool turn);
    void StopAndHide();

    int GetFrame() const { return m_frame; }
    bool IsTurning() const { return m_timer.IsRunning(); }
    // The angle the current frame is drawn at, in radians.
    double Angle() const;

    // What the timer does on each tick: one frame further.
    void Tick();

private:
    void OnTick(wxTimerEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent& event);
    const wxImage& Unrotated();

    int m_frame = 0;
    wxTimer m_timer;
    wxBitmapBundle m_picture;
    // The rendering for the window's scale, kept unrotated: every frame
    // turns it afresh.
    wxImage m_unrotated;
    double m_scale = 1;       // the rendering's
    double m_windowScale = 0; // the window's, when the rendering was chosen

    wxDECLARE_EVENT_TABLE();
};
