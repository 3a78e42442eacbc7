/*
 * Holds a top-level window's client area at a fixed size. Apply attaches a single keeper as the
 * window's client object, reused on later calls, and binds its size handler. The handler restores
 * the size whenever the frame's decorations change width or height, since the client area would
 * change with them.
 */
#include "ui/controls/FixedClientSize.h"

#include <wx/toplevel.h>

FixedClientSize::FixedClientSize(wxTopLevelWindow& window, const wxSize& size) : m_window(window), m_size(size)
{
}

void FixedClientSize::Apply(wxTopLevelWindow& window, const wxSize& size)
{
    auto keeper = dynamic_cast<FixedClientSize*>(window.GetClientObject());
    if (!keeper)
    {
        keeper = new FixedClientSize(window, size);
        window.SetClientObject(keeper);
        window.Bind(wxEVT_SIZE, &FixedClientSize::OnSize, keeper);
    }
    keeper->m_size = size;
    keeper->Resize();
}

// The old hints go first: with a frame of another size they could hold a
// minimum above the new maximum.
void FixedClientSize::Resize()
{
    m_window.SetMinClientSize(wxDefaultSize);
    m_window.SetMaxClientSize(wxDefaultSize);
    m_window.SetClientSize(m_size);
    m_window.SetMinClientSize(m_size);
    m_window.SetMaxClientSize(m_size);
    m_window.SetClientSize(m_size);
    // Recorded so OnSize can tell when the decorations change.
    m_decorations = Decorations();
}

void FixedClientSize::OnSize(wxSizeEvent& event)
{
    event.Skip();
    // Resize runs later, outside the size event that is being handled.
    if (Decorations() != m_decorations)
        m_window.CallAfter([this] { Resize(); });
}

wxSize FixedClientSize::Decorations() const
{
    return m_window.GetSize() - m_window.GetClientSize();
}
