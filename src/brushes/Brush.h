// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "csg/BspTree.h"
#include "geometry/Matrix4.h"
#include "geometry/Polygon.h"
#include "platform/Colour.h"

#include <optional>
#include <string>
#include <vector>

namespace keldo {

class CKELDODoc;
class DeviceContext;
class CRenderContext;
class TextArchive;

// The two transform sets of a brush: its own, saved with it, and the one used while a group
// is rotated, scaled or sheared about its centre.
inline constexpr int OWN_TRANSFORM = 0;
inline constexpr int GROUP_TRANSFORM = 1;

// Bits of CKeldoBrush::flags.
inline constexpr int BRUSH_VISIBLE = 1;
inline constexpr int BRUSH_SELECTED = 2;
inline constexpr int BRUSH_ENTITY = 4;

inline constexpr int BRUSH_ADD = 0;
inline constexpr int BRUSH_SUBTRACT = 1;

inline constexpr double kBoundsSentinel = 5555555.0;

// A solid made of planar polygons in its own model space, placed in the world by a transform.
// Brushes of a level are chained through prev/next in CSG (and file) order.
class CKeldoBrush {
public:
    CKeldoBrush();
    ~CKeldoBrush();
    CKeldoBrush(const CKeldoBrush&) = delete;
    CKeldoBrush& operator=(const CKeldoBrush&) = delete;

    Matrix4 moveMatrix;
    Matrix4 placement;
    std::string name = "tech05_1";
    int group = -1;
    Colour colour = kWhite;
    CKELDODoc* document = nullptr;
    int flags = BRUSH_VISIBLE;
    int entity = -1;
    int id = -1;
    CConstructiveBsp bsp;
    int polyCount = 0;
    std::vector<CKeldoPoly> polys; // local polygons; size() is the allocation, polyCount the count in use
    std::vector<CKeldoPoly> worldPolys; // world copies, rebuilt by UpdateWorld
    // For an imported brush, the points of each polygon's face as the file gave them (the
    // export writes them back while the plane is unchanged); empty for every other brush.
    std::vector<PlanePoints> facePoints;
    int worldCapacity = 0;
    int operation = BRUSH_ADD;
    Vector3 boundsMin{kBoundsSentinel, kBoundsSentinel, kBoundsSentinel};
    Vector3 boundsMax{-kBoundsSentinel, -kBoundsSentinel, -kBoundsSentinel};
    CKeldoBrush* prev = nullptr;
    CKeldoBrush* next = nullptr;
    Vector3 position[2];
    Vector3 livePosition[2];
    Vector3 rotation[2]; // (yaw about Y, pitch about X, roll about Z) in angle units
    Vector3 liveRotation[2];
    Vector3 scale[2] = {{1, 1, 1}, {1, 1, 1}};
    Vector3 shear[2];
    Matrix4 worldMatrix;
    // While a rotate drag of the own set goes on: the rotation its end would commit, which the
    // world matrix shows instead of the live one. Never saved.
    std::optional<Vector3> rotationShown;

    // Storage.
    void CopyFrom(const CKeldoBrush& other);
    // Whether the two hold the same brush: everything CopyFrom copies but the visible and
    // selected flags, which the level derives from its groups and its selection.
    bool SameContent(const CKeldoBrush& other) const;
    void SetPolygonCount(int n);
    void FreePolygons();

    // Geometry.
    void ComposeWorldMatrix();
    void UpdateWorld();
    Vector3 WorldOrigin();
    bool HitTest2D(double x, double y, double z);
    // Fills bsp with the world polygons (the brush's own tree).
    void BuildBsp();

    // Transform sets.
    void Reset(int set);
    void ResetGroupTransform();
    void SetGroupPivot(const Vector3& p);

    // Interactive transforms (one step per mouse move, one end when the button is released).
    void MoveDrag(double dx, double dy, double dz);
    void MoveEnd(double step);
    void RotateDrag(double a, double b, double c, int set);
    void RotateEnd(double step, int set);
    void ScaleDrag(double a, double b, double c, int set);
    void ScaleEnd(int set);
    void ShearDrag(double a, double b, double c, int set);
    void ShearEnd(int set);
    // What the ends would commit now (snapped, Shift applied), so a drag shows it as it goes:
    // the move through moveMatrix, the own rotation through rotationShown, a group rotation
    // through moveMatrix. The next end commits exactly what was shown.
    Vector3 MoveEndDelta(double step) const;
    Vector3 RotateEndValue(double step, int set) const;
    void ShowMoveEnd(double step);
    void ShowRotateEnd(double step, int set);

    // Drawing: outlines of the world polygons in the view (selected brushes cyan, 2 pixels),
    // with a pen of the given width, dashed when asked.
    void Draw(CRenderContext& view, Colour penColour, Colour polygonColour, int penWidth = 1, bool dashed = false);
    void Draw(CRenderContext& view) { Draw(view, colour, colour); }
    // A whole-brush texture pick: the name, and with it the texture of every face.
    void SetName(const std::string& text);
    // The texture of the brush's own polygon i: its own name, or the brush's when it has none.
    TextureName FaceName(int i) const;
    // The brush's name as a texture name (kept from the last UpdateWorld while it still holds).
    TextureName NameHandle() const { return nameHandle_.str() == name ? nameHandle_ : TextureName(name); }
    bool HasFacePoints() const {
        return facePoints.size() == static_cast<size_t>(polyCount) && polyCount > 0;
    }

    // List walks, each starting at this brush.
    CKeldoBrush* NextVisible();
    // The brushes of the world's solid: visible ones that belong to no entity. An entity's
    // brushes are a model of their own, which neither fills nor carves the world.
    CKeldoBrush* FirstVisibleWorldBrush();
    CKeldoBrush* NextVisibleWorldBrush();
    CKeldoBrush* FindById(int i);
    void Unlink();

    // The brush text record, from "CKeldoBrush" to "End CKeldoBrush".
    void Write(TextArchive& ar) const;
    void Read(TextArchive& ar);

    bool IsVisible() const { return (flags & BRUSH_VISIBLE) != 0; }
    bool IsSelected() const { return (flags & BRUSH_SELECTED) != 0; }
    bool IsEntityBrush() const { return (flags & BRUSH_ENTITY) != 0; }
    // Water brushes have a texture name starting with '*'.
    bool IsWater() const { return !name.empty() && name[0] == '*'; }

private:
    TextureName nameHandle_; // name's handle as UpdateWorld last made it
};

} // namespace keldo
