#pragma once

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include <cstdlib>
#include <string>

// A fresh, empty HOME folder for one test, removed afterwards; the previous
// HOME comes back when the test ends.
class TempHome
{
public:
    TempHome()
    {
        char pattern[] = "/tmp/vantrel-home-XXXXXX";
        m_path = ::mkdtemp(pattern);
        const char* previous = std::getenv("HOME");
        m_previous = previous ? previous : "";
        ::setenv("HOME", m_path.c_str(), 1);
    }
    ~TempHome()
    {
        wxFileName::Rmdir(m_path, wxPATH_RMDIR_RECURSIVE);
        ::setenv("HOME", m_previous.c_str(), 1);
    }
    wxString Path() const { return m_path; }
    wxString File(const wxString& name) const { return Path() + "/" + name; }

private:
    std::string m_path;
    std::string m_previous;
};
