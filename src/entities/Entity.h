// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "geometry/Vector3.h"
#include "platform/Colour.h"

#include <string>
#include <string_view>
#include <vector>

namespace keldo {

class TextArchive;

// Bits of CEntity::eFlags.
inline constexpr int ENTITY_SELECTED = 1;
inline constexpr int ENTITY_VISIBLE = 2;

// eStyle values.
inline constexpr int ENTITY_POINT = 0;     // has an "origin" key: drawn as a cross, picked and moved
inline constexpr int ENTITY_NO_ORIGIN = 1; // shaped by its brushes

// A Quake game object: ordered key/value pairs plus what the editor needs to show, pick and move it.
// Origins are in editor axes (y up); only the .map exchange converts to Quake's z up.
class CEntity {
public:
    int eStyle = ENTITY_POINT;
    int eFlags = ENTITY_VISIBLE;
    int eGroup = -1;
    Colour colour = kWhite;
    Vector3 eOrigin;
    Vector3 dragOrigin; // differs from eOrigin only during a drag
    std::vector<std::string> keys;
    std::vector<std::string> values; // values[i] belongs to keys[i]
    // The "origin" value exactly as an imported .map file wrote it (Quake axes); the export
    // writes it back while the entity stays where that text puts it.
    std::string mapOrigin;

    // Copies style, flags, group and origins and appends the other's pairs after these ones;
    // the colour is not copied.
    void CopyFrom(const CEntity& other);
    void AddPair(std::string key, std::string value);
    int PairCount() const { return static_cast<int>(keys.size()); }
    void RemovePair(int i);

    // The first key equal to name ignoring case.
    std::string GetValue(std::string_view name) const;
    std::string GetClassname() const { return GetValue("classname"); }
    // Changes the value of the first matching key; adds nothing when no key matches.
    void SetValue(std::string_view name, const std::string& text);

    // Origin from the "origin" key in editor axes; no key makes a non-point entity.
    void ReadOrigin();
    // The same from a .map file, whose origin is in Quake axes; rewrites the key in editor axes.
    void ImportOrigin();

    // Distance in the view's plane from p, 100000 for entities without an origin. The first
    // form tells the view by the zero coordinates of p, the second is told the view type.
    double PlaneDistance(const Vector3& p) const;
    double PlaneDistance(const Vector3& p, int viewType) const;
    // Whether the origin lies in the drag box a..b (a <= b on the view's axes), bounds inclusive.
    bool InBox(const Vector3& a, const Vector3& b) const;
    bool InBox(const Vector3& a, const Vector3& b, int viewType) const;

    // One drag step (deltas subtracted on the enabled axes, then truncated to whole units).
    void MoveDrag(double dx, double dy, double dz);
    // Snaps to step, applies the Shift rule (only the dominant axis moves) and rewrites "origin".
    void MoveEnd(double step);

    // Appends the pairs in .map form: "{" and one line per pair, the origin in Quake axes;
    // the closing brace is the export's.
    void WriteMapPairs(std::string& out) const;
    // The origin's .map text: mapOrigin while it still gives eOrigin, else eOrigin in whole units.
    std::string MapOriginText() const;

    // The entity record, from "CEntity" to "End CEntity".
    void Write(TextArchive& ar) const;
    void Read(TextArchive& ar);

    bool IsSelected() const { return (eFlags & ENTITY_SELECTED) != 0; }
    bool IsVisible() const { return (eFlags & ENTITY_VISIBLE) != 0; }
    bool operator==(const CEntity&) const = default;
};

// An "origin" value in the other frame: the editor keeps origins with y up, the map, the
// entity editor and every Quake reference with z up, so the second and third numbers trade
// places (both ways). A value that is not three numbers stays as it is.
std::string SwapOriginAxes(const std::string& value);
bool IsOriginKey(std::string_view key);

// The colour an entity marker is drawn in: cyan when selected, red for the current entity,
// otherwise the entity's own (group) colour.
Colour EntityDrawColour(const CEntity& entity, bool isCurrent);

} // namespace keldo
