// SPDX-License-Identifier: GPL-2.0-or-later
#include "textures/Wad2Writer.h"

#include <algorithm>

namespace keldo {

namespace {

// Lays out a WAD2 file in memory: a 12-byte header, the lumps, then the directory. The lump bytes
// are gathered before anything else, because the header has to give the directory's position and
// each directory entry its lump's position and size. Lumps with an image are built from the
// texture as a head followed by four mip levels, while others are copied as they are. Numbers are
// written low byte first.
void PutU32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Fills exactly 16 bytes: a shorter name is padded with zeros, and one of 16 or more has no
// terminating zero.
void PutName(std::string& out, const std::string& name) {
    std::string field = name.substr(0, 16);
    field.resize(16, '\0');
    out += field;
}

// Mip level n of t: every texel the top-left texel of its 2^n square (good enough for tools that
// read the smaller levels; the editor draws level 0 only).
std::string MipLevel(const CTexture& t, int n) {
    // A side never shrinks below 1: level 3 of a 16 by 4 texture is 2 by 1.
    const int w = std::max(1, t.width >> n), h = std::max(1, t.height >> n);
    std::string out;
    out.reserve(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            out.push_back(
                static_cast<char>(t.Pixel(std::min(x << n, t.width - 1), std::min(y << n, t.height - 1))));
    return out;
}

std::string MipTextureLump(const WadLump& lump) {
    const CTexture& t = *lump.texture;
    std::string levels[4];
    for (int n = 0; n < 4; ++n)
        levels[n] = MipLevel(t, n);
    std::string out;
    PutName(out, lump.name.empty() ? t.name : lump.name);
    PutU32(out, static_cast<uint32_t>(t.width));
    PutU32(out, static_cast<uint32_t>(t.height));
    // The head takes 40 bytes: 16 of name, 8 of size and 16 of level offsets. Offsets count from
    // the start of the lump, so a 16 by 16 texture has its levels at 40, 296, 360 and 376.
    uint32_t offset = 40;
    for (int n = 0; n < 4; ++n) {
        PutU32(out, offset);
        offset += static_cast<uint32_t>(levels[n].size());
    }
    for (int n = 0; n < 4; ++n)
        out += levels[n];
    return out;
}

} // namespace

std::string BuildWad2(const std::vector<WadLump>& lumps) {
    std::string body;
    std::vector<uint32_t> positions, sizes;
    for (const WadLump& lump : lumps) {
        // Counted from the start of the file, hence the 12 bytes of the header.
        positions.push_back(static_cast<uint32_t>(12 + body.size()));
        // A 'D' lump without a texture is written from its raw data.
        const std::string bytes = lump.type == 'D' && lump.texture
                                      ? MipTextureLump(lump)
                                      : std::string(lump.data.begin(), lump.data.end());
        // Taken before the padding, so the directory gives the true length.
        sizes.push_back(static_cast<uint32_t>(bytes.size()));
        body += bytes;
        // Keeps the next lump, and the directory, on a multiple of 4: a 5-byte lump gets 3 zeros.
        while (body.size() % 4 != 0)
            body.push_back('\0');
    }
    std::string out = "WAD2";
    PutU32(out, static_cast<uint32_t>(lumps.size()));
    PutU32(out, static_cast<uint32_t>(12 + body.size()));
    out += body;
    for (size_t i = 0; i < lumps.size(); ++i) {
        PutU32(out, positions[i]);
        PutU32(out, sizes[i]);
        // The stored size and the full size are equal, as nothing is compressed.
        PutU32(out, sizes[i]);
        out.push_back(lumps[i].type);
        out.push_back('\0'); // no compression
        out.push_back('\0');
        out.push_back('\0');
        // The same fallback as in MipTextureLump, so an unnamed texture has one name in both
        // places.
        PutName(out, lumps[i].name.empty() && lumps[i].texture ? lumps[i].texture->name : lumps[i].name);
    }
    return out;
}

} // namespace keldo
