// SPDX-License-Identifier: GPL-2.0-or-later
#include "brushes/PrimitiveDialogs.h"

namespace keldo {

namespace {

// OK: `read` takes the fields and the dialog's choice into a copy of the values, which is
// stored only when every field was accepted.
template <class Values, class Read> std::optional<FieldError> Store(Values& values, Read read) {
    // Starting from the current values keeps any member that read does not set.
    Values v = values;
    FieldReader reader;
    read(reader, v);
    // read runs through all its calls even after a refusal; the copy may then be partly filled,
    // and returning here discards it.
    if (!reader.ok())
        return reader.error();
    values = v;
    return std::nullopt;
}

} // namespace

// ---- Create Box

CBoxDialog::CBoxDialog(BoxValues& values) : values_(values) {
    // The dialog keeps a reference to values, so that object must outlive it.
    Show();
}

void CBoxDialog::Show() {
    // The order must follow the Field enum, because Accept picks each text by its enum index; a
    // swap here would store one box's number in another member.
    texts = {FieldText(values_.topX),    FieldText(values_.topZ),   FieldText(values_.bottomX),
             FieldText(values_.bottomZ), FieldText(values_.height), FieldText(values_.wallThickness)};
    hollow = values_.hollow;
}

PrimitivePicture CBoxDialog::Picture() const {
    return hollow ? PrimitivePicture::HollowBox : PrimitivePicture::SolidBox;
}

void CBoxDialog::Defaults() {
    // This changes the referenced values directly, without going through Store or waiting for
    // Accept.
    values_.SetDefaults();
    Show();
}

std::optional<FieldError> CBoxDialog::Accept() {
    // Store calls the lambda before it returns, so capturing this does not outlast the call.
    return Store(values_, [this](FieldReader& read, BoxValues& v) {
        read.Real(TopX, texts[TopX], v.topX);
        read.Real(TopZ, texts[TopZ], v.topZ);
        read.Real(BottomX, texts[BottomX], v.bottomX);
        read.Real(BottomZ, texts[BottomZ], v.bottomZ);
        read.Real(Height, texts[Height], v.height);
        // The thickness is read for a solid box too, so text that is no number here refuses OK
        // whichever button is chosen.
        read.Real(WallThickness, texts[WallThickness], v.wallThickness);
        v.hollow = hollow;
    });
}

// ---- Create Spheroid

CSpheroidDialog::CSpheroidDialog(SpheroidValues& values) : values_(values) {
    Show();
}

void CSpheroidDialog::Show() {
    // Same order as the Field enum; the two band counts use the int overload of FieldText, so they
    // show without a fraction.
    texts = {FieldText(values_.xSize),           FieldText(values_.ySize),
             FieldText(values_.zSize),           FieldText(values_.verticalBands),
             FieldText(values_.horizontalBands), FieldText(values_.wallThickness)};
    hollow = values_.hollow;
}

PrimitivePicture CSpheroidDialog::Picture() const {
    // Any nonzero hollow selects the hollow picture.
    return hollow ? PrimitivePicture::HollowSpheroid : PrimitivePicture::SolidSpheroid;
}

void CSpheroidDialog::Defaults() {
    values_.SetDefaults();
    Show();
}

std::optional<FieldError> CSpheroidDialog::Accept() {
    return Store(values_, [this](FieldReader& read, SpheroidValues& v) {
        read.Real(XSize, texts[XSize], v.xSize);
        read.Real(YSize, texts[YSize], v.ySize);
        read.Real(ZSize, texts[ZSize], v.zSize);
        // Integer refuses "12.5" instead of rounding it, and accepts 3 and 100 themselves.
        read.Integer(VerticalBands, texts[VerticalBands], v.verticalBands, kVerticalBandsRange);
        read.Integer(HorizontalBands, texts[HorizontalBands], v.horizontalBands, kHorizontalBandsRange);
        read.Real(WallThickness, texts[WallThickness], v.wallThickness);
        v.hollow = hollow;
    });
}

// ---- Create Cylinder

CCylinderDialog::CCylinderDialog(CylinderValues& values) : values_(values) {
    Show();
}

void CCylinderDialog::Show() {
    // Eleven texts in Field order; stripes is a double, so a stored fraction is shown as well.
    texts = {
        FieldText(values_.topXSize),      FieldText(values_.topZSize),      FieldText(values_.topXOffset),
        FieldText(values_.topZOffset),    FieldText(values_.bottomXSize),   FieldText(values_.bottomZSize),
        FieldText(values_.bottomXOffset), FieldText(values_.bottomZOffset), FieldText(values_.height),
        FieldText(values_.stripes),       FieldText(values_.wallThickness)};
    type = values_.type;
}

void CCylinderDialog::Defaults() {
    values_.SetDefaults();
    Show();
}

std::optional<FieldError> CCylinderDialog::Accept() {
    return Store(values_, [this](FieldReader& read, CylinderValues& v) {
        read.Real(TopXSize, texts[TopXSize], v.topXSize);
        read.Real(TopZSize, texts[TopZSize], v.topZSize);
        read.Real(TopXOffset, texts[TopXOffset], v.topXOffset);
        read.Real(TopZOffset, texts[TopZOffset], v.topZOffset);
        read.Real(BottomXSize, texts[BottomXSize], v.bottomXSize);
        read.Real(BottomZSize, texts[BottomZSize], v.bottomZSize);
        read.Real(BottomXOffset, texts[BottomXOffset], v.bottomXOffset);
        read.Real(BottomZOffset, texts[BottomZOffset], v.bottomZOffset);
        read.Real(Height, texts[Height], v.height);
        // Read as a real number, so 8.5 is accepted and stored; GenerateCylinder later truncates
        // it to 8 sides.
        read.Real(Stripes, texts[Stripes], v.stripes, kCylinderStripesRange);
        // The range applies to every type, so a thickness of 0.5 refuses even a solid cylinder,
        // for which GenerateCylinder ignores the wall.
        read.Real(WallThickness, texts[WallThickness], v.wallThickness, kCylinderWallRange);
        // Stored as chosen, so Ring stays distinct from Hollow here although GenerateCylinder
        // builds the same brush for both.
        v.type = type;
    });
}

// ---- Create Staircase

CStaircaseDialog::CStaircaseDialog(StaircaseValues& values) : values_(values) {
    // The boxes are filled only here, in Field order, as this dialog has no Defaults that would
    // need to show them again.
    texts = {FieldText(values.height), FieldText(values.width), FieldText(values.length),
             FieldText(values.stairs)};
    ramp = values.ramp;
}

std::optional<FieldError> CStaircaseDialog::Accept() {
    return Store(values_, [this](FieldReader& read, StaircaseValues& v) {
        read.Real(Height, texts[Height], v.height);
        read.Real(Width, texts[Width], v.width);
        read.Real(Length, texts[Length], v.length);
        // The only staircase field with limits: 0.5 is refused, while a fraction inside the range
        // is stored as typed. The other three need only be numbers, so zero and negative sizes
        // pass.
        read.Real(Stairs, texts[Stairs], v.stairs, kStairsRange);
        v.ramp = ramp;
    });
}

} // namespace keldo
