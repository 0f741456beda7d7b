#pragma once

#include "platform/Colour.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace keldo {

// Larger sides are refused as corrupt: no game texture comes near this size.
inline constexpr int kMaxTextureSide = 8192;

// A texture's 8-bit image. The textures of one WAD2 file share one copy of its bytes, so
// directory entries that point at the same data, or at overlapping data, never copy it.
class TexelData {
public:
    TexelData() = default;
    // Pixels of its own, as a texture made in memory has: a vector converts.
    TexelData(std::vector<uint8_t> own);
    // count bytes of file from offset, which must lie inside it.
    TexelData(std::shared_ptr<const std::vector<uint8_t>> file, size_t offset, size_t count);

    const uint8_t* data() const { return data_; }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    uint8_t operator[](size_t i) const { return data_[i]; }
    const uint8_t* begin() const { return data_; }
    const uint8_t* end() const { return data_ + size_; }
    bool operator==(const TexelData& other) const;

private:
    std::shared_ptr<const std::vector<uint8_t>> owner_;
    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
};

// One texture of a WAD2 file: its name and its 8-bit image (palette indices, rows top first,
// exactly width bytes apart whatever the width).
struct CTexture {
    std::string name;
    int browseX = 0; // position in the texture browser
    int browseY = 0;
    int width = 0;
    int height = 0;
    TexelData pixels;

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
    // (anything outside the file, a side of 0 or beyond kMaxTextureSide) is skipped. A file
    // larger than the WAD memory budget of the settings is refused unread: false, the set
    // empty and `problem` naming the file.
    bool LoadWad(const std::string& path);
    // The same from bytes already in memory (what the two loaders read); name is the file's,
    // for `problem`.
    bool LoadPaletteBytes(const std::vector<uint8_t>& bytes);
    bool LoadWadBytes(std::vector<uint8_t> bytes, const std::string& name = "the WAD2 file");

    // The first texture whose name equals name ignoring case, or null.
    const CTexture* FindTexture(std::string_view name) const;

    bool paletteLoaded = false;
    int skippedLumps = 0;                  // mip texture lumps of the last WAD2 file that were refused
    std::string problem; // why the last WAD2 file was refused for its size ("" otherwise)
    std::array<uint8_t, 768> rawPalette{}; // red, green, blue per entry
    std::array<PaletteEntry, 256> paletteEntries{}; // blue, green, red, 0 per entry
    std::vector<CTexture> textures;                 // in directory order

    int textureCount() const { return static_cast<int>(textures.size()); }

private:
    void BuildPalette();
};

} // namespace keldo
