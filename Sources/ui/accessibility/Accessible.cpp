#include "ui/accessibility/Accessible.h"

#include "ui/accessibility/CustomAccessible.h"

#include <gtk/gtk.h>

#include <wx/window.h>

namespace
{
// The widget that holds a window's own content and children: the client
// area of a window the program draws (inside the scrolled frame of a
// scrolling one), the control itself for a native control.
GtkWidget* ContentOf(wxWindow* window)
{
    return window->m_wxwindow ? window->m_wxwindow : window->m_widget;
}

// The ATK objects a reader meets for the window: its content, the
// scrolled frame around it when there is one, and the entry a combo box
// types into.
template <typename Apply> void ForEachObject(wxWindow* window, Apply apply)
{
    apply(gtk_widget_get_accessible(ContentOf(window)));
    if (window->m_widget != ContentOf(window))
        apply(gtk_widget_get_accessible(window->m_widget));
    if (GTK_IS_COMBO_BOX(window->m_widget) && gtk_combo_box_get_has_entry(GTK_COMBO_BOX(window->m_widget)))
        apply(gtk_widget_get_accessible(gtk_bin_get_child(GTK_BIN(window->m_widget))));
}

// "Name:" is read as "Name".
wxString WithoutColon(wxString text)
{
    text.Trim();
    if (text.EndsWith(":"))
        text.RemoveLast();
    return text.Trim();
}

// Lists, rows and indicators mark themselves as they are created, so their
// object is the custom one; one made earlier stays a plain container, which
// takes the role and name but has no states or action.
CustomAccessible* CustomOf(wxWindow* window)
{
    return CustomAccessible::Of(ContentOf(window), window);
}

void SetRole(wxWindow* window, AtkRole role)
{
    const CustomAccessible* custom = CustomOf(window);
    atk_object_set_role(custom ? custom->Object() : gtk_widget_get_accessible(ContentOf(window)), role);
}
} // namespace

// Setting an unchanged name would still tell the readers it changed.
void Accessible::SetName(wxWindow* window, const wxString& name)
{
    const wxScopedCharBuffer text = name.utf8_str();
    ForEachObject(window, [&](AtkObject* object) {
        if (g_strcmp0(atk_object_get_name(object), text.data()) != 0)
            atk_object_set_name(object, text.data());
    });
}

// The list's own object is custom too: its rows, whose objects may be made
// the moment they join it (a listening reader asks for them at once), are
// then of the custom type from the start.
void Accessible::MarkAsList(wxWindow* window, const wxString& name)
{
    SetRole(window, ATK_ROLE_LIST);
    SetName(window, name);
}

void Accessible::SetLabel(wxWindow* control, wxWindow* label)
{
    AtkObject* controlObject = gtk_widget_get_accessible(ContentOf(control));
    AtkObject* labelObject = gtk_widget_get_accessible(ContentOf(label));
    atk_object_add_relationship(controlObject, ATK_RELATION_LABELLED_BY, labelObject);
    atk_object_add_relationship(labelObject, ATK_RELATION_LABEL_FOR, controlObject);
    SetName(control, WithoutColon(label->GetLabel()));
}

void Accessible::MarkAsListItem(wxWindow* row, std::function<void()> choose)
{
    SetRole(row, ATK_ROLE_LIST_ITEM);
    CustomAccessible* custom = CustomOf(row);
    if (!custom)
        return;
    custom->SetSelectable(true);
    custom->SetAction("select", std::move(choose));
}

void Accessible::SetSelected(wxWindow* row, bool selected)
{
    if (CustomAccessible* custom = CustomOf(row))
        custom->SetSelected(selected);
}

void Accessible::MarkAsBusyIndicator(wxWindow* indicator, const wxString& name)
{
    SetRole(indicator, ATK_ROLE_PROGRESS_BAR);
    SetName(indicator, name);
}

void Accessible::SetBusy(wxWindow* indicator, bool busy)
{
    if (CustomAccessible* custom = CustomOf(indicator))
        custom->SetBusy(busy);
}
