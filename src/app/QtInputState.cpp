// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/QtInputState.h"

#include <QCursor>
#include <QGuiApplication>

namespace keldo {

// Answers questions about the keyboard, mouse and cursor straight from Qt, and moves the capture
// and cursor on request. Capture calls go to the owner widget and do nothing without one, or once
// it is destroyed. Each hide pushes an override cursor that a show must pop, so the destructor
// pops what is left.
QtInputState::~QtInputState() {
    // A view closed in the middle of a drag must not leave the cursor hidden.
    while (hidden_ > 0)
        ShowCursor();
}

bool QtInputState::IsShiftDown() const {
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
}

bool QtInputState::IsLeftButtonDown() const {
    return QGuiApplication::mouseButtons().testFlag(Qt::LeftButton);
}

bool QtInputState::IsRightButtonDown() const {
    return QGuiApplication::mouseButtons().testFlag(Qt::RightButton);
}

void QtInputState::CaptureMouse() {
    if (owner_)
        owner_->grabMouse();
}

void QtInputState::ReleaseMouse() {
    if (owner_)
        owner_->releaseMouse();
}

bool QtInputState::HasCapture() const {
    return owner_ && QWidget::mouseGrabber() == owner_.data();
}

void QtInputState::HideCursor() {
    QGuiApplication::setOverrideCursor(QCursor(Qt::BlankCursor));
    ++hidden_;
}

void QtInputState::ShowCursor() {
    // The override stack is shared by the whole application: a surplus show must not pop a cursor
    // set elsewhere.
    if (hidden_ == 0)
        return;
    QGuiApplication::restoreOverrideCursor();
    --hidden_;
}

Point QtInputState::CursorPos() const {
    const QPoint p = QCursor::pos();
    return {p.x(), p.y()};
}

void QtInputState::SetCursorPos(const Point& screen) {
    QCursor::setPos(screen.x, screen.y);
}

} // namespace keldo
