#include "platform/Files.h"
#include "textures/Texture.h"

#include "ToolRun.h"
#include "support/TestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace keldo {
namespace {

using test::Quoted;
using test::Tool;
using test::ToolRun;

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
        const auto bytes = ReadWholeFile(png, nullptr);
        ASSERT_TRUE(bytes) << view;
        EXPECT_EQ(bytes->substr(1, 3), "PNG") << view;
    }
    const ToolRun timed =
        Tool("render " + level + " --view texture --size 32x32 --frames 3 -o " + Quoted(dir.File("t.png")));
    EXPECT_EQ(timed.status, 0);
    EXPECT_NE(timed.out.find("best"), std::string::npos) << timed.out;

    EXPECT_EQ(Tool("render " + Quoted(folder + "/MYWAD.WAD") + " -o " + Quoted(dir.File("x.png"))).status, 1);
    EXPECT_FALSE(std::filesystem::exists(dir.File("x.png")));
    EXPECT_EQ(Tool("render " + level + " --view sideways -o " + Quoted(dir.File("x.png"))).status, 2);
    EXPECT_EQ(Tool("render " + level + " --size 0x10 -o " + Quoted(dir.File("x.png"))).status, 2);
    EXPECT_EQ(Tool("render " + level).status, 2);
}

} // namespace
} // namespace keldo
