// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/Files.h"
#include "textures/Texture.h"
#include "textures/Wad2Writer.h"

#include "ToolLevels.h"
#include "ToolRun.h"
#include "support/TestSupport.h"

#include <QImage>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>

namespace keldo {
namespace {

using test::Quoted;
using test::Tool;
using test::ToolRun;

// A picture keldo-tool wrote, decoded; a null image when it is no PNG.
QImage Picture(const std::string& path) {
    QImage image;
    image.load(QString::fromStdString(path), "PNG");
    return image.isNull() ? image : image.convertToFormat(QImage::Format_RGB32);
}

// A colour as ColoursIn reports it: red, green and blue, no alpha.
QRgb Rgb(Colour c) {
    return qRgb(RedOf(c), GreenOf(c), BlueOf(c)) & 0xFFFFFF;
}

std::set<QRgb> ColoursIn(const QImage& image, const QRect& area) {
    std::set<QRgb> colours;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            colours.insert(image.pixel(x, y) & 0xFFFFFF);
    return colours;
}

TEST(SampleData, PaletteAndWadOfPowerOfTwoTextures) {
    test::TempDir dir;
    const std::string folder = dir.File("data");
    ASSERT_EQ(Tool("make-sample-data " + Quoted(folder)).status, 0);
    CTextureSet set(folder + "/PALETTE.LMP", folder + "/MYWAD.WAD");
    EXPECT_TRUE(set.paletteLoaded);
    ASSERT_NE(set.FindTexture("tech05_1"), nullptr);
    const CTexture* sky = set.FindTexture("SKY4");
    ASSERT_NE(sky, nullptr);
    EXPECT_EQ(sky->width, 256);
    EXPECT_EQ(sky->height, 128);
    bool water = false;
    for (const CTexture& t : set.textures) {
        water = water || t.name[0] == '*';
        EXPECT_EQ(t.width & (t.width - 1), 0) << t.name;
        EXPECT_EQ(t.height & (t.height - 1), 0) << t.name;
    }
    EXPECT_TRUE(water);

    const ToolRun list = Tool("wad-list " + Quoted(folder + "/MYWAD.WAD"));
    EXPECT_EQ(list.status, 0);
    EXPECT_NE(list.out.find("tech05_1            64    64\n"), std::string::npos) << list.out;
    EXPECT_NE(list.out.find("sky4               256   128\n"), std::string::npos) << list.out;

    EXPECT_EQ(Tool("wad-list " + Quoted(folder + "/PALETTE.LMP")).status, 1);
    EXPECT_EQ(Tool("wad-list " + Quoted(folder + "/none.wad")).status, 1);
    EXPECT_EQ(Tool("wad-list").status, 2);
}

TEST(Render, EveryViewTypeOfTheSampleLevel) {
    test::TempDir dir;
    const std::string folder = dir.File("data");
    ASSERT_EQ(Tool("make-sample-data " + Quoted(folder)).status, 0);
    const std::string level = Quoted(folder + "/LEVEL.kld");
    for (const char* view : {"top", "side", "front", "wireframe", "solid", "texture"}) {
        const std::string png = dir.File(std::string(view) + ".png");
        ASSERT_EQ(Tool("render " + level + " --view " + view + " --size 64x48 -o " + Quoted(png)).status, 0)
            << view;
        const QImage picture = Picture(png);
        ASSERT_FALSE(picture.isNull()) << view;
        EXPECT_EQ(picture.size(), QSize(64, 48)) << view;
        // Every view of this level shows lines or faces on its black background.
        EXPECT_GT(ColoursIn(picture, picture.rect()).size(), 2u) << view;
    }
    const ToolRun timed =
        Tool("render " + level + " --view texture --size 32x32 --frames 3 -o " + Quoted(dir.File("t.png")));
    EXPECT_EQ(timed.status, 0);
    EXPECT_NE(timed.out.find("3 frames of 32x32: best"), std::string::npos) << timed.out;
    EXPECT_EQ(Picture(dir.File("t.png")).size(), QSize(32, 32));

    // The sample's player start is at (-60, -88, -260) looking along +Z: the eye 22 above it.
    const auto Rendered = [&](const std::string& camera) {
        const std::string png = dir.File("camera.png");
        EXPECT_EQ(Tool("render " + level + " --view texture --size 64x48 " + camera + " -o " + Quoted(png)).status, 0);
        return Picture(png);
    };
    const QImage atStart = Rendered("--at-player-start");
    EXPECT_EQ(atStart, Rendered("--eye -60,-66,-260 --yaw 0"));
    EXPECT_NE(atStart, Rendered(""));

    EXPECT_EQ(Tool("render " + Quoted(folder + "/MYWAD.WAD") + " -o " + Quoted(dir.File("x.png"))).status, 1);
    EXPECT_FALSE(std::filesystem::exists(dir.File("x.png")));
    EXPECT_EQ(Tool("render " + level + " --view sideways -o " + Quoted(dir.File("x.png"))).status, 2);
    EXPECT_EQ(Tool("render " + level + " --size 0x10 -o " + Quoted(dir.File("x.png"))).status, 2);
    EXPECT_EQ(Tool("render " + level).status, 2);
}

// Two boxes side by side, their fronts at z = 1000 facing the origin: L (x -2048..0, back at
// z 2024) in a red group with the texture "left", R (x 0..2048, back at z 1512) ungrouped, so
// white, with "right"; both 2048 high about y = 0. Each texture is of one palette index. The
// palette and the WAD lie beside the level, where render looks for them; the current brush
// waits far outside every view.
class KnownLevel : public ::testing::Test {
protected:
    static constexpr int kLeftIndex = 40, kRightIndex = 200;

