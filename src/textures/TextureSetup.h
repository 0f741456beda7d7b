// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "geometry/Matrix4.h"
#include "geometry/Polygon.h"
#include "geometry/Vector3.h"

namespace keldo {

struct CTexture;

// The texture mapping record of one world polygon: the face's texel mapping (the compiler's,
// see TextureMapping.h) put in the form the rasteriser steps through, and the per-frame
// gradients the rasteriser derives from it.
struct TextureSetup {
    const CTexture* texture = nullptr; // null: filled with the polygon's flat colour
    Vector3 origin;                    // the point of the polygon's plane nearest the world origin
    Vector3 sAxis, tAxis;              // world steps of one texel in s and in t, in the plane
    int depth0 = 0, depthS = 0, depthT = 0;
    double uBase = 0, vBase = 0, wBase = 0;
    double uPerX = 0, vPerX = 0, wPerX = 0;
    double uPerY = 0, vPerY = 0, wPerY = 0;
    int sOffset = 0, tOffset = 0; // texel coordinates of origin, 16.16, within one texture repeat
    long long frameStamp = -1;    // the frame the gradients were computed for

    void SetTexture(const CTexture* t) { texture = t; }
    // Sets up the mapping of a polygon of the given plane textured as face says: a point
    // origin + s sAxis + t tAxis of the plane shows the texel (s + sOffset / 65536,
    // t + tOffset / 65536). Call after SetTexture: the offsets are kept within one repeat of it.
    void SetupMapping(const FaceTexture& face, const Plane& plane);
    // Computes the gradients for the camera once per frame stamp.
    void PrepareFrame(const Matrix4& view, double focalX, double focalY, long long frame);
};

} // namespace keldo
