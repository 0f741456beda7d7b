// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "platform/Colour.h"

#include <array>
#include <cstdint>
#include <deque>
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
    int wad = -1; // index into its set's wadFiles: the file it came from (-1: made in memory)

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

    // Adds the textures of one more WAD2 file behind those already there: a name the set holds
    // already is left out (the first file holding a name wins), and no texture already in the
    // set moves. False with `problem` saying why when the file gives nothing (unreadable, not a
    // WAD2 file, over the budget); `duplicateNames` counts names the file itself repeats.
    bool AddWad(const std::string& path);
    bool AddWadBytes(std::vector<uint8_t> bytes, const std::string& path);
    // Forgets every texture and WAD file (the palette stays).
    void ClearTextures();

    // The first texture whose name equals name ignoring case, or null.
    const CTexture* FindTexture(std::string_view name) const;

    bool paletteLoaded = false;
    int skippedLumps = 0;                  // mip texture lumps of the last WAD2 file that were refused
    int duplicateNames = 0;                // textures of the last added file that repeat one of its names
    std::string problem; // why the last WAD2 file was refused for its size ("" otherwise)
    bool overBudget = false; // the last WAD2 file was refused for its size
    std::string paletteProblem; // why the last palette file could not be read ("" otherwise)
    std::array<uint8_t, 768> rawPalette{}; // red, green, blue per entry
    std::array<PaletteEntry, 256> paletteEntries{}; // blue, green, red, 0 per entry
    // In directory order, file after file. A texture never moves once added: the world's
    // polygons point at them.
    std::deque<CTexture> textures;
    std::vector<std::string> wadFiles; // the files added, in order (CTexture::wad)

    int textureCount() const { return static_cast<int>(textures.size()); }

    // The file a texture came from, or "".
    const std::string& WadOf(const CTexture& t) const;

private:
    void BuildPalette();
    bool ReadLumps(std::vector<uint8_t> bytes, const std::string& name, std::vector<CTexture>& out);
};

} // namespace keldo
