// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "geometry/Vector3.h"
#include "views/EditingView.h"

namespace keldo {

class CKELDODoc;

// The view a target picks in: its type and the world point a pixel of it shows.
class ViewProjection {
public:
    virtual ~ViewProjection() = default;
    virtual int ViewType() const = 0;
    virtual Vector3 ScreenToWorld(const Point& client) const = 0;
    // The line of sight through a pixel of a perspective view (direction of unit length).
    virtual void PixelRay(const Point& client, Vector3& from, Vector3& dir) const = 0;
};

// A view's editing on a level document: the steps and ends go to the document, clicks and
// boxes are turned into world points through the view's projection.
class DocumentTarget final : public EditingTarget {
public:
    DocumentTarget(CKELDODoc& doc, const ViewProjection& view) : doc_(doc), view_(view) {}

    int Mode() const override;
    void SetMode(int mode) override;
    int ModeBeforeCamera() const override;
    void SetModeBeforeCamera(int mode) override;
    bool ShowBrush() const override;
    void SetShowBrush(bool show) override;
    bool AnySelected() const override;
    void MoveStep(double dx, double dy, double dz) override;
    void RotateStep(double a, double b, double c) override;
    void ScaleStep(double a, double b, double c) override;
    void ShearStep(double a, double b, double c) override;
    void ScaleStepBySize(double a, double b, double c) override;
    void ShearStepByDistance(double a, double b, double c) override;
    void EndMove() override;
    void EndRotate() override;
    void EndScale() override;
    void EndShear() override;
    void MoveCurrentEntity(double dx, double dy, double dz) override;
    void EndEntityMove() override;
    void PickEntity(const Point& client) override;
    void BoxSelect(const Rect& client, bool select) override;
    void PickBrush(const Point& client) override;
    void ResetCurrent() override;
    void RotateQuarterTurn(double a, double b, double c) override;
    void DeleteSelected() override;
    void ChangeGridSize(bool up) override;
    void RedrawAllViews() override;
    void RedrawOtherViews() override;
    double DistanceUnder(const Point& client) override;
    void ShowStatusMessage(const std::string& text) override;
    void NoteViewUsed(int viewType, const Vector3& eye, const Vector3& forward) override;

private:
    CKELDODoc& doc_;
    const ViewProjection& view_;
};

} // namespace keldo
