// SPDX-License-Identifier: GPL-2.0-or-later
#include "views/ui/KeldoView.h"

#include "app/QtInputState.h"
#include "document/CommandIds.h"
#include "document/Document.h"
#include "qtgui/QtDeviceContext.h"
#include "views/RenderContext.h"
#include "views/StatusTexts.h"
#include "views/ViewDrawing.h"

#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>

namespace keldo {

namespace {

// Turns the Qt events of one editing view into calls on the editing code, and paints the view.
// Mouse buttons, moves, the wheel and a few keys go to editing_, which works on state_, while face
// picks in a perspective view go straight to the document. The mouse capture in input_ is the sign
// of a drag: it decides whether the drag frame is painted, when it is dropped and when the
// geometry status is sent. pickPress_ links the press of a pick to its release, so that editing_
// sees neither. The other perspective views of the level are gathered here as camera markers.
MouseButtons HeldIn(const QMouseEvent* e) {
    return {e->buttons().testFlag(Qt::LeftButton), e->buttons().testFlag(Qt::RightButton)};
}

Point ClientPoint(const QMouseEvent* e) {
    // The position is fractional and is rounded to the nearest pixel, so 10.6 becomes 11.
    const QPoint p = e->position().toPoint();
    return {p.x(), p.y()};
}

} // namespace

// editing_ is built from *input_, so input_ has to exist first. Members are built in the order of
// their declaration in the class, not in the order of this list.
CKELDOView::CKELDOView(CKELDODoc& doc, QWidget* parent)
    : QWidget(parent), doc_(doc), camera_(state_.renderer), target_(doc, *this),
      input_(std::make_unique<QtInputState>(this)),
      editing_(std::make_unique<CEditingView>(state_, target_, camera_, *this, *input_)) {
    editing_->SetCameras(this);
    setObjectName("levelView");
    setFocusPolicy(Qt::StrongFocus);
    // The whole client area is painted every time: black, then the view's picture.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(64, 48);
    setCursor(Qt::ArrowCursor);
}

// Defined here, where the types owned through unique_ptr are complete, as their deletion requires.
CKELDOView::~CKELDOView() = default;

void CKELDOView::OnInitialUpdate() {
    editing_->UpdateTitle();
}

void CKELDOView::OnActivateView() {
    editing_->OnActivate();
}

// repaint paints before it returns, whereas update would only queue a paint for later.
void CKELDOView::RedrawNow() {
    repaint();
}

void CKELDOView::SetLevelName(const QString& name) {
    levelName_ = name;
    editing_->UpdateTitle();
}

// The level name follows the view's own title: "Top" with the level "castle" gives "Top castle". A
// parent that is not an MDI frame makes the cast null, and then only the view itself is titled.
void CKELDOView::SetFrameTitle(const std::string& title) {
    QString t = QString::fromStdString(title);
    if (!levelName_.isEmpty())
        t += " " + levelName_;
    setWindowTitle(t);
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
        frame->setWindowTitle(t);
}

// Only stores the frame and asks for a paint; paintEvent draws it. A QRect made from two points
// includes both, so left 10 and right 20 give a width of 11.
void CKELDOView::DrawDragFrame(const Rect& current, const Rect*, int) {
    // The frame is an overlay painted over the picture, so the previous one simply goes.
    dragFrame_ = QRect(QPoint(current.left, current.top), QPoint(current.right, current.bottom));
    update();
}

void CKELDOView::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    state_.renderer.SetViewport(0, width(), 0, height(), doc_.textures.paletteEntries.data());
}

void CKELDOView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int type = state_.viewType;
    const bool filled = type == cmd::kViewSolid || type == cmd::kViewTexture;
    // The frame image covers the solid and textured views; the others draw on black.
    if (!filled || !state_.renderer.imageReady)
        p.fillRect(rect(), Qt::black);
    QtDeviceContext dc(p, size());
    DrawView(state_, doc_, dc, Cameras());
    // DrawView leaves the renderer pointing at dc, which ends with this call, so the pointer is
    // cleared here.
    state_.renderer.dc = nullptr;
    if (!dragFrame_.isNull() && input_->HasCapture()) {
        // XOR with white inverts what lies below, so the frame shows on black as white and on
        // white as black.
        p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        p.setPen(QPen(Qt::white, 2));
        p.setBrush(Qt::NoBrush);
        // A pen 2 wide reaches one pixel to each side of its path; pulling the path in by one
        // keeps the line inside the frame.
        p.drawRect(dragFrame_.adjusted(1, 1, -1, -1));
    }
}

