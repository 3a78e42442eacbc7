#pragma once

class VelShareItem;
class VolumeJobs;
class wxString;

// What a volume row asks of the list that holds it.
class VolumeRowOwner
{
public:
    // What a click on `row` does: it becomes the selected row.
    virtual void ChooseRow(VelShareItem* row) = 0;
    // What `key` pressed on `row` does to the selection; false when the key
    // moves nothing.
    virtual bool MoveSelection(VelShareItem* row, int key) = 0;
    // `row` retires: it is no longer the window's current volume.
    virtual void Retiring(VelShareItem* row) = 0;
    // Opens a web address in the desktop's browser.
    virtual void OpenInBrowser(const wxString& address) const = 0;
    // Asks whether volumes are mounted, and opens them.
    virtual const VolumeJobs& Volumes() const = 0;

protected:
    ~VolumeRowOwner() = default;
};
