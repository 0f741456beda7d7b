#pragma once

#include "geometry/Matrix4.h"
#include "geometry/Vector3.h"

namespace keldo {

struct CTexture;

// The texture mapping record of one world polygon: texture axes chosen from the base-axis
// table, rotated, scaled and offset by the face's values, and the per-frame gradients the
// rasteriser derives from them.
struct TextureSetup {
    const CTexture* texture = nullptr; // null: filled with the polygon's flat colour
    Vector3 origin;
    Vector3 sAxis, tAxis;
    Vector3 normal;
    double distance = 0.0;
    int depth0 = 0, depthS = 0, depthT = 0;
    double uBase = 0, vBase = 0, wBase = 0;
    double uPerX = 0, vPerX = 0, wPerX = 0;
    double uPerY = 0, vPerY = 0, wPerY = 0;
    int sOffset = 0, tOffset = 0;
    int xOffset16 = 0, yOffset16 = 0;
    int rotation = 0;
    double xScale = 1.0, yScale = 1.0;
    long long frameStamp = -1; // the frame the gradients were computed for

    void SetTexture(const CTexture* t) { texture = t; }
    void SetAlignment(int xOffset, int yOffset, int rotationDegrees, double xScale, double yScale);
    void SetupAxes(const Vector3& p0, const Vector3& p1, const Vector3& p2);
    // Computes the gradients for the camera once per frame stamp.
    void PrepareFrame(const Matrix4& view, double focalX, double focalY, long long frame);
};

} // namespace keldo