    KnownLevel() {
        CKELDODoc doc;
        CBGroup red;
        red.gName = "red";
        red.gCol = kRed;
        const int group = doc.AppendGroup(red);
        test::AddBox(doc, {-1024, 0, 1512}, {2048, 2048, 1024}, "left", BRUSH_ADD, group);
        test::AddBox(doc, {1024, 0, 1256}, {2048, 2048, 512}, "right");
        doc.scratchBrush.placement.Translate(8000, 8000, -8000);
        level = test::SavedLevel(doc, dir.File("known.kld"));

        std::string rgb;
        for (int i = 0; i < 256; ++i) // all different, so shading level 15 shows each colour itself
            rgb += {static_cast<char>(i), static_cast<char>(i / 2), static_cast<char>(255 - i)};
        EXPECT_TRUE(WriteFileAtomically(dir.File("PALETTE.LMP"), rgb, nullptr));
        const CTexture left{"left", 0, 0, 16, 16, std::vector<uint8_t>(256, kLeftIndex)};
        const CTexture right{"right", 0, 0, 16, 16, std::vector<uint8_t>(256, kRightIndex)};
        EXPECT_TRUE(WriteFileAtomically(dir.File("MYWAD.WAD"),
                                        BuildWad2({{'D', "", {}, &left}, {'D', "", {}, &right}}), nullptr));
    }

    static QRgb PaletteColour(int i) { return Rgb(MakeColour(i, i / 2, 255 - i)); }

    // The view rendered at 128 x 96, so centred on pixel (64, 48), with the given camera options.
    QImage Render(const std::string& view, const std::string& camera) {
        const std::string png = dir.File(view + ".png");
        const ToolRun r =
            Tool("render " + level + " --view " + view + " --size 128x96 " + camera + " -o " + Quoted(png));
        EXPECT_EQ(r.status, 0) << view << r.err;
        const QImage picture = Picture(png);
        EXPECT_EQ(picture.size(), QSize(128, 96)) << view;
        return picture.size() == QSize(128, 96) ? picture : QImage(128, 96, QImage::Format_RGB32);
    }

