// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "views/DocumentTarget.h"
#include "views/EditingView.h"
#include "views/RenderCamera.h"
#include "views/ViewState.h"

#include <QList>
#include <QWidget>
#include <functional>
#include <memory>

namespace keldo {

class CKELDODoc;
class QtInputState;

// One editing view of a level in its child frame: its own view type, zoom, axis bits, camera
// and frame image, drawn through the level's drawing entry points, with the mouse and keys
// handed to its editing logic.
class CKELDOView : public QWidget, public ViewWindow, public ViewProjection, public LevelCameras {
    Q_OBJECT
public:
    explicit CKELDOView(CKELDODoc& doc, QWidget* parent = nullptr);
    ~CKELDOView() override;

    // ViewProjection: through the render context as the view was last drawn.
    int ViewType() const override { return state_.viewType; }
    Vector3 ScreenToWorld(const Point& client) const override {
        return state_.renderer.ScreenToWorld(client.x, client.y);
    }
    void PixelRay(const Point& client, Vector3& from, Vector3& dir) const override {
        state_.renderer.PixelRay(client.x, client.y, from, dir);
    }
    // Whether a redraw request naming sender comes from this view's own drag.
    bool IsRedrawSender(const void* sender) const {
        return sender && sender == static_cast<const ViewProjection*>(this);
    }

    // The views of the level this view belongs to, which the shell knows: their cameras are
    // drawn in this view's plans and can be dragged there.
    void SetLevelViews(std::function<QList<CKELDOView*>()> views) { levelViews_ = std::move(views); }
    // LevelCameras: the cameras of the level's perspective views.
    std::vector<CameraMarker> Cameras() const override;
    void MoveCamera(int index, const Vector3& delta) override;

    CKELDODoc& document() { return doc_; }
    ViewState& state() { return state_; }
    CEditingView& editing() { return *editing_; }
    const CEditingView& editing() const { return *editing_; }
    int viewType() const { return state_.viewType; }
    // The view type command: the type, an immediate redraw and the title.
    void SetViewType(int type) { editing_->OnCommand(type); }

    // The name of the level the view shows, which follows the view type in the frame title
    // ("-Top View- LEVEL.kld"), so windows of two levels are told apart.
    void SetLevelName(const QString& name);
    // The framework's initial update: the frame title from the view type.
    void OnInitialUpdate();
    void OnActivateView();
    // The drag box frame shown now (null when none).
    QRect dragFrame() const { return dragFrame_; }

    // What the status bar shows for this view: the point under the cursor (or the camera's
    // place), and the geometry of what is edited (during a drag, what the drag changes).
    QString CursorStatus(const QPoint& client) const;
    QString GeometryStatus() const;
    bool Dragging() const;

    // ViewWindow.
    void RedrawNow() override;
    void SetFrameTitle(const std::string& title) override;
    void DrawDragFrame(const Rect& current, const Rect* previous, int edge) override;

signals:
    // The status bar texts changed: the cursor's, and the geometry's while a drag goes on.
    void cursorStatusChanged(const QString& text);
    void geometryStatusChanged(const QString& text);
    // A double click on a picked face: the Face Alignment dialog is wanted.
    void faceAlignmentRequested();

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void wheelEvent(QWheelEvent*) override;

private:
    CKELDODoc& doc_;
    ViewState state_;
    RenderCamera camera_;
    DocumentTarget target_;
    std::unique_ptr<QtInputState> input_;
    std::unique_ptr<CEditingView> editing_;
    QRect dragFrame_;
    QString levelName_;
    std::function<QList<CKELDOView*>()> levelViews_;
    // The perspective views of the level, in the order Cameras() answers them.
    QList<CKELDOView*> CameraViews() const;
    // Ctrl+click: the face under the cursor picked (or added with Shift), said in the status bar.
    void PickFaceAt(const Point& client, bool add);
    bool pickPress_ = false; // the left button went down to pick a face
};

} // namespace keldo
