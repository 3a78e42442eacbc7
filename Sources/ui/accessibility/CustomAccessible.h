#pragma once

#include <functional>

typedef struct _AtkObject AtkObject;
typedef struct _GtkWidget GtkWidget;
class wxWindow;

// The ATK object of a window the program draws itself (a list row, a busy
// indicator). GTK's own object for such a window is a plain container that
// knows no selection, no busy state and no action; this one is a subtype of
// it that adds them, so that everything else (focusable, focused, showing,
// its place in the tree) still comes from the widget through GTK.
class CustomAccessible
{
public:
    // The custom object of `widget`, which belongs to `window`; null when
    // the widget's object was made before its class took the custom type.
    static CustomAccessible* Of(GtkWidget* widget, wxWindow* window);

    void SetSelectable(bool selectable);
    void SetSelected(bool selected);
    void SetBusy(bool busy);
    // The object's one action; it runs on the window's next idle turn, not
    // inside the assistive technology's call, and only while the window
    // shows.
    void SetAction(const char* name, std::function<void()> action);

    // What the ATK callbacks read.
    bool IsSelectable() const { return m_selectable; }
    bool IsSelected() const { return m_selected; }
    bool IsBusy() const { return m_busy; }
    const char* ActionName() const { return m_actionName; }
    bool HasAction() const { return static_cast<bool>(m_action); }
    bool RunAction();

    AtkObject* Object() const { return m_object; }

    CustomAccessible(AtkObject* object, wxWindow* window) : m_object(object), m_window(window) {}

private:
    AtkObject* m_object;
    wxWindow* m_window;
    bool m_selectable = false;
    bool m_selected = false;
    bool m_busy = false;
    const char* m_actionName = "";
    std::function<void()> m_action;
};
