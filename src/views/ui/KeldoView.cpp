#include "views/ui/KeldoView.h"

#include "app/QtInputState.h"
#include "document/CommandIds.h"
#include "document/Document.h"

#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>
#include <numbers>

namespace keldo {

namespace {

constexpr double kAngleToRadians = std::numbers::pi / 4096.0;

MouseButtons HeldIn(const QMouseEvent* e) {
    return {e->buttons().testFlag(Qt::LeftButton), e->buttons().testFlag(Qt::RightButton)};
}

Point ClientPoint(const QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    return {p.x(), p.y()};
}

} // namespace

void ViewCamera::TurnCamera(double a, double b, double c) {
    yaw += a;
    pitch = std::clamp(pitch + b, -2048.0, 2048.0);
    roll += c;
}

void ViewCamera::MoveCamera(double a, double b, double c) {
    const double y1 = yaw * kAngleToRadians;
    eyeX -= 4 * c * std::sin(y1);
    eyeZ += 4 * c * std::cos(y1);
    eyeY += 4 * b;
    const double y2 = (yaw + 2048) * kAngleToRadians;
    eyeX -= 4 * a * std::sin(y2);
    eyeZ += 4 * a * std::cos(y2);
}

void ViewCamera::PanCamera(double a, double b, double c) {
    eyeX += 2 * a;
    eyeY += 2 * b;
    eyeZ += 2 * c;
}

CKELDOView::CKELDOView(CKELDODoc& doc, QWidget* parent)
    : QWidget(parent), doc_(doc), target_(doc, *this), input_(std::make_unique<QtInputState>(this)),
      editing_(std::make_unique<CEditingView>(target_, camera_, *this, *input_)) {
    setObjectName("levelView");
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(64, 48);
    setCursor(Qt::ArrowCursor);
}

CKELDOView::~CKELDOView() = default;

Vector3 CKELDOView::ScreenToWorld(const Point& p) const {
    const double zoom = editing_->zoom;
    const double sx = (p.x - width() / 2) / zoom, sy = (p.y - height() / 2) / zoom;
    switch (editing_->viewType) {
    case cmd::kViewTop:
        return {sx + camera_.eyeX, 0, camera_.eyeZ - sy};
    case cmd::kViewSide:
        return {0, camera_.eyeY - sy, sx + camera_.eyeZ};
    case cmd::kViewFront:
        return {sx + camera_.eyeX, camera_.eyeY - sy, 0};
    default:
        return {0, 0, 0};
    }
}

void CKELDOView::SetViewType(int type) {
    editing_->OnCommand(type);
}

void CKELDOView::OnInitialUpdate() {
    editing_->UpdateTitle();
}

void CKELDOView::OnActivateView() {
    editing_->OnActivate();
}

void CKELDOView::RedrawNow() {
    repaint();
}

void CKELDOView::SetFrameTitle(const std::string& title) {
    const QString t = QString::fromStdString(title);
    setWindowTitle(t);
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
        frame->setWindowTitle(t);
}

void CKELDOView::DrawDragFrame(const Rect& current, const Rect*, int) {
    // The overlay is drawn over the picture at the next paint, so the previous frame simply goes.
    dragFrame_ = QRect(QPoint(current.left, current.top), QPoint(current.right, current.bottom));
    update();
}

void CKELDOView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    if (painter_)
        painter_(*this, p);
    if (!dragFrame_.isNull() && input_->HasCapture()) {
        p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        p.setPen(QPen(Qt::white, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRect(dragFrame_.adjusted(1, 1, -1, -1));
    }
}

void CKELDOView::mousePressEvent(QMouseEvent* e) {
    setFocus(Qt::MouseFocusReason);
    // The buttons held besides the one just pressed.
    MouseButtons others = HeldIn(e);
    if (e->button() == Qt::LeftButton) {
        others.left = false;
        editing_->OnLeftButtonDown(others, ClientPoint(e));
    } else if (e->button() == Qt::RightButton) {
        others.right = false;
        editing_->OnRightButtonDown(others, ClientPoint(e));
    }
}

void CKELDOView::mouseReleaseEvent(QMouseEvent* e) {
    const MouseButtons held = HeldIn(e);
    if (e->button() == Qt::LeftButton)
        editing_->OnLeftButtonUp(held, ClientPoint(e));
    else if (e->button() == Qt::RightButton)
        editing_->OnRightButtonUp(held, ClientPoint(e));
    else if (e->button() == Qt::MiddleButton)
        editing_->OnMiddleButtonUp(held);
    if (!input_->HasCapture() && !dragFrame_.isNull()) {
        dragFrame_ = QRect();
        update();
    }
}

void CKELDOView::mouseMoveEvent(QMouseEvent* e) {
    editing_->OnMouseMove(HeldIn(e), ClientPoint(e));
}

void CKELDOView::keyPressEvent(QKeyEvent* e) {
    const bool pad = e->modifiers().testFlag(Qt::KeypadModifier);
    ViewKey key = ViewKey::Other;
    if (e->key() == Qt::Key_Space)
        key = ViewKey::Space;
    else if (e->key() == Qt::Key_Delete)
        key = ViewKey::Delete;
    else if (pad && e->key() == Qt::Key_Plus)
        key = ViewKey::PadPlus;
    else if (pad && e->key() == Qt::Key_Minus)
        key = ViewKey::PadMinus;
    if (key == ViewKey::Other) {
        QWidget::keyPressEvent(e);
        return;
    }
    editing_->OnKeyDown(key);
}

} // namespace keldo
