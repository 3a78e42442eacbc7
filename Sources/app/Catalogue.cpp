#include "app/Catalogue.h"

#include "core/base/InstallPaths.h"

#include <wx/log.h>
#include <wx/translation.h>
#include <wx/uilocale.h>
#include <wx/utils.h>

#include <clocale>
#include <cstring>

#include <langinfo.h>

namespace
{
// The language of the user interface, by gettext's rule: the first entry of
// LANGUAGE when it is set, otherwise the locale's language.
wxString UserLanguage()
{
    wxString preferred;
    if (wxGetEnv("LANGUAGE", &preferred) && !preferred.empty())
        return preferred.BeforeFirst(':');
    return wxUILocale::GetLanguageCanonicalName(wxUILocale::GetSystemLanguage());
}
} // namespace

// The user's locale as the desktop set it, and the translations for the
// language the environment asks for. Naming that language up front spares
// the toolkit a scan of every installed language at start-up. Without the
// system's locale data, or without a catalogue, the texts simply stay as
// written; the toolkit's warnings about that would pop up as message boxes,
// so they are silenced.
void Catalogue::Load()
{
    wxLogNull quiet;
    wxUILocale::UseDefault();
    KeepUtf8Text();
    auto translations = new wxTranslations;
    wxTranslations::Set(translations);
    translations->SetLanguage(UserLanguage());
    wxFileTranslationsLoader::AddCatalogLookupPathPrefix(InstallPaths::CatalogFolder());
    translations->AddStdCatalog();
    translations->AddCatalog("internat");
}

// The program's texts are written in UTF-8 ("…", "’") and turned into
// wide strings through the C library's character type. When the user's
// locale is missing (or is not UTF-8) that type is ASCII, and every text with
// such a character would come out empty; the character type then falls back
// to C.UTF-8, which every current system has.
void Catalogue::KeepUtf8Text()
{
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0)
        std::setlocale(LC_CTYPE, "C.UTF-8");
}
