// SPDX-License-Identifier: GPL-2.0-or-later
// Variables in step arguments and the splitting of an argument line into words.

#include "compile/Variables.h"

#include <gtest/gtest.h>

namespace keldo {
namespace {

// Runs tables of inputs through variable expansion, argument splitting and command display, and
// compares each result with an exact text or word list. A refusal shows as an empty result plus an
// error text, of which the tests check just a fragment. The list below serves the expansion cases;
// an entry with no value carries the reason that its refusal must quote. Splitting gets no
// variables, so ${MAP} passes through it as an ordinary word.
const Variables kVariables = {
    {"MAP", "/levels/my level.map", ""},
    {"LEVEL_NAME", "my level", ""},
    {"GAME_DIR", std::nullopt, "the profile sets no game folder"},
};

TEST(CompileVariables, ExpandKnownNamesAndRefuseTheRest) {
    struct Case {
        const char* text;
        const char* expanded; // null: refused
        const char* reason;   // part of the reason when refused
    };
    // "$$" gives one "$" and is used up by it, so "$${MAP}" ends as the literal "${MAP}". A "$"
    // before other characters stays as typed.
    const Case cases[] = {
        {"${MAP}", "/levels/my level.map", nullptr},
        {"-o${LEVEL_NAME}.bsp", "-omy level.bsp", nullptr},
        {"${LEVEL_NAME}${LEVEL_NAME}", "my levelmy level", nullptr},
        {"cost $5 and $$HOME and $", "cost $5 and $HOME and $", nullptr},
        {"$${MAP}", "${MAP}", nullptr},
        {"", "", nullptr},
        {"${NOPE}", nullptr, "unknown variable ${NOPE}"},
        {"${map}", nullptr, "unknown variable ${map}"},
        {"a ${MAP", nullptr, "without its \"}\""},
        {"+map ${GAME_DIR}", nullptr, "${GAME_DIR} has no value: the profile sets no game folder"},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto out = ExpandVariables(c.text, kVariables, &error);
        if (c.expanded) {
            ASSERT_TRUE(out) << c.text << ": " << error;
            EXPECT_EQ(*out, c.expanded) << c.text;
        } else {
            EXPECT_FALSE(out) << c.text;
            EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << ": " << error;
        }
    }
}

TEST(CompileVariables, SplitArgumentLinesLikeATypedCommand) {
    using Words = std::vector<std::string>;
    struct Case {
        const char* line;
        Words words;
    };
    // Quoted and bare pieces with no blank between them join into one word, and empty quotes still
    // make a word. Single quotes keep backslashes; double quotes drop them before a quote or a
    // backslash but not before "n".
    const Case cases[] = {
        {"", {}},
        {"  -threads   4\t${MAP} ", {"-threads", "4", "${MAP}"}},
        {"\"C:/my maps/x.map\" 'it''s'", {"C:/my maps/x.map", "its"}},
        {"'a \"b\" \\c'", {"a \"b\" \\c"}},
        {"\"say \\\"hi\\\" \\\\ \\n\"", {"say \"hi\" \\ \\n"}},
        {"a\\ b c\\\\", {"a b", "c\\"}},
        {"\"\" x ''", {"", "x", ""}},
        {"-wad\"path with\"blanks", {"-wadpath withblanks"}},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto words = SplitArguments(c.line, &error);
        ASSERT_TRUE(words) << c.line << ": " << error;
        EXPECT_EQ(*words, c.words) << c.line;
    }
    // In the last line the backslash escapes the second quote, so the quote before y stays open.
    for (const char* bad : {"\"open", "a 'b", "x \"y\\\""}) {
        std::string error;
        EXPECT_FALSE(SplitArguments(bad, &error)) << bad;
        EXPECT_NE(error.find("is not closed"), std::string::npos) << error;
    }
}

TEST(CompileVariables, DisplayQuotesWhatAShellWouldSplit) {
    // A single quote cannot stand inside single quotes, so the quoting closes, adds \' and opens
    // again.
    EXPECT_EQ(DisplayCommand("/usr/bin/qbsp", {"-threads", "4", "/my maps/it's.map", ""}),
              "/usr/bin/qbsp -threads 4 '/my maps/it'\\''s.map' ''");
}

} // namespace
} // namespace keldo
