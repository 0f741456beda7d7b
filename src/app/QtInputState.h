// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "platform/InputState.h"

#include <QPointer>
#include <QWidget>

namespace keldo {

// Keys and buttons as Qt reports them now; the mouse capture belongs to the owner widget
// (a view), or to nobody for the program-wide instance.
class QtInputState final : public InputState {
public:
    explicit QtInputState(QWidget* owner = nullptr) : owner_(owner) {}
    ~QtInputState() override;

    bool IsShiftDown() const override;
    bool IsLeftButtonDown() const override;
    bool IsRightButtonDown() const override;
    void CaptureMouse() override;
    void ReleaseMouse() override;
    bool HasCapture() const override;
    // Hidden by a blank override cursor: the hides and shows nest like a counter.
    void HideCursor() override;
    void ShowCursor() override;
    Point CursorPos() const override;
    void SetCursorPos(const Point& screen) override;

private:
    QPointer<QWidget> owner_;
    int hidden_ = 0;
};

} // namespace keldo
