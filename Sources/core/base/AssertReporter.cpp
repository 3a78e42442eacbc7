/*
 * Replaces the toolkit's assertion handler for the whole process.
 */
#include "core/base/AssertReporter.h"

#include <wx/debug.h>
#include <wx/string.h>

#include <cstdio>

namespace
{
void ReportAssert(const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg)
{
    // The texts are printed as UTF-8, so names outside ASCII come through.
    std::fprintf(stderr, "Toolkit check failed in %s (%s:%d): %s %s\n", static_cast<const char*>(func.utf8_str()),
                 static_cast<const char*>(file.utf8_str()), line, static_cast<const char*>(cond.utf8_str()),
                 static_cast<const char*>(msg.utf8_str()));
}
} // namespace

void AssertReporter::Install()
{
    wxSetAssertHandler(ReportAssert);
}