    test::TempDir dir;
    std::string level;
};

TEST_F(KnownLevel, PlanViewsAndWireframeDrawTheOutlinesWhereTheGeometryIs) {
    // The plan views look at (0, 0, 1512) with 1/64 pixel per unit, where the grid is drawn in
    // greys and the axes through the world origin in their own near-white: L spans columns 32..64 in
    // the top and front views, R 64..96; in the side view the fronts are at column 56, R's back
    // at 64, L's at 72, and the tops and bottoms at rows 32 and 64. Every corner has a marker a
    // few pixels wide, so the spots are taken along the edges between them.
    const std::string plan = "--eye 0,0,1512 --zoom 0.015625";
    // The wireframe looks from the origin along +Z with a focal length of 64 pixels: the top
    // edge of L's back face (z 2024) lies on row 48 - 64 x 1024 / 2024 = 15.6, R's (z 1512) on 4.7.
    struct Spot {
        int x, y;
        QRgb colour;
        const char* what;
    };
    struct Case {
        const char* view;
        std::string camera;
        std::vector<Spot> spots;
    };
    const QRgb red = Rgb(kRed), white = Rgb(kWhite), black = Rgb(0);
    const Case cases[] = {
        {"top",
         plan, // x to the right, z up
         {{32, 48, red, "L's left side, x -2048"},
          {48, 40, red, "L's back, z 2024"},
          {48, 56, red, "L's front, z 1000"},
          {96, 52, white, "R's right side, x 2048"},
          {80, 56, white, "R's front"},
          {80, 48, white, "R's back, z 1512"},
          {48, 48, black, "inside L"},
          {80, 44, black, "behind R"}}},
        {"side",
         plan, // z to the right, y up
         {{68, 32, red, "L's top behind R"},
          {72, 40, red, "L's back"},
          {60, 32, white, "R's top, over L's"},
          {56, 40, white, "the fronts, R drawn last"},
          {64, 40, white, "R's back"},
          {68, 40, black, "inside L"}}},
        {"front",
         plan, // x to the right, y up
         {{32, 40, red, "L's left side"},
          {48, 32, red, "L's top"},
          {96, 40, white, "R's right side"},
          {80, 64, white, "R's bottom"},
          {48, 40, black, "inside L"},
          {80, 56, black, "inside R"}}},
        {"wireframe",
         "--eye 0,0,0",
         {{32, 16, red, "L's back top edge"},
          {96, 5, white, "R's back top edge"},
          {32, 48, black, "nothing"},
          {96, 48, black, "nothing"}}},
    };
    for (const Case& c : cases) {
        const QImage picture = Render(c.view, c.camera);
        for (const Spot& s : c.spots) {
            // A line may fall on either pixel its position rounds to; empty space shows no
            // geometry (in a plan view the grid may cross it).
            const int margin = s.colour == black ? 0 : 1;
            const std::set<QRgb> seen =
                ColoursIn(picture, QRect(s.x - margin, s.y - margin, 2 * margin + 1, 2 * margin + 1));
            if (s.colour == black && std::string(c.view) != "wireframe") {
                EXPECT_FALSE(seen.count(red) || seen.count(white))
                    << c.view << ": " << s.what << " at " << s.x << ", " << s.y;
            } else {
                EXPECT_TRUE(seen.count(s.colour)) << c.view << ": " << s.what << " at " << s.x << ", " << s.y;
            }
        }
    }
}

TEST_F(KnownLevel, SolidAndTexturedViewsFillTheFrameWithTheTwoFronts) {
    // From the origin along +Z the two fronts fill the frame, L left of column 64 and R from
    // there on (the two columns at the seam may go either way). Their depth, 1000, is shading
    // level 31 - 1000 / 64 = 15, which shows a texture's own palette colours; the solid view
    // shows one flat colour per front.
    const QRect leftPart(0, 0, 63, 96), rightPart(65, 0, 63, 96);
    const QImage textured = Render("texture", "--eye 0,0,0");
    EXPECT_EQ(ColoursIn(textured, textured.rect()),
              (std::set<QRgb>{PaletteColour(kLeftIndex), PaletteColour(kRightIndex)}));
    EXPECT_EQ(ColoursIn(textured, leftPart), std::set<QRgb>{PaletteColour(kLeftIndex)});
    EXPECT_EQ(ColoursIn(textured, rightPart), std::set<QRgb>{PaletteColour(kRightIndex)});

    const QImage solid = Render("solid", "--eye 0,0,0");
    const std::set<QRgb> left = ColoursIn(solid, leftPart), right = ColoursIn(solid, rightPart);
    ASSERT_EQ(left.size(), 1u);
    ASSERT_EQ(right.size(), 1u);
    EXPECT_NE(*left.begin(), PaletteColour(0)); // the background
    EXPECT_NE(*right.begin(), PaletteColour(0));
    EXPECT_EQ(ColoursIn(solid, solid.rect()), (std::set<QRgb>{*left.begin(), *right.begin()}));
}

} // namespace
} // namespace keldo

