// SPDX-License-Identifier: GPL-2.0-or-later
#include "views/LevelCameras.h"

#include "document/Document.h"
#include "platform/CFormat.h"
#include "views/LeakPathView.h"
#include "views/RenderContext.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace keldo {

namespace {

// The camera's half field of view is about 45 degrees: a box of radius r is in view from
// about 1.5 r away; the near plane needs a little more.
constexpr double kBackOff = 1.6;
// Holds the camera off a tiny box, such as that of a single point entity, whose radius is 0.
constexpr double kLeastDistance = 128.0;

// Half the diagonal, so the sphere it describes holds the box from whichever side it is seen.
double Radius(const LevelBox& box) {
    return 0.5 * Length(box.hi - box.lo);
}

Vector3 Centre(const LevelBox& box) {
    return (box.lo + box.hi) * 0.5;
}

void Include(std::optional<LevelBox>& box, const Vector3& lo, const Vector3& hi) {
    // The first box is taken whole; starting from a zero box instead would pull the world origin
    // into the result.
    if (!box) {
        box = LevelBox{lo, hi};
        return;
    }
    box->lo = {std::min(box->lo.x, lo.x), std::min(box->lo.y, lo.y), std::min(box->lo.z, lo.z)};
    box->hi = {std::max(box->hi.x, hi.x), std::max(box->hi.y, hi.y), std::max(box->hi.z, hi.z)};
}

// Keeps NaN, infinite and inside-out bounds from spoiling a union. Equal corners pass, which lets
// a single point count as a box.
bool FiniteBox(const Vector3& lo, const Vector3& hi) {
    return std::isfinite(lo.x) && std::isfinite(lo.y) && std::isfinite(lo.z) && std::isfinite(hi.x) &&
           std::isfinite(hi.y) && std::isfinite(hi.z) && lo.x <= hi.x && lo.y <= hi.y && lo.z <= hi.z;
}

// The brushes of entity i, or nothing when it has none.
std::optional<LevelBox> EntityBrushBox(CKELDODoc& doc, int i) {
    std::optional<LevelBox> box;
    for (CKeldoBrush* b = doc.brushList; b; b = b->next) {
        // Tested before the update, so that other entities' brushes cost no work.
        if (doc.EntityOf(*b) != i)
            continue;
        b->UpdateWorld();
        if (FiniteBox(b->boundsMin, b->boundsMax))
            Include(box, b->boundsMin, b->boundsMax);
    }
    return box;
}

} // namespace

std::optional<StartView> FindPlayerStart(const CKELDODoc& doc) {
    // The class names are the outer loop, so preference beats position in the list: an
    // info_player_start at index 9 wins over an info_player_deathmatch at index 0.
    for (const char* classname :
         {"info_player_start", "info_player_deathmatch", "info_player_coop", "info_teleport_destination"}) {
        for (size_t i = 0; i < doc.entities.size(); ++i) {
            const CEntity& e = doc.entities[i];
            if (!EqualsNoCase(e.GetClassname(), classname) || e.eStyle != ENTITY_POINT)
                continue;
            double degrees = 0;
            const std::string angle = e.GetValue("angle");
            TextScanner scan(angle);
            // A missing, unreadable or non-finite angle counts as 0, which looks along +x.
            if (!scan.Double(degrees) || !std::isfinite(degrees))
                degrees = 0;
            const double a = degrees * std::numbers::pi / 180.0;
            StartView start;
            // Quake's (x, y) plane is the editor's (x, z).
            start.eye = e.eOrigin + Vector3{0, kPlayerViewHeight, 0};
            // Level, and already of length 1: an angle of 90 gives (0, 0, 1) but for rounding.
            start.direction = {std::cos(a), 0, std::sin(a)};
            start.entity = static_cast<int>(i);
            return start;
        }
    }
    return std::nullopt;
}

