#pragma once

// Controls(window) gives the tests a window's own controls through the
// window's ...TestAccess friend; each of those headers adds the overload
// for its window by reference, and this one takes the window by pointer.
template <typename Window> auto Controls(const Window* window)
{
    return Controls(*window);
}
