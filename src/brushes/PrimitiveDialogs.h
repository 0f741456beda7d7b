// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "brushes/FieldExchange.h"
#include "brushes/PrimitiveValues.h"

#include <array>
#include <optional>
#include <string>

namespace keldo {

// The behaviour of the four primitive dialogs, apart from any window: the texts of the edit
// boxes, the radio buttons or check box, "Defaults", the picture to show, and OK reading the
// texts back. Each works on the document's value object, which OK updates only when every field
// is accepted; Cancel is simply not calling Accept.

// The ranges the dialogs hold their fields to.
inline constexpr IntegerRange kVerticalBandsRange{3, 100};
inline constexpr IntegerRange kHorizontalBandsRange{2, 100};
inline constexpr RealRange kCylinderStripesRange{3, 31};
inline constexpr RealRange kCylinderWallRange{1, 10000};
// Below one stair there is no flight to build; above this the flight would need more polygons
// than a brush holds. Refused here so the user is told, rather than the brush staying as it was.
inline constexpr RealRange kStairsRange{1, (kMaxBrushPolygons - 2) / 4};

// The pictures beside the fields.
enum class PrimitivePicture { SolidBox, HollowBox, SolidSpheroid, HollowSpheroid, Cylinder };

class CBoxDialog {
public:
    enum Field { TopX, TopZ, BottomX, BottomZ, Height, WallThickness, FieldCount };

    // Shows the stored values.
    explicit CBoxDialog(BoxValues& values);

    std::array<std::string, FieldCount> texts; // the edit boxes
    bool hollow = false;                       // the Solid / Hollow radio buttons

    PrimitivePicture Picture() const;
    // Every value back to its default, shown at once.
    void Defaults();
    // OK: nothing when the values were stored, else the first refused field.
    std::optional<FieldError> Accept();

private:
    void Show();
    BoxValues& values_;
};

class CSpheroidDialog {
public:
    enum Field { XSize, YSize, ZSize, VerticalBands, HorizontalBands, WallThickness, FieldCount };

    explicit CSpheroidDialog(SpheroidValues& values);

    std::array<std::string, FieldCount> texts;
    int hollow = 0; // 0 Solid, 1 Hollow

    PrimitivePicture Picture() const;
    void Defaults();
    std::optional<FieldError> Accept();

private:
    void Show();
    SpheroidValues& values_;
};

class CCylinderDialog {
public:
    enum Field {
        TopXSize,
        TopZSize,
        TopXOffset,
        TopZOffset,
        BottomXSize,
        BottomZSize,
        BottomXOffset,
        BottomZOffset,
        Height,
        Stripes,
        WallThickness,
        FieldCount
    };

    explicit CCylinderDialog(CylinderValues& values);

    std::array<std::string, FieldCount> texts;
    int type = 0; // 0 Solid, 1 Hollow, 2 Ring

    PrimitivePicture Picture() const { return PrimitivePicture::Cylinder; }
    void Defaults();
    std::optional<FieldError> Accept();

private:
    void Show();
    CylinderValues& values_;
};

// No "Defaults" button and no picture.
class CStaircaseDialog {
public:
    enum Field { Height, Width, Length, Stairs, FieldCount };

    explicit CStaircaseDialog(StaircaseValues& values);

    std::array<std::string, FieldCount> texts;
    bool ramp = false; // the "Make Ramp" check box

    std::optional<FieldError> Accept();

private:
    StaircaseValues& values_;
};

} // namespace keldo
