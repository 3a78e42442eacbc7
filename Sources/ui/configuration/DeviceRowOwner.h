#pragma once

#include <cstddef>

class VelElement;

// What a device row asks of the list that holds it.
class DeviceRowOwner
{
public:
    // What a click on `row` does: it becomes the selected, current row.
    virtual void ChooseRow(VelElement* row) = 0;
    // What `key` pressed on `row` does to the selection; false when the key
    // moves nothing.
    virtual bool MoveSelection(VelElement* row, int key) = 0;
    // The rows are drawn narrower once the list scrolls.
    virtual size_t GetRowCount() const = 0;

protected:
    ~DeviceRowOwner() = default;
};
