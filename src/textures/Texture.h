#pragma once

#include "platform/Colour.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace keldo {

// Larger sides are refused as corrupt: no game texture comes near this size.
inline constexpr int kMaxTextureSide = 8192;

// One texture of a WAD2 file: its name and its 8-bit image (palette indices, rows top first,
// exactly width bytes apart whatever the width).
struct CTexture {
    std::string name;
    int browseX = 0; // position in the texture browser
    int browseY = 0;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;

    uint8_t Pixel(int x, int y) const {
        return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + x];
    }
};

// A level's palette and textures, loaded once when the document is made.
class CTextureSet {
public:
    CTextureSet() = default;
    // Loads the palette and the WAD2 file; either may be missing (see LoadPalette, LoadWad).
    CTextureSet(const std::string& palettePath, const std::string& wadPath);

    // Reads a 768-byte palette; a missing or short file leaves the grey ramp in place.
    bool LoadPalette(const std::string& path);
    // Reads the mip textures of a WAD2 file; a bad file leaves the set empty, a bad lump
    // (anything outside the file, a side of 0 or beyond kMaxTextureSide) is skipped.
    bool LoadWad(const std::string& path);
    // The same from bytes already in memory (what the two loaders read).
    bool LoadPaletteBytes(const std::vector<uint8_t>& bytes);
    bool LoadWadBytes(const std::vector<uint8_t>& bytes);

    // The first texture whose name equals name ignoring case, or null.
    const CTexture* FindTexture(std::string_view name) const;

    bool paletteLoaded = false;
    int skippedLumps = 0;                  // mip texture lumps of the last WAD2 file that were refused
    std::array<uint8_t, 768> rawPalette{}; // red, green, blue per entry
    std::array<PaletteEntry, 256> paletteEntries{}; // blue, green, red, 0 per entry
    std::vector<CTexture> textures;                 // in directory order

    int textureCount() const { return static_cast<int>(textures.size()); }

private:
    void BuildPalette();
};

} // namespace keldo
