// SPDX-License-Identifier: GPL-2.0-or-later
#include "textures/Texture.h"
#include "textures/Wad2Writer.h"

#include "platform/Files.h"
#include "settings/GlobalSettings.h"
#include "support/HostileFiles.h"
#include "support/TestSupport.h"

#include <cstring>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace keldo {
namespace {

// Builds WAD2 files in memory, damages chosen bytes and checks what CTextureSet makes of the
// result. Image gives textures whose pixels depend on their position, BuildWad2 packs them, and
// DirEntry, LumpPos and PutU32 find and overwrite single fields of the packed bytes. A bad header
// or directory must fail the whole load, while a bad lump must cost only that lump. Further tests
// cover the memory budget, pixel data shared between entries and the palette's fallback. The
// corpus test compares the loader with ReadMips, a second reader that shares no code with it.
CTexture Image(const std::string& name, int w, int h) {
    CTexture t;
    t.name = name;
    t.width = w;
    t.height = h;
    std::vector<uint8_t> pixels;
    // The factor 7 is odd, so 256 pixels in a row have different values and a shifted row or
    // offset shows up. Pixel 17 of the 6 x 3 image, for instance, is 17 * 7 + 3 = 122.
    for (int i = 0; i < w * h; ++i)
        pixels.push_back(static_cast<uint8_t>(i * 7 + 3));
    t.pixels = TexelData(std::move(pixels));
    return t;
}

std::vector<uint8_t> Bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

// Stores v with its lowest byte first: 0x7FFFFFF0 becomes F0 FF FF 7F. The vector is not grown, so
// at + 4 must not exceed its size.
void PutU32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Position of lump i's directory entry and of its mip header, read back from the file.
size_t DirEntry(const std::vector<uint8_t>& b, int i) {
    // The header keeps the directory's offset at byte 8, and an entry takes 32 bytes, so entry 3
    // starts 96 bytes into the directory. The top byte is widened before the shift so that it
    // cannot land in an int's sign bit.
    return (b[8] | b[9] << 8 | b[10] << 16 | static_cast<size_t>(b[11]) << 24) + 32 * static_cast<size_t>(i);
}
// An entry begins with the position of its lump, so the first four bytes are enough. Both helpers
// index without checks and need an undamaged file.
size_t LumpPos(const std::vector<uint8_t>& b, int i) {
    const size_t e = DirEntry(b, i);
    return b[e] | b[e + 1] << 8 | b[e + 2] << 16 | static_cast<size_t>(b[e + 3]) << 24;
}

// The wad holds five lumps, of which 1, 3 and 4 are mip textures. Lumps 0 and 2 make sure that a
// directory index and a texture index differ, so mixing the two up fails a test.
class Wad2Loader : public ::testing::Test {
protected:
    // The three images must stay declared before wad: members are initialised in declaration
    // order, and wad's initialiser reads the images through their addresses.
    CTexture brick = Image("brick", 16, 8);
    CTexture odd = Image("odd", 6, 3); // width not a multiple of 4
    CTexture sky = Image("Sky4", 4, 4);
    // A palette lump and a picture lump among the mip textures.
    std::vector<uint8_t> wad = Bytes(BuildWad2({{'@', "palette", std::vector<uint8_t>(768, 9), nullptr},
                                                {'D', "", {}, &brick},
                                                {'B', "conchars", std::vector<uint8_t>(20, 1), nullptr},
                                                {'D', "", {}, &odd},
                                                {'D', "", {}, &sky}}));
};

TEST_F(Wad2Loader, LoadsOnlyMipTexturesInDirectoryOrder) {
    CTextureSet set;
    ASSERT_TRUE(set.LoadWadBytes(wad));
    ASSERT_EQ(set.textureCount(), 3);
    EXPECT_EQ(set.textures[0].name, "brick");
    EXPECT_EQ(set.textures[1].name, "odd");
    EXPECT_EQ(set.textures[2].name, "Sky4");
    EXPECT_EQ(set.textures[0].pixels, brick.pixels);
    // Rows of a 6-wide texture stay exactly 6 bytes apart.
    EXPECT_EQ(set.textures[1].width, 6);
    EXPECT_EQ(set.textures[1].pixels, odd.pixels);
    // This is the last texel, index 2 * 6 + 5 = 17 of 18. With rows padded to 8 bytes it would be
    // looked for at 21.
    EXPECT_EQ(set.textures[1].Pixel(5, 2), odd.pixels[2 * 6 + 5]);
    // Comparing addresses shows that the lookup returns the set's own element and not a copy. Case
    // is ignored, but the whole name has to match, so "bric" finds nothing.
    EXPECT_EQ(set.FindTexture("SKY4"), &set.textures[2]);
    EXPECT_EQ(set.FindTexture("BRICK"), &set.textures[0]);
    EXPECT_EQ(set.FindTexture("bric"), nullptr);
}

TEST_F(Wad2Loader, SixteenCharacterNameHasNoNul) {
    // The name fills its 16-byte field and the width follows at once. A reader that looked for a
    // NUL would take the width's low byte, 4, as a seventeenth character.
    CTexture t = Image("abcdefghijklmnop", 4, 4);
    CTextureSet set;
    ASSERT_TRUE(set.LoadWadBytes(Bytes(BuildWad2({{'D', "", {}, &t}}))));
    EXPECT_EQ(set.textures[0].name, "abcdefghijklmnop");
}

TEST_F(Wad2Loader, FilesWithoutTexturesOrWithWrongIdentificationGiveEmptySets) {
    CTextureSet set;
    // A valid file without mip textures is a success with nothing in it, which callers can tell
    // apart from a file that is not WAD2.
    EXPECT_TRUE(
        set.LoadWadBytes(Bytes(BuildWad2({{'@', "palette", std::vector<uint8_t>(768, 0), nullptr}}))));
    EXPECT_EQ(set.textureCount(), 0);

    // The set is filled first, so the first refused load below also shows that a failure drops the
    // textures that were there before.
    ASSERT_TRUE(set.LoadWadBytes(wad));
    // Only the four identification bytes change and the rest stays a valid file. The "wad2" case
    // shows that the identification is compared with regard to case.
    for (const char* id : {"WAD3", "WAD1", "wad2", "PACK"}) {
        std::vector<uint8_t> other = wad;
        std::memcpy(other.data(), id, 4);
        EXPECT_FALSE(set.LoadWadBytes(other)) << id;
        EXPECT_EQ(set.textureCount(), 0) << id;
    }
    EXPECT_FALSE(set.LoadWadBytes({}));
    EXPECT_FALSE(set.LoadWadBytes(Bytes("WAD2\1\0\0\0")));
}

TEST_F(Wad2Loader, LyingHeaderGivesEmptySet) {
    struct Case {
        const char* what;
        size_t at;
        uint32_t value;
    };
    // Byte 4 of the header is the lump count and byte 8 the directory offset. A count of 1000
    // needs 32000 bytes of directory, far more than this file has. With 0x7FFFFFFF the product
    // with 32 would wrap to -32 in 32 bits, so a size check in that width would be fooled.
    const Case cases[] = {
        {"lump count past the file", 4, 1000},         {"negative lump count", 4, 0xFFFFFFFFu},
        {"huge lump count", 4, 0x7FFFFFFFu},           {"directory past the end", 8, 0x7FFFFFF0u},
        {"negative directory offset", 8, 0x80000000u},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bad = wad;
        PutU32(bad, c.at, c.value);
        CTextureSet set;
        EXPECT_FALSE(set.LoadWadBytes(bad)) << c.what;
        EXPECT_EQ(set.textureCount(), 0) << c.what;
    }
    // Cut anywhere inside the directory: the directory no longer fits.
    for (size_t cut : {wad.size() - 1, wad.size() - 40, DirEntry(wad, 0) + 3}) {
        // The cuts take one byte off the last entry, then that entry and 8 bytes of the one
        // before, then all but 3 bytes of the directory.
        CTextureSet set;
        EXPECT_FALSE(set.LoadWadBytes(std::vector<uint8_t>(wad.begin(), wad.begin() + cut))) << cut;
    }
}

TEST_F(Wad2Loader, BadLumpIsSkipped) {
    // Lump 3 is "odd": its directory entry and mip header are corrupted one field at a time.
    struct Case {
        const char* what;
        bool header; // offset into the mip header, else into the directory entry
        size_t at;
        uint32_t value;
    };
    // In the mip header the width is at 16, the height at 20 and the offset of the full-size
    // pixels at 24. In the directory entry the position is at 0. Some values are plausible alone
    // and fail only as a product: a width of 8192 with the height of 3 asks for 24576 bytes, more
    // than the file holds.
    const Case cases[] = {
        {"position past the end", false, 0, 0x7FFFFFF0u},
        {"negative position", false, 0, 0xFFFFFFF0u},
        {"zero width", true, 16, 0},
        {"zero height", true, 20, 0},
        {"negative width", true, 16, 0xFFFFFFFCu},
        {"absurd height", true, 20, 1u << 20},
        {"pixels past the end", true, 24, 0x7FFFFF00u},
        {"negative mip offset", true, 24, 0xFFFFFF00u},
        {"width times height past the file", true, 16, 8192},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bad = wad;
        PutU32(bad, (c.header ? LumpPos(wad, 3) : DirEntry(wad, 3)) + c.at, c.value);
        CTextureSet set;
        EXPECT_TRUE(set.LoadWadBytes(bad)) << c.what;
        ASSERT_EQ(set.textureCount(), 2) << c.what;
        // Only the damaged mip lump counts as skipped. The palette and picture lumps are passed
        // over as well but do not add to the number.
        EXPECT_EQ(set.skippedLumps, 1) << c.what;
        EXPECT_EQ(set.textures[0].name, "brick") << c.what;
        EXPECT_EQ(set.textures[1].name, "Sky4") << c.what;
    }
}

TEST(Wad2Memory, EntriesSharingDataShareOneCopy) {
    // 8192 entries naming one 512 x 512 texture: 2 GB if each entry copied its pixels.
    const std::string wad = test::SharedEntriesWad(8192, 512);
    CTextureSet set;
    ASSERT_TRUE(set.LoadWadBytes(Bytes(wad)));
    ASSERT_EQ(set.textureCount(), 8192);
    // The data pointers are compared, not the contents, so equal pixels in separate copies would
    // fail.
    for (const CTexture& t : set.textures)
        ASSERT_EQ(t.pixels.data(), set.textures[0].pixels.data());
    // The last texel has index 262143, and 262143 * 13 leaves 243 in a byte. Reading it through
    // the last entry shows that the shared block is complete.
    EXPECT_EQ(set.textures[8191].Pixel(511, 511), static_cast<uint8_t>((512 * 512 - 1) * 13));
}

TEST(Wad2Memory, FileBeyondTheBudgetIsRefusedByName) {
    test::TempDir dir;
    const std::string path = dir.File("big.wad");
    ASSERT_TRUE(WriteFileAtomically(path, test::SharedEntriesWad(4, 1024), nullptr)); // 1.4 MB
    const uint64_t saved = Globals().wadMemoryBudget;
    Globals().wadMemoryBudget = 1 << 20;
    CTextureSet fromFile, fromBytes;
    fromFile.LoadWad(path);
    // Raw bytes have no path, so the second argument gives the name that the message shows.
    fromBytes.LoadWadBytes(Bytes(test::SharedEntriesWad(2, 1024)), "big.wad");
    // The budget is global state and is put back before the checks, so that a failure below cannot
    // leave later tests with 1 MB.
    Globals().wadMemoryBudget = saved;
    // Four entries of 1024 x 1024 would need at least 4 MB if each were counted. Both messages say
    // 2 MB, so shared data is not charged per entry.
    for (const CTextureSet* set : {&fromFile, &fromBytes}) {
        EXPECT_EQ(set->textureCount(), 0);
        EXPECT_NE(set->problem.find("big.wad: its textures would need 2 MB, more than the 1 MB WAD memory budget"),
                  std::string::npos)
            << set->problem;
    }
    CTextureSet within;
    // The same file loads under the usual budget, so the refusal came from the budget and not from
    // the file.
    EXPECT_TRUE(within.LoadWad(path));
    EXPECT_EQ(within.problem, "");
    EXPECT_EQ(within.textureCount(), 4);
}

TEST(Palette, ShortOrMissingFileKeepsGreyRamp) {
    test::TempDir dir;
    std::string rgb(768, '\0');
    // Green and blue are constant and differ from each other, while red follows the index. Swapped
    // channels or a wrong stride therefore change entry 7, whose bytes are 7, 1, 200.
    for (int i = 0; i < 256; ++i) {
        rgb[3 * i] = static_cast<char>(i);       // red
        rgb[3 * i + 1] = static_cast<char>(1);   // green
        rgb[3 * i + 2] = static_cast<char>(200); // blue
    }
    ASSERT_TRUE(WriteFileAtomically(dir.File("full.lmp"), rgb, nullptr));
    // One byte short of 256 * 3. The whole file must be turned down, not used for the entries that
    // are complete.
    ASSERT_TRUE(WriteFileAtomically(dir.File("short.lmp"), rgb.substr(0, 767), nullptr));

    CTextureSet missing(dir.File("none.lmp"), dir.File("none.wad"));
    CTextureSet shortFile(dir.File("short.lmp"), dir.File("none.wad"));
    for (const CTextureSet* set : {&missing, &shortFile}) {
        EXPECT_FALSE(set->paletteLoaded);
        EXPECT_EQ(set->paletteEntries[0], (PaletteEntry{0, 0, 0, 0}));
        EXPECT_EQ(set->paletteEntries[255], (PaletteEntry{255, 255, 255, 0}));
        EXPECT_EQ(set->textureCount(), 0);
    }
    CTextureSet full(dir.File("full.lmp"), dir.File("none.wad"));
    EXPECT_TRUE(full.paletteLoaded);
    EXPECT_EQ(full.paletteEntries[7], (PaletteEntry{200, 1, 7, 0})); // blue, green, red
}

// The mip textures of a WAD2 file read with a few lines of byte reading of the format, apart
// from the loader: each directory entry of type 'D' whose mip header gives a size and pixels
// inside the file.
struct RawMip {
    std::string name;
    uint32_t width, height;
    size_t pixels; // offset of the first pixel in the file
};

// Returns the mips in directory order, which lets the caller compare them with the loader's
// textures by index. notMips is reset here and counts the entries of type 'D' that were rejected.
std::vector<RawMip> ReadMips(const std::string& b, int& notMips) {
    // Each char goes through uint8_t first, since char may be signed: a byte 0x80 would otherwise
    // widen to 0xFFFFFF80 and spoil the higher bytes.
    auto u32 = [&b](size_t at) {
        return static_cast<uint32_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8 |
                                     static_cast<uint8_t>(b[at + 2]) << 16 |
                                     static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24);
    };
    std::vector<RawMip> mips;
    notMips = 0;
    if (b.size() < 12)
        return mips;
    const uint32_t lumps = u32(4), directory = u32(8);
    // The walk ends at the first entry that does not fit in the file, so a count that is too large
    // cannot lead to a read past the end.
    for (uint32_t i = 0; i < lumps && directory + 32 * (size_t{i} + 1) <= b.size(); ++i) {
        const size_t entry = directory + 32 * size_t{i};
        if (b[entry + 12] != 'D')
            continue;
        const size_t at = u32(entry);
        // A mip header is 40 bytes: the name in 16, two sizes in 8 and four offsets in 16.
        if (at + 40 > b.size()) {
            ++notMips;
            continue;
        }
        // strnlen stops after 16 characters, so a name that fills its field does not run on into
        // the width. The pixel offset is counted from the lump's start, hence the added at.
        RawMip m{std::string(b.c_str() + at, strnlen(b.c_str() + at, 16)), u32(at + 16), u32(at + 20),
                 at + u32(at + 24)};
        if (m.width == 0 || m.height == 0 || m.pixels + size_t{m.width} * m.height > b.size())
            ++notMips;
        else
            mips.push_back(m);
    }
    return mips;
}

