// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The corpus maps, and a reading of their block structure independent of the importer's.

#include "support/TestSupport.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

namespace keldo::test {

// Every .map file of the corpus, sorted by name; none when the corpus is absent.
inline std::vector<std::filesystem::path> CorpusMaps() {
    std::vector<std::filesystem::path> maps;
    const std::filesystem::path dir = test::CorpusDir();
    if (dir.empty())
        return maps;
    for (const auto& e : std::filesystem::directory_iterator(dir / "maps"))
        if (e.path().extension() == ".map")
            maps.push_back(e.path());
    std::sort(maps.begin(), maps.end());
    return maps;
}

// Counts entities and brushes by brace depth, honouring quotes and "//" comments: a reading
// of the file independent of the importer's.
struct BlockCount {
    int entities = 0;     // after the world entity
    int brushes = 0;      // of every entity, the world's included
    int worldBrushes = 0; // of the world entity
};

inline BlockCount CountBlocks(const std::string& text) {
    BlockCount c;
    int depth = 0, topLevel = 0;
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (quoted) {
            quoted = ch != '"';
        } else if (ch == '"') {
            quoted = true;
        } else if (ch == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            while (i < text.size() && text[i] != '\n')
                ++i;
        } else if (ch == '{' && (i == 0 || isspace(static_cast<unsigned char>(text[i - 1]))) &&
                   (i + 1 == text.size() || isspace(static_cast<unsigned char>(text[i + 1])))) {
            if (depth == 0) {
                ++topLevel;
            } else if (depth == 1) {
                ++c.brushes;
                c.worldBrushes += topLevel == 1;
            }
            ++depth;
        } else if (ch == '}' && (i + 1 == text.size() || isspace(static_cast<unsigned char>(text[i + 1])))) {
            --depth;
        }
    }
    c.entities = topLevel - 1;
    return c;
}

} // namespace keldo::test
