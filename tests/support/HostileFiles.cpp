// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/HostileFiles.h"

#include "brushes/Brush.h"
#include "document/Document.h"
#include "textures/Wad2Writer.h"

#include <random>
#include <vector>

namespace keldo::test {

// Generates level and WAD files that strain a reader, from the given sizes and seeds alone. The
// levels are either bare header lines repeated or a document holding a heap of random triangles,
// saved through the editor's own code. The WAD starts as a regular one-texture file from the
// writer, whose directory is then rewritten.
std::string HeadersOnlyLevel(size_t bytes) {
    std::string text = "CKeldoBrush\r\n";
    // A third of the file for each list.
    auto list = [&](const char* header, const char* countKey, const std::string& record) {
        // For 3000 bytes and the 13-byte brush line this gives 1000 / 13 = 76 records. The list's
        // own two lines come on top.
        const size_t count = bytes / 3 / record.size();
        text += std::string(header) + "\r\n" + countKey + " " + std::to_string(count) + "\r\n";
        for (size_t i = 0; i < count; ++i)
            text += record;
    };
    list("Class CBrushList", "BrushCount", "CKeldoBrush\r\n");
    list("Class CEntList", "EntCount", "CEntity\r\n");
    list("Class CGroupList", "GroupCount", "CBGroup\r\n");
    return text;
}

void MakeTriangleHeap(CKeldoBrush& brush, int triangles, unsigned seed, bool twoSided) {
    const int sides = twoSided ? 2 : 1;
    // Makes room first, because the loop writes to polys by index.
    brush.SetPolygonCount(sides * triangles);
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> coordinate(-256, 256);
    for (int i = 0; i < triangles; ++i) {
        CKeldoPoly& p = brush.polys[sides * i];
        p.vertexCount = 0;
        for (int k = 0; k < 3; ++k)
            p.AddVertex({coordinate(random), coordinate(random), coordinate(random)});
        if (twoSided) {
            // Two-sided, triangle i takes the places 2i and 2i + 1.
            brush.polys[sides * i + 1] = p;
            brush.polys[sides * i + 1].Reverse();
        }
    }
    brush.name = "heap";
}

std::string TriangleHeapLevel(int triangles, unsigned seed, bool twoSided) {
    CKELDODoc doc;
    doc.AppendBrush(doc.scratchBrush);
    CKeldoBrush heap;
    MakeTriangleHeap(heap, triangles, seed, twoSided);
    doc.AppendBrush(heap);
    return doc.SaveText();
}

std::string SharedEntriesWad(int entries, int side) {
    CTexture t;
    t.name = "shared";
    t.width = t.height = side;
    std::vector<uint8_t> pixels(static_cast<size_t>(side) * side);
    // The cast wraps at 256: pixel 20 gets 260 - 256 = 4.
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<uint8_t>(i * 13);
    t.pixels = TexelData(std::move(pixels));
    std::string wad = BuildWad2({{'D', "", {}, &t}});
    // The one directory entry, repeated: every entry names the same lump.
    auto u32 = [&wad](size_t at) {
        // Each byte goes through uint8_t first, since a negative char would fill the upper bits
        // with ones.
        return static_cast<uint32_t>(static_cast<uint8_t>(wad[at])) |
               static_cast<uint32_t>(static_cast<uint8_t>(wad[at + 1])) << 8 |
               static_cast<uint32_t>(static_cast<uint8_t>(wad[at + 2])) << 16 |
               static_cast<uint32_t>(static_cast<uint8_t>(wad[at + 3])) << 24;
    };
    // A WAD2 header has the entry count at byte 4 and the directory's offset at byte 8; a
    // directory entry takes 32 bytes.
    const size_t directory = u32(8);
    const std::string entry = wad.substr(directory, 32);
    wad.resize(directory);
    for (int i = 0; i < entries; ++i)
        wad += entry;
    // The count is little-endian and has to match the entries just appended: 1000 becomes E8 03 00
    // 00.
    for (int i = 0; i < 4; ++i)
        wad[4 + i] = static_cast<char>((static_cast<uint32_t>(entries) >> (8 * i)) & 0xFF);
    return wad;
}

} // namespace keldo::test