std::optional<LevelBox> LevelBounds(CKELDODoc& doc) {
    std::optional<LevelBox> box;
    for (CKeldoBrush* b = doc.brushList; b; b = b->next) {
        b->UpdateWorld();
        if (FiniteBox(b->boundsMin, b->boundsMax))
            Include(box, b->boundsMin, b->boundsMax);
    }
    // A point entity counts by its origin alone, so a level without brushes can still have bounds.
    for (const CEntity& e : doc.entities)
        if (e.eStyle == ENTITY_POINT && FiniteBox(e.eOrigin, e.eOrigin))
            Include(box, e.eOrigin, e.eOrigin);
    return box;
}

void LookAtBox(CRenderContext& camera, const LevelBox& box) {
    // From above one corner, looking down at the centre.
    const Vector3 towards = Vector3{-1, -0.7, -1} * (1.0 / Length(Vector3{-1, -0.7, -1}));
    // A cube of side 256 has a radius of about 222 and is seen from about 355 plus the near depth.
    // Up to a radius of 80 the least distance decides.
    const double distance = std::max(kLeastDistance, Radius(box) * kBackOff) + NEAR_DEPTH;
    // Going against the view direction puts the eye on the +x, +y, +z side of the centre.
    camera.eye = Centre(box) - towards * distance;
    AimCamera(camera, towards);
}

bool PlaceAtPlayerStart(CRenderContext& camera, CKELDODoc& doc) {
    if (const auto start = FindPlayerStart(doc)) {
        camera.eye = start->eye;
        AimCamera(camera, start->direction);
        // The game's angles are whole degrees: a quarter turn gives exactly its angle units,
        // not one a rounding of the cosine away.
        camera.yaw = std::round(camera.yaw * 1e6) / 1e6;
        return true;
    }
    // Reached only without a player start; the camera has not been touched yet, so an empty level
    // leaves it as it was.
    if (const auto box = LevelBounds(doc)) {
        LookAtBox(camera, *box);
        return true;
    }
    return false;
}

std::optional<LevelBox> SelectionBox(CKELDODoc& doc) {
    const int entity = doc.currentEntity;
    const bool haveEntity = entity >= 0 && entity < static_cast<int>(doc.entities.size());
    // The scratch brush does not count as placed, even when it is the current one.
    const bool placedBrush = doc.editingPlacedBrush && doc.currentBrush && doc.currentBrush != &doc.scratchBrush;
    if (haveEntity && (doc.mode == cmd::kModeEntity || !placedBrush)) {
        // An entity without usable brushes falls through: a point entity gets a cube 32 units
        // wide, another kind goes on to the current brush.
        if (auto box = EntityBrushBox(doc, entity))
            return box;
        const CEntity& e = doc.entities[static_cast<size_t>(entity)];
        if (e.eStyle == ENTITY_POINT)
            return LevelBox{e.eOrigin - Vector3{16, 16, 16}, e.eOrigin + Vector3{16, 16, 16}};
    }
    // Also the way for a placed brush outside the entity tool, and here the scratch brush is
    // accepted.
    if (CKeldoBrush* b = doc.currentBrush) {
        b->UpdateWorld();
        if (FiniteBox(b->boundsMin, b->boundsMax))
            return LevelBox{b->boundsMin, b->boundsMax};
    }
    return std::nullopt;
}

void CentreOn(CRenderContext& camera, bool perspective, const LevelBox& box) {
    if (!perspective) {
        // Only the position changes; the zoom is left alone, so a large box may reach beyond the
        // view.
        camera.eye = Centre(box);
        return;
    }
    Vector3 from, forward;
    // The ray through the view's centre pixel is the direction the camera looks, which moving the
    // eye back along it preserves.
    camera.PixelRay(camera.centreX, camera.centreY, from, forward);
    // A zero or non-finite ray would give a useless eye position, so +z stands in for it.
    if (!std::isfinite(Length(forward)) || !(Length(forward) > 0))
        forward = {0, 0, 1};
    const double distance = std::max(kLeastDistance, Radius(box) * kBackOff) + NEAR_DEPTH;
    camera.eye = Centre(box) - forward * distance;
}

} // namespace keldo
