#include "StatusNotifierIcon.h"

#include <wx/menu.h>

#include <libayatana-appindicator/app-indicator.h>

namespace
{
const char* const ItemId = "vantrel";

// An indicator that never draws a GtkStatusIcon of its own when no host
// takes it: the program's toolkit icon is already that fallback, and two
// icons would show.
struct NoFallbackIndicator
{
    AppIndicator parent;
};

struct NoFallbackIndicatorClass
{
    AppIndicatorClass parent_class;
};

G_DEFINE_TYPE(NoFallbackIndicator, no_fallback_indicator, APP_INDICATOR_TYPE)

GtkStatusIcon* NoFallback(AppIndicator*)
{
    return nullptr;
}

void NoUnfallback(AppIndicator*, GtkStatusIcon*)
{
}

void no_fallback_indicator_class_init(NoFallbackIndicatorClass* type)
{
    AppIndicatorClass* indicator = APP_INDICATOR_CLASS(type);
    indicator->fallback = NoFallback;
    indicator->unfallback = NoUnfallback;
}

void no_fallback_indicator_init(NoFallbackIndicator*)
{
}
} // namespace

StatusNotifierIcon::StatusNotifierIcon(const wxString& iconFolder, const wxString& iconName, const wxString& title)
    : m_title(title)
{
    m_indicator = APP_INDICATOR(g_object_new(no_fallback_indicator_get_type(), "id", ItemId, "category",
                                             "ApplicationStatus", "icon-theme-path", iconFolder.utf8_str().data(),
                                             "icon-name", iconName.utf8_str().data(), nullptr));
    app_indicator_set_title(m_indicator, m_title.utf8_str());
    SetIcon(iconName);
    app_indicator_set_status(m_indicator, APP_INDICATOR_STATUS_ACTIVE);
}

StatusNotifierIcon::~StatusNotifierIcon()
{
    g_object_unref(m_indicator);
}

// The title doubles as the accessible description of the icon.
void StatusNotifierIcon::SetIcon(const wxString& iconName)
{
    app_indicator_set_icon_full(m_indicator, iconName.utf8_str(), m_title.utf8_str());
}

// The toolkit's menus are GTK menus underneath; the indicator exports that
// menu, items, submenus and activations included.
void StatusNotifierIcon::SetMenu(wxMenu& menu)
{
    app_indicator_set_menu(m_indicator, GTK_MENU(menu.m_menu));
}
