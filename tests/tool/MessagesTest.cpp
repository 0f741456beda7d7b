// SPDX-License-Identifier: GPL-2.0-or-later
// What keldo-tool says: the success line of every command that writes a file, its silence
// under -q, errors naming the file once, and the help of every command and option.

#include "document/Document.h"
#include "entities/Entity.h"

#include "ToolLevels.h"
#include "ToolRun.h"
#include "support/TestSupport.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>

namespace keldo {
namespace {

using test::Quoted;
using test::Tool;
using test::ToolRun;

// A 64 cube and a light: a cube is 6 faces over 8 corners, and the .map holds the world
// entity, the cube's one block and the light.
std::string CubeAndLight(const test::TempDir& dir) {
    CKELDODoc doc;
    test::AddBox(doc, {0, 0, 0}, {64, 64, 64}, "tech05_1");
    CEntity light;
    light.AddPair("classname", "light");
    light.AddPair("origin", "0 0 0");
    doc.AppendEntity(light);
    return test::SavedLevel(doc, dir.File("cube.kld"));
}

TEST(ToolMessages, WritingCommandsSayWhatTheyWroteUnlessQuiet) {
    test::TempDir dir;
    const std::string level = CubeAndLight(dir);
    struct Case {
        std::string command; // OUT stands for the output file
        std::string extension;
        std::string said; // after "wrote OUT: "
    };
    const Case cases[] = {
        {"new OUT", "kld", "0 brushes, 0 entities, 0 groups"},
        {"rebuild " + level + " -o OUT", "kld", "1 brush, 1 entity, 0 groups"},
        {"export-map " + level + " OUT", "map", "1 brush, 2 entities"},
        {"export-3dm " + level + " OUT", "3dm", "6 polygons, 8 vertices"},
        {"render " + level + " --view top --size 64x48 -o OUT", "png", "64 x 48, top view"},
    };
    for (const Case& c : cases) {
        const auto run = [&](const std::string& out, const std::string& extra) {
            std::string args = c.command;
            args.replace(args.find("OUT"), 3, Quoted(out));
            return Tool(args + extra);
        };
        const std::string out = dir.File("out." + c.extension);
        std::filesystem::remove(out);
        ToolRun r = run(out, "");
        ASSERT_EQ(r.status, 0) << c.command << r.err;
        EXPECT_EQ(test::Lines(r.out).back(), "wrote " + out + ": " + c.said) << c.command;
        EXPECT_EQ(r.err, "") << c.command;

        std::filesystem::remove(out);
        r = run(out, " -q");
        EXPECT_EQ(r.status, 0) << c.command << r.err;
        EXPECT_EQ(r.out.find("wrote"), std::string::npos) << c.command;
        EXPECT_TRUE(std::filesystem::exists(out)) << c.command;

        // The folder is not there: the reason comes with the path, once, and nothing else is said.
        const std::string nowhere = dir.File("no-such-folder/out." + c.extension);
        r = run(nowhere, "");
        EXPECT_EQ(r.status, 1) << c.command;
        EXPECT_EQ(r.err, "keldo-tool " + c.command.substr(0, c.command.find(' ')) + ": cannot write " +
                             nowhere + ": No such file or directory\n")
            << c.command;
        EXPECT_EQ(r.out.find("wrote"), std::string::npos) << c.command;
    }
}

TEST(ToolMessages, SampleDataNamesEachFileWritten) {
    test::TempDir dir;
    const std::string data = dir.File("d");
    const ToolRun r = Tool("make-sample-data " + Quoted(data));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "wrote " + data + "/PALETTE.LMP: 256 colours\n" + "wrote " + data +
                         "/MYWAD.WAD: 9 textures\n" + "wrote " + data +
                         "/LEVEL.kld: 12 brushes, 4 entities, 2 groups\n");
    EXPECT_EQ(Tool("make-sample-data -q " + Quoted(data)).out, "");

    // A folder cannot be made inside a file.
    const std::string inside = dir.File("d/LEVEL.kld/more");
    const ToolRun bad = Tool("make-sample-data " + Quoted(inside));
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.err, "keldo-tool make-sample-data: cannot create " + inside + ": Not a directory\n");
}

// The options of a usage line: "-o", "--view", ... in the order given.
std::vector<std::string> OptionsOf(const std::string& usage) {
    std::vector<std::string> options;
    std::istringstream words(usage);
    for (std::string w; words >> w;) {
        w = w.substr(w.find_first_not_of('['));
        w = w.substr(0, w.find_first_of("]|"));
        if (w.size() > 1 && w[0] == '-')
            options.push_back(w);
    }
    return options;
}

TEST(ToolMessages, HelpListsTheOptionsWithTheirDefaults) {
    const ToolRun help = Tool("--help");
    ASSERT_EQ(help.status, 0);
    for (const char* option : {"  --help ", "  --version "})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;

    // Every option of every command's usage is described, with its default or as required.
    const std::vector<std::string> lines = test::Lines(help.out);
    const auto first = std::find(lines.begin(), lines.end(), "Commands:");
    ASSERT_NE(first, lines.end());
    int commands = 0;
    for (auto line = first + 1; line != lines.end() && !line->empty(); ++line, ++commands) {
        std::istringstream words(*line);
        std::string name;
        words >> name;
        const ToolRun r = Tool(name + " --help");
        ASSERT_EQ(r.status, 0) << name;
        const std::vector<std::string> text = test::Lines(r.out);
        ASSERT_FALSE(text.empty()) << name;
        ASSERT_EQ(text[0].rfind("usage: keldo-tool " + name + " ", 0), 0u) << name;
        for (const std::string& option : OptionsOf(text[0].substr(text[0].find(name) + name.size()))) {
            // The option's entry: its line and the lines that carry it on.
            std::string entry;
            for (size_t i = 1; i < text.size(); ++i)
                if (text[i].rfind("  " + option + " ", 0) == 0) {
                    entry = text[i];
                    while (i + 1 < text.size() && text[i + 1].rfind("    ", 0) == 0)
                        entry += text[++i];
                }
            EXPECT_FALSE(entry.empty()) << name << " " << option << " is not described";
            EXPECT_TRUE(entry.find("default") != std::string::npos ||
                        entry.find("required") != std::string::npos)
                << name << " " << option << ": " << entry;
        }
    }
    EXPECT_GE(commands, 9);
}

} // namespace
} // namespace keldo
