#pragma once

#include <wx/bmpbndl.h>
#include <wx/dialog.h>

class UnsavedChangesOwner;
class wxButton;
class wxStaticText;

// The question the configuration window asks when it is closed while
// devices hold network edits not applied: review them, or discard them all.
class VelBox : public wxDialog
{
public:
    enum ControlId
    {
        ReviewId = 0,
        DiscardId = 1,
    };

    VelBox(wxWindow* parent, UnsavedChangesOwner* owner, wxWindowID id, const wxString& title, int count,
           const wxString& deviceName);

    void SetModifiedCount(int count) { m_count = count; }
    void SetDeviceName(const wxString& name) { m_deviceName = name; }
    int GetModifiedCount() const { return m_count; }

    // Runs the question modally unless it runs already; a run that a quit
    // request ended hands the quit on.
    void RunModal();
    int GetLastReturnCode() const { return m_returnCode; }

    // The sentence naming the device or the count, and the question; empty
    // for a count of 0 or less.
    wxString Message() const;
    // Puts the message into its text (repainting calls it).
    void UpdateMessage();

private:
    friend class VelBoxTestAccess;

    void OnReview(wxCommandEvent& event);
    void OnDiscard(wxCommandEvent& event);
    void OnPaint(wxPaintEvent& event);
    void PlaceWarning();

    int m_count;
    wxString m_deviceName;
    int m_returnCode = 0;
    wxStaticText* m_messageText;
    wxStaticText* m_warningText;
    wxButton* m_reviewButton;
    wxButton* m_discardButton;
    wxBitmapBundle m_icon;
    UnsavedChangesOwner* m_owner;
    wxString m_shownMessage; // what the text shows, before wrapping

    wxDECLARE_EVENT_TABLE();
};