namespace keldo {
namespace {

// A level whose "wad" key names two WADs in a folder beside it and one that is not there.
TEST(LevelWads, RenderInfoAndExportObjNameWhatTheyCannotFind) {
    test::TempDir dir;
    CTexture stone, wood;
    stone.name = "stone";
    wood.name = "wood";
    stone.width = stone.height = wood.width = wood.height = 16;
    stone.pixels = TexelData(std::vector<uint8_t>(256, 40));
    wood.pixels = TexelData(std::vector<uint8_t>(256, 90));
    std::filesystem::create_directories(dir.path() / "wads");
    ASSERT_TRUE(WriteFileAtomically(dir.File("wads/a.wad"), BuildWad2({{'D', "", {}, &stone}}), nullptr));
    ASSERT_TRUE(WriteFileAtomically(dir.File("b.wad"), BuildWad2({{'D', "", {}, &wood}}), nullptr));
    CKELDODoc doc;
    doc.worldspawn.AddPair("wad", "wads/a.wad;gone.wad");
    test::AddBox(doc, {0, 0, 0}, {64, 64, 64}, "stone");
    test::AddBox(doc, {128, 0, 0}, {64, 64, 64}, "wood");
    test::AddBox(doc, {256, 0, 0}, {64, 64, 64}, "lava");
    const std::string level = test::SavedLevel(doc, dir.File("room.kld"));
    const std::string png = " -o " + Quoted(dir.File("x.png"));

    const ToolRun render = Tool("render " + level + png);
    ASSERT_EQ(render.status, 0) << render.err;
    EXPECT_EQ(render.err, "keldo-tool render: warning: gone.wad not found (named by the level's \"wad\" key)\n"
                          "keldo-tool render: warning: 2 textures not found: wood, lava\n");
    // Every --wad is read, after the level's own; one that cannot be read is named with why.
    const ToolRun more = Tool("render " + level + png + " --wad " + Quoted(dir.File("b.wad")) + " --wad " +
                              Quoted(dir.File("nosuch.wad")) + " --palette " + Quoted(dir.File("nosuch.lmp")));
    ASSERT_EQ(more.status, 0) << more.err;
    EXPECT_NE(more.err.find("cannot read the palette " + dir.File("nosuch.lmp") + ": No such file"), std::string::npos)
        << more.err;
    EXPECT_NE(more.err.find(dir.File("nosuch.wad") + " not found (the WAD of the settings)"), std::string::npos)
        << more.err;
    EXPECT_NE(more.err.find("1 texture not found: lava\n"), std::string::npos) << more.err;

    const ToolRun info = Tool("info " + level);
    EXPECT_EQ(info.status, 0);
    EXPECT_NE(info.err.find("keldo-tool info: warning: 2 textures not found: wood, lava"), std::string::npos);
    const ToolRun obj = Tool("export-obj " + level + " " + Quoted(dir.File("x.obj")));
    EXPECT_NE(obj.err.find("keldo-tool export-obj: warning: gone.wad not found"), std::string::npos) << obj.err;
    EXPECT_NE(obj.err.find("texture lava is in no WAD"), std::string::npos) << obj.err;
}

} // namespace
} // namespace keldo
