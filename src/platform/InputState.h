// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "platform/Geometry2D.h"

namespace keldo {

// The keyboard and mouse state asked at a moment (Shift, the left and the right button), and
// the cursor: capture, visibility and position in screen coordinates.
class InputState {
public:
    virtual ~InputState() = default;

    virtual bool IsShiftDown() const = 0;
    virtual bool IsLeftButtonDown() const = 0;
    virtual bool IsRightButtonDown() const = 0;

    virtual void CaptureMouse() = 0;
    virtual void ReleaseMouse() = 0;
    virtual bool HasCapture() const = 0;
    virtual void HideCursor() = 0;
    virtual void ShowCursor() = 0;
    virtual Point CursorPos() const = 0;
    virtual void SetCursorPos(const Point& screen) = 0;
};

// The process-wide input state, asked by operations that sample a key when they run (the
// end of a drag asks for Shift). Until one is installed, nothing is pressed.
InputState& CurrentInput();
// Installs the process-wide input state (null restores the one where nothing is pressed).
void SetCurrentInput(InputState* input);

} // namespace keldo
