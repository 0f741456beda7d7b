// SPDX-License-Identifier: GPL-2.0-or-later
#include "textures/search/WadSearch.h"

#include "document/Document.h"
#include "platform/Files.h"
#include "settings/GlobalSettings.h"
#include "support/TestSupport.h"
#include "textures/Texture.h"
#include "textures/Wad2Writer.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace keldo {
namespace {

namespace fs = std::filesystem;

// Lays out small WAD files in a temporary folder tree and checks how a level's list of WADs turns
// into loaded textures. The steps are tried alone first, finding a file with FindWadFile and
// splitting a list with SplitPathList, and then together in AddLevelWads, which fills a
// CTextureSet and reports problems. The last test saves a level, opens it again and follows the
// textures to the polygons of its world. Textures of one name get different sizes in different
// files, so the width tells which file won.
CTexture Image(const std::string& name, int w, int h, uint8_t colour) {
    CTexture t;
    t.name = name;
    t.width = w;
    t.height = h;
    t.pixels = TexelData(std::vector<uint8_t>(static_cast<size_t>(w * h), colour));
    return t;
}

// The lumps point into textures, so the file has to be built before that list goes away. The
// stream is a temporary that closes at the end of its statement, which leaves the file complete
// for the caller to read.
void WriteWad(const fs::path& path, const std::vector<CTexture>& textures) {
    std::vector<WadLump> lumps;
    for (const CTexture& t : textures)
        lumps.push_back({'D', "", {}, &t});
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << BuildWad2(lumps);
}

const CTexture* Find(const CTextureSet& set, const std::string& name) {
    return set.FindTexture(name);
}

// A level's folder with WADs beside it, below it, and in a search folder elsewhere.
class WadSearch : public ::testing::Test {
protected:
    // Has to come before level and search, whose initialisers call dir.path().
    test::TempDir dir;
    fs::path level = dir.path() / "maps" / "src";
    fs::path search = dir.path() / "textures";
    void SetUp() override {
        fs::create_directories(level);
        // "shared" is here at 16 x 16 and in up.wad at 32 x 32, so that the tests can tell which
        // file it was taken from.
        WriteWad(level / "near.wad", {Image("stone", 16, 16, 1), Image("shared", 16, 16, 1)});
        WriteWad(dir.path() / "maps" / "up.wad", {Image("shared", 32, 32, 2), Image("wood", 8, 8, 2)});
        WriteWad(search / "sub" / "far.wad", {Image("metal", 16, 8, 3)});
        WriteWad(search / "named.wad", {Image("sky1", 16, 8, 4)});
    }
    WadSearchPlaces places() const { return {level.string(), {search.string()}}; }
};

TEST_F(WadSearch, FindsEachEntryWhereTheRulesSay) {
    const struct {
        const char* entry;
        fs::path expected; // empty: not found
    } cases[] = {
        {"near.wad", level / "near.wad"},                         // beside the level
        {"../up.wad", dir.path() / "maps" / "up.wad"},            // relative to the level's folder
        {"sub/far.wad", search / "sub" / "far.wad"},              // relative to a search folder
        {"../../../../texture-wads/named.wad", search / "named.wad"}, // by its file name alone
        {"../../elsewhere/near.wad", level / "near.wad"},         // by name, beside the level first
        {"nosuch.wad", {}},
        {"", {}},
    };
    // The result is compared with a normalised path, so "../up.wad" must come back as the file in
    // maps with no ".." left in it. A missing file gives an empty string.
    for (const auto& c : cases)
        EXPECT_EQ(FindWadFile(c.entry, places()), c.expected.empty() ? "" : c.expected.lexically_normal().string())
            << c.entry;
    const std::string absolute = (search / "named.wad").string();
    // An absolute path needs no places to search and comes back unchanged.
    EXPECT_EQ(FindWadFile(absolute, {}), absolute);
}

TEST_F(WadSearch, SplitsListsAndCountsEmptyEntries) {
    int empty = 0;
    // Spaces and the carriage return are trimmed from each piece. The two empty entries are the
    // one in ";;" and the blank in "; ;", while the end after the last ";" does not count.
    EXPECT_EQ(SplitPathList(" a.wad ;;b.wad\r; ;c.wad;", ";", &empty), (std::vector<std::string>{"a.wad", "b.wad", "c.wad"}));
    EXPECT_EQ(empty, 2);
    // The second argument is a set of separator characters, any of which ends an entry, and not
    // one separator string. The counter may be left out.
    EXPECT_EQ(SplitPathList("/x:/y;/z", ";:"), (std::vector<std::string>{"/x", "/y", "/z"}));
    EXPECT_TRUE(SplitPathList("", ";").empty());
}

TEST_F(WadSearch, LoadsEveryWadOfTheKeyAndTheFirstHoldingANameWins) {
    CTextureSet set;
    const WadLoadReport r = AddLevelWads(set, "near.wad;../up.wad;sub/far.wad", "", places());
    EXPECT_TRUE(r.problems.empty()) << r.problems.front();
    // The three files hold five textures, but "shared" occurs twice and only the one from the
    // earlier file is kept.
    ASSERT_EQ(set.textureCount(), 4); // stone, shared (from near.wad), wood, metal
    ASSERT_NE(Find(set, "SHARED"), nullptr);
    EXPECT_EQ(Find(set, "shared")->width, 16);
    EXPECT_EQ(fs::path(set.WadOf(*Find(set, "shared"))).filename(), "near.wad");
    EXPECT_EQ(fs::path(set.WadOf(*Find(set, "wood"))).filename(), "up.wad");
    EXPECT_EQ(fs::path(set.WadOf(*Find(set, "metal"))).filename(), "far.wad");

    // The settings' WAD comes after the level's; a file already read is not read again.
    const std::string global = (search / "named.wad").string() + ";" + (level / "near.wad").string();
    // The address is kept across the second load to show that adding textures does not move the
    // old ones, so pointers already held stay good.
    const CTexture* stone = Find(set, "stone");
    const WadLoadReport more = AddLevelWads(set, "near.wad", global, places());
    EXPECT_TRUE(more.problems.empty());
    // near.wad is named by both the key and the settings and was read by the first call, so only
    // named.wad is left to read. It adds one texture, which makes five.
    EXPECT_EQ(more.filesRead, std::vector<std::string>{(search / "named.wad").string()});
    EXPECT_EQ(set.textureCount(), 5);
    EXPECT_EQ(Find(set, "stone"), stone) << "textures already there stay where they are";
}

TEST_F(WadSearch, ReportsBadEntriesOnceAndLoadsTheRest) {
    // A folder with a WAD's name exists on disk, so a mere test for existence would take it for a
    // file.
    fs::create_directories(level / "folder.wad");
    std::ofstream(level / "text.wad") << "not a wad";
    // Duplicate names inside one file, a texture of side 0 and one whose pixels lie past the end.
    CTexture zero = Image("zero", 16, 16, 5);
    std::string bad = BuildWad2({{'D', "", {}, &zero}});
    {
        CTexture a = Image("dup", 8, 8, 6), b = Image("dup", 16, 16, 7), ok = Image("fine", 8, 8, 8);
        WriteWad(level / "dups.wad", {a, b, ok});
    }
    // The side-0 lump: its width field set to 0 in place.
    const size_t lump = static_cast<unsigned char>(bad[bad.size() - 32]) | static_cast<unsigned char>(bad[bad.size() - 31]) << 8;
    // The width is 16, which fits in the low byte, so clearing that one byte makes the whole field
    // 0.
    bad[lump + 16] = 0;
    std::ofstream(level / "zero.wad", std::ios::binary) << bad;

    CTextureSet set;
    const WadLoadReport r =
        AddLevelWads(set, ";folder.wad;;nosuch.wad;text.wad;dups.wad;zero.wad;near.wad", "", places());
    std::string all;
    for (const std::string& p : r.problems)
        all += p + "\n";
    // One problem each for folder.wad, nosuch.wad, text.wad, dups.wad and zero.wad, and a single
    // one for both empty entries together. near.wad adds none.
    EXPECT_EQ(r.problems.size(), 6u) << all;
    EXPECT_NE(all.find("folder.wad is a folder, not a WAD file"), std::string::npos) << all;
    EXPECT_NE(all.find("nosuch.wad not found (named by the level's \"wad\" key)"), std::string::npos) << all;
    EXPECT_NE(all.find("text.wad is not a WAD2 file"), std::string::npos) << all;
    EXPECT_NE(all.find("dups.wad: 1 textures repeat a name"), std::string::npos) << all;
    EXPECT_NE(all.find("zero.wad: 1 textures skipped"), std::string::npos) << all;
    EXPECT_NE(all.find("2 empty entries"), std::string::npos) << all;
    ASSERT_NE(Find(set, "dup"), nullptr);
    EXPECT_EQ(Find(set, "dup")->width, 8) << "the first of a repeated name is kept";
    EXPECT_NE(Find(set, "fine"), nullptr);
    // near.wad is last in the list, so finding its texture shows that the bad entries before it
    // did not end the loading.
    EXPECT_NE(Find(set, "stone"), nullptr);
    EXPECT_EQ(Find(set, "zero"), nullptr);
}

TEST_F(WadSearch, NamesTheTexturesNoWadHolds) {
    CTextureSet set;
    AddLevelWads(set, "near.wad", "", places());
    // Names are matched without regard to case and the empty name is left out. "Brick" and "brick"
    // are reported once, in the first spelling, and the order of the list is kept. "sky1" is
    // missing because named.wad was not loaded into this set.
    const std::vector<std::string> missing = MissingTextures(set, {"stone", "Brick", "brick", "", "SHARED", "sky1"});
    EXPECT_EQ(missing, (std::vector<std::string>{"Brick", "sky1"}));
    EXPECT_EQ(MissingTexturesMessage(missing), "2 textures not found: Brick, sky1");
    EXPECT_EQ(MissingTexturesMessage({"a"}), "1 texture not found: a");
    EXPECT_EQ(MissingTexturesMessage({}), "");
    std::vector<std::string> many;
    // Of t0 to t22 the message names the first 20, up to t19, and gives the other 3 as a number.
    for (int i = 0; i < 23; ++i)
        many.push_back("t" + std::to_string(i));
    EXPECT_NE(MissingTexturesMessage(many).find("t19 and 3 more"), std::string::npos);
}

TEST_F(WadSearch, AnOpenedLevelDrawsFromItsKeyAndNamesWhatIsMissing) {
    // The settings are global, so the whole object is kept and put back once the level is open.
    // The WAD and palette paths are cleared so that textures can come only from the level's key.
    const GlobalSettings saved = Globals();
    Globals().wadPath = "";
    Globals().palettePath = "";
    Globals().textureSearchPath = search.string();
    CKELDODoc made;
    // The first entry's folder does not exist, so near.wad has to be found by name beside the
    // level. gone.wad is nowhere, and sub/far.wad lies below the search folder.
    made.worldspawn.AddPair("wad", "../../../texture-wads/near.wad;gone.wad;sub/far.wad");
    CKeldoBrush box;
    box.CopyFrom(made.scratchBrush);
    box.SetName("stone");
    made.AppendBrush(box);
    box.SetName("metal");
    made.AppendBrush(box);
    box.SetName("lava");
    made.AppendBrush(box);
    const std::string path = (level / "room.kld").string();
    std::string error;
    ASSERT_TRUE(made.SaveFile(path, &error)) << error;

    const auto doc = CKELDODoc::Open(path);
    Globals() = saved;
    ASSERT_NE(doc->FindTexture("stone"), nullptr);
    ASSERT_NE(doc->FindTexture("metal"), nullptr);
    EXPECT_EQ(doc->missingTextures, std::vector<std::string>{"lava"});
    ASSERT_EQ(doc->textureProblems.size(), 1u);
    EXPECT_EQ(doc->textureProblems[0], "gone.wad not found (named by the level's \"wad\" key)");
    // The world's polygons are textured from the level's WADs.
    int textured = 0;
    // Walks the tree with its own stack instead of recursion. Children are pushed without a check,
    // and null ones are dropped when they are popped.
    std::vector<const BspNode*> stack{doc->world.root};
    while (!stack.empty()) {
        const BspNode* n = stack.back();
        stack.pop_back();
        if (!n)
            continue;
        textured += n->texSetup.texture != nullptr;
        stack.insert(stack.end(), {n->front, n->back, n->coplanar});
    }
    // Only a lower bound is checked, since the "lava" brush has no texture and the number of
    // polygons depends on how the tree splits them.
    EXPECT_GT(textured, 0);
}

} // namespace
} // namespace keldo
