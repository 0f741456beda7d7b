// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/InputState.h"

namespace keldo {

namespace {

// Reports nothing pressed and ignores commands, so that input can be asked before a real source is
// installed. CurrentInput follows one shared pointer, which starts at this object and returns to
// it on null.
class IdleInput final : public InputState {
public:
    bool IsShiftDown() const override { return false; }
    bool IsLeftButtonDown() const override { return false; }
    bool IsRightButtonDown() const override { return false; }
    void CaptureMouse() override {}
    void ReleaseMouse() override {}
    bool HasCapture() const override { return false; }
    void HideCursor() override {}
    void ShowCursor() override {}
    Point CursorPos() const override { return {}; }
    void SetCursorPos(const Point&) override {}
};

IdleInput g_idle;
InputState* g_current = &g_idle;

} // namespace

InputState& CurrentInput() {
    return *g_current;
}

// Stores the pointer without taking ownership: the caller must keep the object alive until another
// is installed.
void SetCurrentInput(InputState* input) {
    g_current = input ? input : &g_idle;
}

} // namespace keldo
