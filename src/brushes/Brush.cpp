// SPDX-License-Identifier: GPL-2.0-or-later
#include "brushes/Brush.h"

#include <algorithm>
#include <cmath>

namespace keldo {

// Keeps a brush's local polygons, its transforms and its links in the chain, and derives the
// world-space copy from them. ComposeWorldMatrix builds worldMatrix from the own transform set,
// placement and moveMatrix; UpdateWorld then refills worldPolys, the bounds and the cached texture
// handle. Nothing marks these as stale, so code that changes polygons, name or transforms has to
// call UpdateWorld before reading them; HitTest2D does so itself. The list walks follow next until
// a null link.
CKeldoBrush::CKeldoBrush() = default;

CKeldoBrush::~CKeldoBrush() = default;

// The id, colour, list links, bsp and world polygons are left alone, so this brush keeps its place
// in the chain and needs UpdateWorld afterwards.
void CKeldoBrush::CopyFrom(const CKeldoBrush& other) {
    if (&other == this)
        return; // SetPolygonCount would reset the very textures about to be copied
    name = other.name;
    flags = other.flags;
    group = other.group;
    entity = other.entity;
    moveMatrix = other.moveMatrix;
    placement = other.placement;
    document = other.document;
    operation = other.operation;
    for (int set = 0; set < 2; ++set) {
        position[set] = other.position[set];
        // Live values start from the committed ones, so a drag in progress on other is not copied.
        livePosition[set] = other.position[set];
        rotation[set] = other.rotation[set];
        liveRotation[set] = other.rotation[set];
        scale[set] = other.scale[set];
        shear[set] = other.shear[set];
    }
    rotationShown.reset();
    // Has to come before the two copies below, since it resets textures and clears facePoints.
    SetPolygonCount(other.polyCount);
    std::copy(other.polys.begin(), other.polys.begin() + other.polyCount, polys.begin());
    facePoints = other.facePoints;
}

bool CKeldoBrush::SameContent(const CKeldoBrush& other) const {
    // Masked out of both sides: flags 5 and 6 both reduce to 4 and count as equal.
    constexpr int kDerivedFlags = BRUSH_VISIBLE | BRUSH_SELECTED;
    if (name != other.name || (flags & ~kDerivedFlags) != (other.flags & ~kDerivedFlags) ||
        group != other.group || entity != other.entity || !(moveMatrix == other.moveMatrix) ||
        !(placement == other.placement) || operation != other.operation || polyCount != other.polyCount)
        return false;
    for (int set = 0; set < 2; ++set)
        if (position[set] != other.position[set] || rotation[set] != other.rotation[set] ||
            scale[set] != other.scale[set] || shear[set] != other.shear[set])
            return false;
    // Only polygons in use are compared; the equal polyCount checked above keeps both ranges the
    // same length.
    return std::equal(polys.begin(), polys.begin() + polyCount, other.polys.begin());
}

// Storage only grows here. Growing replaces all polygons and invalidates pointers into polys;
// otherwise the old vertices stay and just the textures are reset, so going from 12 to 6 keeps 12
// allocated.
void CKeldoBrush::SetPolygonCount(int n) {
    n = std::max(n, 0);
    if (static_cast<size_t>(n) > polys.size())
        polys.assign(static_cast<size_t>(n), CKeldoPoly{});
    polyCount = n;
    for (int i = 0; i < n; ++i)
        polys[i].texture = FaceTexture{};
    facePoints.clear(); // new polygons come from no file
}

// Clearing the faces' own names makes FaceName and UpdateWorld fall back to the brush's name.
void CKeldoBrush::SetName(const std::string& text) {
    name = text;
    for (int i = 0; i < polyCount; ++i)
        polys[i].texture.name = TextureName();
}

TextureName CKeldoBrush::FaceName(int i) const {
    const TextureName own = polys[i].texture.name;
    return own.empty() ? NameHandle() : own;
}

void CKeldoBrush::FreePolygons() {
    polys.clear();
    polys.shrink_to_fit();
    polyCount = 0;
    facePoints.clear();
}

// The order of the steps matters, as these transforms do not commute in general. Position is not
// read, so changing it alone does not move the brush.
void CKeldoBrush::ComposeWorldMatrix() {
    worldMatrix.SetIdentity();
    worldMatrix.Shear(shear[0].x, shear[0].y, shear[0].z);
    worldMatrix.Scale(scale[0].x, scale[0].y, scale[0].z);
    // During a rotate drag the views show the turn its end would commit.
    const Vector3& r = rotationShown ? *rotationShown : liveRotation[0];
    worldMatrix.Rotate(r.x, r.y, r.z);
    worldMatrix.PreMultiply(placement);
    worldMatrix.PreMultiply(moveMatrix);
}

void CKeldoBrush::UpdateWorld() {
    ComposeWorldMatrix();
    if (worldCapacity != polyCount || worldPolys.size() != static_cast<size_t>(polyCount)) {
        worldPolys.assign(static_cast<size_t>(polyCount), CKeldoPoly{});
        worldCapacity = polyCount;
    }
    // Inverted bounds let the first vertex set both ends. A brush without vertices keeps min above
    // max, so no point tests as inside.
    boundsMin = {kBoundsSentinel, kBoundsSentinel, kBoundsSentinel};
    boundsMax = {-kBoundsSentinel, -kBoundsSentinel, -kBoundsSentinel};
    // A transform that mirrors the brush (negative determinant) would turn its faces inside
    // out; reversing the vertex order keeps every face pointing out of the solid.
    const bool mirrored = worldMatrix.Determinant3() < 0.0;
    // The name is a public field that may change without SetName, so the handle is checked against
    // it here.
    if (nameHandle_.str() != name)
        nameHandle_ = TextureName(name);
    const TextureName brushName = nameHandle_;
    for (int i = 0; i < polyCount; ++i) {
        const CKeldoPoly& local = polys[i];
        CKeldoPoly& world = worldPolys[i];
        // Every path that fills polygons keeps the count within capacity; the clamp makes sure
        // a stray count can never read or write past the vertex array.
        const int count = std::clamp(local.vertexCount, 0, kMaxPolyVertices);
        world.vertexCount = count;
        for (int v = 0; v < count; ++v) {
            // Works on a copy, because TransformPoint changes its argument and the local vertex
            // has to stay in model space.
            Vector3 p = local.vertices[v];
            worldMatrix.TransformPoint(p);
            world.vertices[v] = p;
            boundsMin.x = std::min(boundsMin.x, p.x);
            boundsMin.y = std::min(boundsMin.y, p.y);
            boundsMin.z = std::min(boundsMin.z, p.z);
            boundsMax.x = std::max(boundsMax.x, p.x);
            boundsMax.y = std::max(boundsMax.y, p.y);
            boundsMax.z = std::max(boundsMax.z, p.z);
        }
        if (mirrored)
            world.Reverse();
        world.texture = local.texture;
        // Only the world copy gets the name; the local one stays empty and so follows later
        // changes of the brush's name.
        if (world.texture.name.empty())
            world.texture.name = brushName;
    }
}

// Recomputes worldMatrix only; worldPolys and the bounds stay as the last UpdateWorld left them.
Vector3 CKeldoBrush::WorldOrigin() {
    ComposeWorldMatrix();
    Vector3 origin;
    return worldMatrix.TransformPoint(origin);
}

bool CKeldoBrush::HitTest2D(double x, double y, double z) {
    UpdateWorld();
    auto inside = [](double v, double lo, double hi) { return lo <= v && v <= hi; };
    // The views pass the coordinate along their line of sight as zero (+0.0 or -0.0 alike).
    if (x != 0.0 && y != 0.0)
        return inside(x, boundsMin.x, boundsMax.x) && inside(y, boundsMin.y, boundsMax.y);
    // With (3, 0, 8) the zero y skips the test above, and x and z are compared. Points on the edge
    // count as inside.
    if (x != 0.0)
        return inside(x, boundsMin.x, boundsMax.x) && inside(z, boundsMin.z, boundsMax.z);
    return inside(y, boundsMin.y, boundsMax.y) && inside(z, boundsMin.z, boundsMax.z);
}

void CKeldoBrush::Reset(int set) {
    // The arrays hold two sets, so another index would write outside them.
    if (set != OWN_TRANSFORM && set != GROUP_TRANSFORM)
        return;
    rotation[set] = {0, 0, 0};
    scale[set] = {1, 1, 1};
    shear[set] = {0, 0, 0};
    // The position is kept; only an uncommitted drag of it is dropped.
    livePosition[set] = position[set];
    liveRotation[set] = rotation[set];
    if (set == OWN_TRANSFORM)
        rotationShown.reset();
}

// Leaves both group positions alone, unlike Reset, which pulls the live one back; SetGroupPivot
// sets them itself.
void CKeldoBrush::ResetGroupTransform() {
    rotation[GROUP_TRANSFORM] = {0, 0, 0};
    scale[GROUP_TRANSFORM] = {1, 1, 1};
    shear[GROUP_TRANSFORM] = {0, 0, 0};
    liveRotation[GROUP_TRANSFORM] = rotation[GROUP_TRANSFORM];
}

void CKeldoBrush::SetGroupPivot(const Vector3& p) {
    ResetGroupTransform();
    position[GROUP_TRANSFORM] = p;
    livePosition[GROUP_TRANSFORM] = p;
}

CKeldoBrush* CKeldoBrush::NextVisible() {
    for (CKeldoBrush* b = next; b; b = b->next)
        if (b->IsVisible())
            return b;
    return nullptr;
}

// The search includes this brush, so it can start a walk at the head; NextVisibleWorldBrush
// continues it from the one after.
CKeldoBrush* CKeldoBrush::FirstVisibleWorldBrush() {
    for (CKeldoBrush* b = this; b; b = b->next)
        if (b->IsVisible() && !b->IsEntityBrush())
            return b;
    return nullptr;
}

CKeldoBrush* CKeldoBrush::NextVisibleWorldBrush() {
    return next ? next->FirstVisibleWorldBrush() : nullptr;
}

// Looks only from this brush onwards, so start at the head to cover the whole chain.
CKeldoBrush* CKeldoBrush::FindById(int i) {
    for (CKeldoBrush* b = this; b; b = b->next)
        if (b->id == i)
            return b;
    return nullptr;
}

// The brush's own prev and next are kept, so a second call would write to its former neighbours
// again. A caller holding this brush as the head has to move on to next itself.
void CKeldoBrush::Unlink() {
    if (next)
        next->prev = prev;
    if (prev)
        prev->next = next;
}

} // namespace keldo
