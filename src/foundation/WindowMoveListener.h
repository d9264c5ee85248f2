#pragma once

// Told by WindowMovedTimer that the mouse button is up after a move of the
// window; the main window implements it.
class WindowMoveListener
{
public:
    virtual void DoWindowsWindowMovedMouseUp() = 0;

protected:
    ~WindowMoveListener() = default;
};
