#pragma once

// What the unsaved-changes question asks of the window it is asked for.
class UnsavedChangesOwner
{
public:
    // Every device's network edits go, and the window closes.
    virtual void DiscardAllChanges() = 0;

protected:
    ~UnsavedChangesOwner() = default;
};