void CKELDOView::mousePressEvent(QMouseEvent* e) {
    setFocus(Qt::MouseFocusReason);
    // Ctrl with the left button picks a face in a perspective view (Shift adds to the pick):
    // the mouse tables give Ctrl no other use there.
    if (e->button() == Qt::LeftButton && e->modifiers().testFlag(Qt::ControlModifier) &&
        IsPerspectiveView(state_.viewType)) {
        PickFaceAt(ClientPoint(e), e->modifiers().testFlag(Qt::ShiftModifier));
        pickPress_ = true; // its release is no end of a drag
        return;
    }
    // The buttons held besides the one just pressed.
    MouseButtons others = HeldIn(e);
    // Qt counts the button just pressed among the held ones, so it is taken out: left pressed
    // while right is down passes left false and right true.
    if (e->button() == Qt::LeftButton) {
        others.left = false;
        editing_->OnLeftButtonDown(others, ClientPoint(e));
    } else if (e->button() == Qt::RightButton) {
        others.right = false;
        editing_->OnRightButtonDown(others, ClientPoint(e));
    }
}

// The number of faces left after the pick chooses the message. With none left, hit tells a click
// that took away the last picked face from a click that met no face.
void CKELDOView::PickFaceAt(const Point& client, bool add) {
    Vector3 from, dir;
    state_.renderer.PixelRay(client.x, client.y, from, dir);
    const bool hit = doc_.PickFace(from, dir, add);
    const size_t n = doc_.pickedFaces.size();
    if (n == 0) {
        doc_.ShowStatusMessage(hit ? "Face pick dropped" : "No face there: face pick dropped");
        return;
    }
    const auto texture = doc_.FirstPickedTexture();
    // The texture is named only for a single face, since several picked faces may carry different
    // ones.
    doc_.ShowStatusMessage((n == 1 ? std::string("1 face picked") : std::to_string(n) + " faces picked") +
                           (texture && n == 1 ? " (" + texture->name.str() + ")" : std::string()) +
                           ": a texture browser click textures them; Ctrl+Shift+click adds or removes a face, "
                           "Esc drops the pick");
}

// Qt sends this event in place of the second press. Unless it lands on a face already picked, it
// is therefore handled as an ordinary press; otherwise the second of two quick clicks would be
// lost.
void CKELDOView::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && IsPerspectiveView(state_.viewType) && !doc_.pickedFaces.empty()) {
        Vector3 from, dir;
        const Point client = ClientPoint(e);
        state_.renderer.PixelRay(client.x, client.y, from, dir);
        const auto face = doc_.FaceAt(from, dir);
        if (face && std::find(doc_.pickedFaces.begin(), doc_.pickedFaces.end(), *face) != doc_.pickedFaces.end()) {
            pickPress_ = true; // its release is no end of a drag
            emit faceAlignmentRequested();
            return;
        }
    }
    mousePressEvent(e);
}

void CKELDOView::mouseReleaseEvent(QMouseEvent* e) {
    // The flag covers one release and is cleared by it, so the next release reaches editing_
    // again.
    if (pickPress_) {
        pickPress_ = false;
        return;
    }
    // On a release Qt has already left the released button out, so nothing needs clearing as it
    // does on a press.
    const MouseButtons held = HeldIn(e);
    if (e->button() == Qt::LeftButton)
        editing_->OnLeftButtonUp(held, ClientPoint(e));
    else if (e->button() == Qt::RightButton)
        editing_->OnRightButtonUp(held, ClientPoint(e));
    else if (e->button() == Qt::MiddleButton)
        editing_->OnMiddleButtonUp(held);
    if (!Dragging())
        emit geometryStatusChanged(GeometryStatus()); // what the drag committed
    // Checked after editing_ has handled the release, since that may end the capture. While the
    // capture is still held the frame stays.
    if (!input_->HasCapture() && !dragFrame_.isNull()) {
        dragFrame_ = QRect();
        update();
    }
}

void CKELDOView::mouseMoveEvent(QMouseEvent* e) {
    // During a pick the editing code gets no moves, as it never saw the press, but the cursor
    // status is still kept up to date.
    if (!pickPress_)
        editing_->OnMouseMove(HeldIn(e), ClientPoint(e));
    emit cursorStatusChanged(CursorStatus(e->position().toPoint()));
    if (Dragging())
        emit geometryStatusChanged(GeometryStatus());
}