TEST(Wad2Corpus, RealWadsAndPaletteLoadAsTheirBytesSay) {
    const auto dir = test::CorpusDir();
    if (dir.empty())
        KELDO_SKIP_UNLESS_CI("no corpus");
    struct Case {
        const char* file;
        size_t textures;
        int notMips; // lumps of type 'D' that hold no mip texture
    };
    // gfx.wad holds the game's interface pictures; its one lump of type 'D', the font, is a raw
    // 128 x 128 picture, not a mip texture.
    for (const Case& c : {Case{"lq_dev_legacy.wad", 396, 0}, Case{"gfx.wad", 0, 1}}) {
        const std::string path = (dir / "wads" / c.file).string();
        const std::string bytes = ReadWholeFile(path, nullptr).value();
        int notMips = 0;
        const std::vector<RawMip> mips = ReadMips(bytes, notMips);
        ASSERT_EQ(mips.size(), c.textures) << c.file;
        EXPECT_EQ(notMips, c.notMips) << c.file;

        CTextureSet set;
        ASSERT_TRUE(set.LoadWad(path)) << c.file;
        ASSERT_EQ(set.textures.size(), mips.size()) << c.file;
        EXPECT_EQ(set.skippedLumps, c.notMips) << c.file;
        for (size_t i = 0; i < mips.size(); ++i) {
            const CTexture& t = set.textures[i];
            const RawMip& m = mips[i];
            ASSERT_EQ(t.name, m.name) << c.file;
            ASSERT_EQ(t.width, static_cast<int>(m.width)) << m.name;
            ASSERT_EQ(t.height, static_cast<int>(m.height)) << m.name;
            // Samples the first texel, one inside and the last. For 64 x 64 the middle one is (32,
            // 21), where swapping x and y would read another texel, and the last shows that the
            // rows reach the end.
            for (const auto& [x, y] :
                 {std::pair<int, int>{0, 0}, {t.width / 2, t.height / 3}, {t.width - 1, t.height - 1}})
                ASSERT_EQ(t.Pixel(x, y), static_cast<uint8_t>(bytes[m.pixels + size_t(y) * m.width + x]))
                    << m.name << " at " << x << ", " << y;
        }
    }

    // Every texture lq_slope.map names is in lq_dev_legacy.wad, in any case.
    CTextureSet set;
    ASSERT_TRUE(set.LoadWad((dir / "wads" / "lq_dev_legacy.wad").string()));
    const std::string map = ReadWholeFile((dir / "maps" / "lq_slope.map").string(), nullptr).value();
    std::set<std::string> names;
    // A face line starts with "( " and its last ") " closes the third point, so the name runs from
    // there to the next space. In "( 0 0 0 ) ( 0 1 0 ) ( 0 0 1 ) brick1 0 0 0 1 1" the last ")" is
    // at 28, the name starts at 30 and the space is at 36, which gives 6 characters.
    for (const std::string& line : test::Lines(map))
        if (const size_t close = line.rfind(") "); line.rfind("( ", 0) == 0 && close != std::string::npos)
            names.insert(line.substr(close + 2, line.find(' ', close + 2) - close - 2));
    // Without this count the loop below would pass even if the parsing had found no names.
    EXPECT_EQ(names.size(), 19u);
    for (const std::string& name : names)
        EXPECT_NE(set.FindTexture(name), nullptr) << name;

    // The palette: 256 red, green, blue triples, kept as blue, green, red entries.
    const std::string rgb = ReadWholeFile((dir / "wads" / "palette.lmp").string(), nullptr).value();
    ASSERT_EQ(rgb.size(), 768u);
    CTextureSet palette((dir / "wads" / "palette.lmp").string(), "");
    ASSERT_TRUE(palette.paletteLoaded);
    for (int i = 0; i < 256; ++i) {
        const auto byte = [&rgb](int at) { return static_cast<uint8_t>(rgb[at]); };
        EXPECT_EQ(palette.paletteEntries[i], (PaletteEntry{byte(3 * i + 2), byte(3 * i + 1), byte(3 * i), 0}))
            << i;
    }
}

} // namespace
} // namespace keldo
