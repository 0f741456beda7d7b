#pragma once

#include "views/DocumentTarget.h"
#include "views/EditingView.h"
#include "views/ViewState.h"

#include <QWidget>
#include <memory>

namespace keldo {

class CKELDODoc;
class QtInputState;

// One editing view of a level in its child frame: its own view type, zoom, axis bits, camera
// and frame image, drawn through the level's drawing entry points, with the mouse and keys
// handed to its editing logic.
// The camera tool's moves on a view's render context.
struct RenderCamera final : CameraControl {
    explicit RenderCamera(CRenderContext& r) : renderer(r) {}
    CRenderContext& renderer;
    void TurnCamera(double a, double b, double c) override { renderer.TurnCamera(a, b, c); }
    void MoveCamera(double a, double b, double c) override { renderer.MoveCamera(a, b, c); }
    void PanCamera(double a, double b, double c) override { renderer.PanCamera(a, b, c); }
};

class CKELDOView : public QWidget, public ViewWindow, public ViewProjection {
    Q_OBJECT
public:
    explicit CKELDOView(CKELDODoc& doc, QWidget* parent = nullptr);
    ~CKELDOView() override;

    // ViewProjection: through the render context as the view was last drawn.
    int ViewType() const override { return state_.viewType; }
    Vector3 ScreenToWorld(const Point& client) const override {
        return state_.renderer.ScreenToWorld(client.x, client.y);
    }

    CKELDODoc& document() { return doc_; }
    ViewState& state() { return state_; }
    CEditingView& editing() { return *editing_; }
    const CEditingView& editing() const { return *editing_; }
    int viewType() const { return state_.viewType; }
    // The view type command: the type, an immediate redraw and the title.
    void SetViewType(int type) { editing_->OnCommand(type); }

    // The framework's initial update: the frame title from the view type.
    void OnInitialUpdate();
    void OnActivateView();
    // The drag box frame shown now (null when none).
    QRect dragFrame() const { return dragFrame_; }

    // ViewWindow.
    void RedrawNow() override;
    void SetFrameTitle(const std::string& title) override;
    void DrawDragFrame(const Rect& current, const Rect* previous, int edge) override;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;

private:
    CKELDODoc& doc_;
    ViewState state_;
    RenderCamera camera_;
    DocumentTarget target_;
    std::unique_ptr<QtInputState> input_;
    std::unique_ptr<CEditingView> editing_;
    QRect dragFrame_;
};

} // namespace keldo
