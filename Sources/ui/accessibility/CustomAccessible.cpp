#include "ui/accessibility/CustomAccessible.h"

#include <gtk/gtk-a11y.h>
#include <gtk/gtk.h>

#include <wx/window.h>

namespace
{
struct Instance
{
    GtkContainerAccessible parent;
    CustomAccessible* custom; // null until the window marks itself
};

struct Class
{
    GtkContainerAccessibleClass parent;
};

gpointer parentClass = nullptr;

CustomAccessible* CustomOf(gpointer object)
{
    return static_cast<Instance*>(object)->custom;
}

// GTK's own states first (focusable, focused, showing, enabled…), then
// those the window knows.
AtkStateSet* RefStateSet(AtkObject* object)
{
    AtkStateSet* states = ATK_OBJECT_CLASS(parentClass)->ref_state_set(object);
    const CustomAccessible* custom = CustomOf(object);
    if (!custom)
        return states;
    if (custom->IsSelectable())
        atk_state_set_add_state(states, ATK_STATE_SELECTABLE);
    if (custom->IsSelected())
        atk_state_set_add_state(states, ATK_STATE_SELECTED);
    if (custom->IsBusy())
    {
        atk_state_set_add_state(states, ATK_STATE_BUSY);
        atk_state_set_add_state(states, ATK_STATE_INDETERMINATE);
    }
    return states;
}

bool Shows(AtkObject* object)
{
    GtkWidget* widget = GTK_IS_ACCESSIBLE(object) ? gtk_accessible_get_widget(GTK_ACCESSIBLE(object)) : nullptr;
    return widget && gtk_widget_get_visible(widget);
}

// The toolkit makes a static text the label of the window that follows it
// (a list's hidden "nothing here" text, of the list's first row); a text
// that does not show labels nothing.
AtkRelationSet* RefRelationSet(AtkObject* object)
{
    AtkRelationSet* relations = ATK_OBJECT_CLASS(parentClass)->ref_relation_set(object);
    AtkRelation* labelled = atk_relation_set_get_relation_by_type(relations, ATK_RELATION_LABELLED_BY);
    if (!labelled)
        return relations;
    GPtrArray* labels = atk_relation_get_target(labelled);
    for (guint index = 0; index < labels->len; ++index)
    {
        if (!Shows(ATK_OBJECT(g_ptr_array_index(labels, index))))
        {
            atk_relation_set_remove(relations, labelled);
            break;
        }
    }
    return relations;
}

void Finalize(GObject* object)
{
    delete CustomOf(object);
    G_OBJECT_CLASS(parentClass)->finalize(object);
}

gint ActionCount(AtkAction* action)
{
    const CustomAccessible* custom = CustomOf(action);
    return custom && custom->HasAction() ? 1 : 0;
}

// An object whose widget went is defunct: its action does nothing (GTK
// takes the widget from it when the widget is destroyed, before the window
// goes).
gboolean DoAction(AtkAction* action, gint index)
{
    CustomAccessible* custom = CustomOf(action);
    if (index != 0 || !custom || !gtk_accessible_get_widget(GTK_ACCESSIBLE(action)))
        return FALSE;
    return custom->RunAction();
}

const gchar* ActionName(AtkAction* action, gint index)
{
    const CustomAccessible* custom = CustomOf(action);
    return index == 0 && custom && custom->HasAction() ? custom->ActionName() : nullptr;
}

void ClassInit(gpointer klass, gpointer)
{
    parentClass = g_type_class_peek_parent(klass);
    ATK_OBJECT_CLASS(klass)->ref_state_set = RefStateSet;
    ATK_OBJECT_CLASS(klass)->ref_relation_set = RefRelationSet;
    G_OBJECT_CLASS(klass)->finalize = Finalize;
}

void ActionInit(gpointer iface, gpointer)
{
    auto action = static_cast<AtkActionIface*>(iface);
    action->get_n_actions = ActionCount;
    action->do_action = DoAction;
    action->get_name = ActionName;
}

GType CustomType()
{
    static gsize type = 0;
    if (g_once_init_enter(&type))
    {
        GTypeInfo info = {};
        info.class_size = sizeof(Class);
        info.class_init = ClassInit;
        info.instance_size = sizeof(Instance);
        const GType registered = g_type_register_static(GTK_TYPE_CONTAINER_ACCESSIBLE, "VantrelCustomAccessible",
                                                        &info, GTypeFlags(0));
        const GInterfaceInfo action = {ActionInit, nullptr, nullptr};
        g_type_add_interface_static(registered, ATK_TYPE_ACTION, &action);
        g_once_init_leave(&type, registered);
    }
    return type;
}

// GTK 3 creates a widget's ATK object on the first request, of the type its
// widget class names, and keeps it until the widget is destroyed; it offers
// no way to put another object in its place. So the type is set on the
// class of the windows the program draws itself (the toolkit's drawing
// area, whose object is a plain container): from then on each of their
// objects is of the custom type, which behaves exactly as the container
// until its window marks itself. The class is of the toolkit's own, so the
// first window of it may already have its object; a window marks itself
// right after its creation, before anyone asked.
void UseCustomType(GtkWidget* widget)
{
    const GType widgetType = G_OBJECT_TYPE(widget);
    const GQuark customised = g_quark_from_static_string("vantrel-custom-accessible");
    if (g_type_get_qdata(widgetType, customised))
        return;
    gtk_widget_class_set_accessible_type(GTK_WIDGET_CLASS(g_type_class_peek(widgetType)), CustomType());
    g_type_set_qdata(widgetType, customised, GINT_TO_POINTER(1));
}
} // namespace

CustomAccessible* CustomAccessible::Of(GtkWidget* widget, wxWindow* window)
{
    UseCustomType(widget);
    AtkObject* object = gtk_widget_get_accessible(widget);
    if (!G_TYPE_CHECK_INSTANCE_TYPE(object, CustomType()))
        return nullptr;
    auto instance = static_cast<Instance*>(static_cast<void*>(object));
    if (!instance->custom)
        instance->custom = new CustomAccessible(object, window);
    return instance->custom;
}

void CustomAccessible::SetSelectable(bool selectable)
{
    m_selectable = selectable;
}

void CustomAccessible::SetSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    atk_object_notify_state_change(m_object, ATK_STATE_SELECTED, selected);
}

void CustomAccessible::SetBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    atk_object_notify_state_change(m_object, ATK_STATE_BUSY, busy);
}

void CustomAccessible::SetAction(const char* name, std::function<void()> action)
{
    m_actionName = name;
    m_action = std::move(action);
}

// A window that does not show (a row retired while its menu was open, say)
// refuses, then and when its turn comes.
bool CustomAccessible::RunAction()
{
    if (!m_window || !m_action || !m_window->IsShown())
        return false;
    wxWindow* window = m_window;
    m_window->CallAfter([window, action = m_action] {
        if (window->IsShown())
            action();
    });
    return true;
}