bool CKELDOView::Dragging() const {
    return input_->HasCapture();
}

// In a perspective view a pixel stands for a whole ray and not for one point, so the camera's
// position is shown and client is not used.
QString CKELDOView::CursorStatus(const QPoint& client) const {
    if (IsPerspectiveView(state_.viewType))
        return QString::fromStdString(CameraText(state_.renderer.eye));
    // Whole units, or the grid's when snapping: where a click would put things.
    const double snap = doc_.snapToGrid ? doc_.gridSize : 1.0;
    return QString::fromStdString(CursorText(state_.viewType, ScreenToWorld({client.x(), client.y()}), snap));
}

QString CKELDOView::GeometryStatus() const {
    return QString::fromStdString(GeometryText(doc_, Dragging()));
}

// Cameras and MoveCamera both take their order from here, so a marker's index names the same view
// in each. If a level has plan view A and perspective views B and C, A gets B and C, and index 1
// is C; B gets only C. Without a levelViews_ function the list is empty.
QList<CKELDOView*> CKELDOView::CameraViews() const {
    QList<CKELDOView*> cameras;
    if (levelViews_)
        for (CKELDOView* v : levelViews_())
            if (v != this && IsPerspectiveView(v->viewType()))
                cameras << v;
    return cameras;
}

std::vector<CameraMarker> CKELDOView::Cameras() const {
    std::vector<CameraMarker> markers;
    for (const CKELDOView* v : CameraViews()) {
        const CRenderContext& r = v->state_.renderer;
        markers.push_back({r.eye, r.yaw, r.pitch});
    }
    return markers;
}

// Shifts the eye in the other view's own renderer; an index outside the current list is ignored.
// No repaint is requested here.
void CKELDOView::MoveCamera(int index, const Vector3& delta) {
    const QList<CKELDOView*> views = CameraViews();
    if (index < 0 || index >= views.size())
        return;
    views[index]->state_.renderer.eye += delta;
}

void CKELDOView::wheelEvent(QWheelEvent* e) {
    const QPoint p = e->position().toPoint();
    // Qt reports 120 for one notch of a common wheel, so 240 gives 2.0 and a fine-stepped wheel
    // sending 30 gives 0.25.
    editing_->OnWheel(e->angleDelta().y() / 120.0, {p.x(), p.y()});
    // Sent after the wheel is handled, because a change of zoom or camera alters what the status
    // shows for the same pixel.
    emit cursorStatusChanged(CursorStatus(p));
    e->accept();
}

void CKELDOView::keyPressEvent(QKeyEvent* e) {
    // Plus and minus count only from the keypad; those on the main keys stay ViewKey::Other.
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
    // Ctrl with an arrow nudges the picked faces' textures by a grid step.
    if (e->modifiers().testFlag(Qt::ControlModifier) && !doc_.pickedFaces.empty() &&
        IsPerspectiveView(state_.viewType)) {
        // With a grid of 16, Left gives (-16, 0) and Up gives (0, -16). Any other key gives (0, 0)
        // and goes on to the checks below.
        const double step = doc_.gridSize;
        const std::pair<double, double> by = e->key() == Qt::Key_Left    ? std::pair{-step, 0.0}
                                             : e->key() == Qt::Key_Right ? std::pair{step, 0.0}
                                             : e->key() == Qt::Key_Up    ? std::pair{0.0, -step}
                                             : e->key() == Qt::Key_Down  ? std::pair{0.0, step}
                                                                         : std::pair{0.0, 0.0};
        if (by.first != 0.0 || by.second != 0.0) {
            doc_.NudgePickedFaces(by.first, by.second);
            // Read after the nudge, so the message shows the new offsets.
            const auto face = doc_.FirstPickedTexture();
            if (face)
                doc_.ShowStatusMessage(QString("Texture offset %1, %2")
                                           .arg(face->xOffset, 0, 'g', 10)
                                           .arg(face->yOffset, 0, 'g', 10)
                                           .toStdString());
            return;
        }
    }
    if (e->key() == Qt::Key_Escape && !doc_.pickedFaces.empty()) {
        doc_.DropFacePick();
        doc_.ShowStatusMessage("Face pick dropped");
        return;
    }
    // Keys without a use here go to QWidget, which leaves them unaccepted so that a parent widget
    // can have them. Esc with no face picked takes this way too.
    if (key == ViewKey::Other) {
        QWidget::keyPressEvent(e);
        return;
    }
    editing_->OnKeyDown(key);
}

} // namespace keldo
