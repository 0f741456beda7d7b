#pragma once

#include "views/DocumentTarget.h"
#include "views/EditingView.h"

#include <QWidget>
#include <functional>
#include <memory>

namespace keldo {

class CKELDODoc;
class QtInputState;

// The camera of a view until it draws through its render context: position and angles moved
// as the camera tool asks.
struct ViewCamera final : CameraControl {
    double eyeX = 0, eyeY = 0, eyeZ = -500;
    double yaw = 0, pitch = 0, roll = 0;
    void TurnCamera(double a, double b, double c) override;
    void MoveCamera(double a, double b, double c) override;
    void PanCamera(double a, double b, double c) override;
};

// One editing view of a level in its child frame: the view type, zoom, axis bits and camera
// of this view, with the mouse and keys handed to its editing logic.
class CKELDOView : public QWidget, public ViewWindow, public ViewProjection {
    Q_OBJECT
public:
    explicit CKELDOView(CKELDODoc& doc, QWidget* parent = nullptr);
    ~CKELDOView() override;

    CKELDODoc& document() { return doc_; }
    // ViewProjection: the plan views map pixels to world points around the camera position.
    int ViewType() const override { return editing_->viewType; }
    Vector3 ScreenToWorld(const Point& client) const override;

    CEditingView& editing() { return *editing_; }
    const CEditingView& editing() const { return *editing_; }
    ViewCamera& camera() { return camera_; }
    int viewType() const { return editing_->viewType; }
    void SetViewType(int type);

    // The framework's initial update: the frame title from the view type.
    void OnInitialUpdate();
    void OnActivateView();
    // The drag box frame shown now (empty when none).
    QRect dragFrame() const { return dragFrame_; }

    // What the view draws in its type, given the painter (set by whoever owns the drawing).
    using Painter = std::function<void(CKELDOView&, class QPainter&)>;
    void SetPainter(Painter painter) { painter_ = std::move(painter); }

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;

public:
    // ViewWindow.
    void RedrawNow() override;
    void SetFrameTitle(const std::string& title) override;
    void DrawDragFrame(const Rect& current, const Rect* previous, int edge) override;

private:
    CKELDODoc& doc_;
    DocumentTarget target_;
    std::unique_ptr<QtInputState> input_;
    ViewCamera camera_;
    std::unique_ptr<CEditingView> editing_;
    QRect dragFrame_;
    Painter painter_;
};

} // namespace keldo
