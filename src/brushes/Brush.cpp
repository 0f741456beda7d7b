#include "brushes/Brush.h"

#include <algorithm>
#include <cmath>

namespace keldo {

CKeldoBrush::CKeldoBrush() = default;

CKeldoBrush::~CKeldoBrush() = default;

void CKeldoBrush::CopyFrom(const CKeldoBrush& other) {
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
        livePosition[set] = other.position[set];
        rotation[set] = other.rotation[set];
        liveRotation[set] = other.rotation[set];
        scale[set] = other.scale[set];
        shear[set] = other.shear[set];
    }
    SetPolygonCount(other.polyCount);
    std::copy(other.polys.begin(), other.polys.begin() + other.polyCount, polys.begin());
}

void CKeldoBrush::SetPolygonCount(int n) {
    n = std::max(n, 0);
    if (static_cast<size_t>(n) > polys.size())
        polys.assign(static_cast<size_t>(n), CKeldoPoly{});
    polyCount = n;
    for (int i = 0; i < n; ++i)
        polys[i].texture = FaceTexture{};
}

void CKeldoBrush::FreePolygons() {
    polys.clear();
    polys.shrink_to_fit();
    polyCount = 0;
}

void CKeldoBrush::ComposeWorldMatrix() {
    worldMatrix.SetIdentity();
    worldMatrix.Shear(shear[0].x, shear[0].y, shear[0].z);
    worldMatrix.Scale(scale[0].x, scale[0].y, scale[0].z);
    worldMatrix.Rotate(liveRotation[0].x, liveRotation[0].y, liveRotation[0].z);
    worldMatrix.PreMultiply(placement);
    worldMatrix.PreMultiply(moveMatrix);
}

void CKeldoBrush::UpdateWorld() {
    ComposeWorldMatrix();
    if (worldCapacity != polyCount || worldPolys.size() != static_cast<size_t>(polyCount)) {
        worldPolys.assign(static_cast<size_t>(polyCount), CKeldoPoly{});
        worldCapacity = polyCount;
    }
    boundsMin = {kBoundsSentinel, kBoundsSentinel, kBoundsSentinel};
    boundsMax = {-kBoundsSentinel, -kBoundsSentinel, -kBoundsSentinel};
    // A transform that mirrors the brush (negative determinant) would turn its faces inside
    // out; reversing the vertex order keeps every face pointing out of the solid.
    const bool mirrored = worldMatrix.Determinant3() < 0.0;
    for (int i = 0; i < polyCount; ++i) {
        const CKeldoPoly& local = polys[i];
        CKeldoPoly& world = worldPolys[i];
        world.vertexCount = local.vertexCount;
        for (int v = 0; v < local.vertexCount; ++v) {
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
    }
}

Vector3 CKeldoBrush::WorldOrigin() {
    ComposeWorldMatrix();
    Vector3 origin;
    return worldMatrix.TransformPoint(origin);
}

CKeldoBrush* CKeldoBrush::NextVisible() {
    for (CKeldoBrush* b = next; b; b = b->next)
        if (b->IsVisible())
            return b;
    return nullptr;
}

CKeldoBrush* CKeldoBrush::FirstVisibleWorldBrush() {
    for (CKeldoBrush* b = this; b; b = b->next)
        if (b->IsVisible() && !b->IsEntityBrush())
            return b;
    return nullptr;
}

CKeldoBrush* CKeldoBrush::FindById(int i) {
    for (CKeldoBrush* b = this; b; b = b->next)
        if (b->id == i)
            return b;
    return nullptr;
}

void CKeldoBrush::Unlink() {
    if (next)
        next->prev = prev;
    if (prev)
        prev->next = next;
}

} // namespace keldo
