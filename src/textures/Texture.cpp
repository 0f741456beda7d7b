// SPDX-License-Identifier: GPL-2.0-or-later
#include "textures/Texture.h"

#include "platform/CFormat.h"
#include "platform/Files.h"
#include "settings/GlobalSettings.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

namespace keldo {

namespace {

// Loads a palette and WAD2 textures from paths or memory into a set that is then searched by name.
// WAD paths pass a budget check, are read whole and handed to the bytes loaders. Those share
// ReadLumps, which checks the header, directory and budget before filling a local list, so a
// refused file adds nothing to the set. Pixels stay in the file's buffer, which its textures keep
// alive together.
constexpr size_t kHeaderSize = 12;
constexpr size_t kDirEntrySize = 32;
constexpr size_t kMipHeaderSize = 40;
constexpr uint8_t kMipTextureType = 'D';
constexpr size_t kNameBytes = 16;

// Low byte first whatever the host's order: 00 01 00 00 gives 256. Callers must have checked that
// four bytes exist at that offset.
uint32_t ReadU32(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 |
           static_cast<uint32_t>(b[at + 2]) << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

// A signed 32-bit field: the format's integers are signed, and a negative one is never valid here.
int64_t ReadI32(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<int32_t>(ReadU32(b, at));
}

// Reads one mip texture lump at pos; false (texture untouched) when any field points outside the file.
bool ReadMipTexture(const std::shared_ptr<const std::vector<uint8_t>>& file, int64_t pos, CTexture& out) {
    const std::vector<uint8_t>& b = *file;
    const int64_t size = static_cast<int64_t>(b.size());
    // In a file shorter than the header the bound turns negative, so every position fails.
    if (pos < 0 || pos > size - static_cast<int64_t>(kMipHeaderSize))
        return false;
    const size_t at = static_cast<size_t>(pos);
    const int64_t width = ReadI32(b, at + 16);
    const int64_t height = ReadI32(b, at + 20);
    const int64_t mip0 = ReadI32(b, at + 24);
    if (width <= 0 || height <= 0 || width > kMaxTextureSide || height > kMaxTextureSide || mip0 < 0)
        return false;
    const int64_t bytes = width * height;
    // The image offset counts from the lump's start: with pos 100, mip0 40 and 16 x 16 pixels, a
    // 396-byte file just fits and a 395-byte one is refused.
    if (pos + mip0 > size - bytes)
        return false;
    const char* name = reinterpret_cast<const char*>(&b[at]);
    // A name that fills all 16 bytes has no terminator, so the length must be bounded.
    out.name.assign(name, strnlen(name, kNameBytes));
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    out.pixels = TexelData(file, static_cast<size_t>(pos + mip0), static_cast<size_t>(bytes));
    return true;
}

std::string TooLarge(bool& overBudget, const std::string& name, uint64_t need) {
    overBudget = true;
    return name + ": its textures would need " + Megabytes(need) + ", more than the " +
           Megabytes(Globals().wadMemoryBudget) + " WAD memory budget";
}

} // namespace

// The order of the members matters: owner_ is declared first, so it is ready when data_ and size_
// are taken from it.
TexelData::TexelData(std::vector<uint8_t> own)
    : owner_(std::make_shared<const std::vector<uint8_t>>(std::move(own))), data_(owner_->data()),
      size_(owner_->size()) {}

TexelData::TexelData(std::shared_ptr<const std::vector<uint8_t>> file, size_t offset, size_t count)
    : owner_(std::move(file)), data_(owner_->data() + offset), size_(count) {}

bool TexelData::operator==(const TexelData& other) const {
    return std::equal(begin(), end(), other.begin(), other.end());
}

CTextureSet::CTextureSet(const std::string& palettePath, const std::string& wadPath) {
    // Fills the grey ramp first, so the entries are usable even when no palette loads.
    BuildPalette();
    LoadPalette(palettePath);
    LoadWad(wadPath);
}

// A failure leaves rawPalette and the entries alone, so a palette loaded earlier stays in force.
bool CTextureSet::LoadPalette(const std::string& path) {
    paletteProblem.clear();
    if (path.empty())
        return false; // no palette asked for: the grey ramp, without a word
    std::string error;
    auto data = ReadWholeFile(path, &error);
    if (!data) {
        paletteProblem = "cannot read the palette " + error;
        return false;
    }
    if (!LoadPaletteBytes(std::vector<uint8_t>(data->begin(), data->end()))) {
        paletteProblem = "the palette " + path + " holds " + std::to_string(data->size()) +
                         " bytes, not the 768 of 256 colours";
        return false;
    }
    return true;
}

bool CTextureSet::LoadPaletteBytes(const std::vector<uint8_t>& bytes) {
    // A short file is treated as missing: half a palette would leave colours undefined.
    if (bytes.size() < rawPalette.size())
        return false;
    std::copy(bytes.begin(), bytes.begin() + rawPalette.size(), rawPalette.begin());
    // Must be set before BuildPalette, which chooses between the raw bytes and the grey ramp by
    // it.
    paletteLoaded = true;
    BuildPalette();
    return true;
}

bool CTextureSet::LoadWad(const std::string& path) {
    // Cleared before any check, so every failure below leaves the set empty.
    ClearTextures();
    problem.clear();
    overBudget = false;
    // Refused before it is read: the whole file would be held.
    if (const auto size = FileSize(path); size && *size > Globals().wadMemoryBudget) {
        problem = TooLarge(overBudget, path, *size);
        return false;
    }
    // A file whose size could not be found also gets here; ReadLumps applies the budget again to
    // the bytes read.
    auto data = ReadWholeFile(path, nullptr);
    if (!data)
        return false;
    return LoadWadBytes(std::vector<uint8_t>(data->begin(), data->end()), path);
}

// Repeated names are all kept here, and FindTexture answers the first. wadFiles stays empty and
// the textures keep wad -1.
bool CTextureSet::LoadWadBytes(std::vector<uint8_t> bytes, const std::string& name) {
    ClearTextures();
    std::vector<CTexture> loaded;
    if (!ReadLumps(std::move(bytes), name, loaded))
        return false;
    for (CTexture& t : loaded)
        textures.push_back(std::move(t));
    return true;
}

// False means the whole file was refused, with problem set; a bad lump only raises skippedLumps.
bool CTextureSet::ReadLumps(std::vector<uint8_t> bytes, const std::string& name, std::vector<CTexture>& loaded) {
    skippedLumps = 0;
    duplicateNames = 0;
    problem.clear();
    overBudget = false;
    const auto file = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
    const std::vector<uint8_t>& b = *file;
    const int64_t size = static_cast<int64_t>(b.size());
    // The length is tested first, which keeps the comparison and the two header reads below inside
    // the buffer.
    if (b.size() < kHeaderSize || std::memcmp(b.data(), "WAD2", 4) != 0) {
        problem = name + " is not a WAD2 file";
        return false;
    }
    const int64_t lumpCount = ReadI32(b, 4);
    const int64_t dirOffset = ReadI32(b, 8);
    // Counts the whole entries that fit: a directory at 100 in a 170-byte file leaves 70 bytes,
    // room for 2. Every entry read below relies on this.
    if (lumpCount < 0 || dirOffset < 0 || dirOffset > size ||
        lumpCount > (size - dirOffset) / static_cast<int64_t>(kDirEntrySize)) {
        problem = name + ": its directory lies outside the file";
        return false;
    }

    // The file is held once, and each texture costs its entry and name beside it.
    int64_t mipLumps = 0;
    // Counted before anything is allocated, so the reserve below is bounded by the budget. Lumps
    // refused later are counted too.
    for (int64_t i = 0; i < lumpCount; ++i)
        mipLumps += b[static_cast<size_t>(dirOffset) + static_cast<size_t>(i) * kDirEntrySize + 12] ==
                    kMipTextureType;
    const uint64_t need = b.size() + static_cast<uint64_t>(mipLumps) * (sizeof(CTexture) + kNameBytes);
    if (need > Globals().wadMemoryBudget) {
        problem = TooLarge(overBudget, name, need);
        return false;
    }

    loaded.reserve(static_cast<size_t>(mipLumps));
    for (int64_t i = 0; i < lumpCount; ++i) {
        const size_t entry = static_cast<size_t>(dirOffset) + static_cast<size_t>(i) * kDirEntrySize;
        // Lumps of other types are passed over without counting as skipped.
        if (b[entry + 12] != kMipTextureType)
            continue;
        CTexture t;
        if (ReadMipTexture(file, ReadI32(b, entry), t))
            loaded.push_back(std::move(t));
        else
            ++skippedLumps;
    }
    return true;
}

// Pointers obtained from FindTexture are invalid afterwards. Both lists go together because
// CTexture::wad indexes wadFiles.
void CTextureSet::ClearTextures() {
    textures.clear();
    wadFiles.clear();
}

bool CTextureSet::AddWad(const std::string& path) {
    problem.clear();
    overBudget = false;
    if (const auto size = FileSize(path); size && *size > Globals().wadMemoryBudget) {
        problem = TooLarge(overBudget, path, *size);
        return false;
    }
    std::string error;
    auto data = ReadWholeFile(path, &error);
    if (!data) {
        problem = "cannot read " + error;
        return false;
    }
    return AddWadBytes(std::vector<uint8_t>(data->begin(), data->end()), path);
}

bool CTextureSet::AddWadBytes(std::vector<uint8_t> bytes, const std::string& path) {
    std::vector<CTexture> loaded;
    if (!ReadLumps(std::move(bytes), path, loaded))
        return false;
    // Holds only names from before this file, so that clashes with earlier files are not counted
    // as repeats within this one.
    std::unordered_set<std::string> held;
    for (const CTexture& t : textures)
        held.insert(LowerCase(t.name));
    std::unordered_set<std::string> own;
    // Taken before the push, so it is the position the new path gets. The path is recorded even if
    // all its textures are left out.
    const int index = static_cast<int>(wadFiles.size());
    wadFiles.push_back(path);
    for (CTexture& t : loaded) {
        std::string key = LowerCase(t.name);
        // Tested before held: if the set has "a" and the file brings "A", "a", "b", the first is
        // left out, the second counts as a duplicate and "b" is added.
        if (!own.insert(key).second) {
            ++duplicateNames;
            continue;
        }
        if (held.count(key))
            continue;
        t.wad = index;
        // Appending to a deque leaves references to its existing elements valid, which a vector
        // would not.
        textures.push_back(std::move(t));
    }
    return true;
}

const std::string& CTextureSet::WadOf(const CTexture& t) const {
    // Static, so the returned reference outlives the call.
    static const std::string none;
    return t.wad >= 0 && t.wad < static_cast<int>(wadFiles.size()) ? wadFiles[static_cast<size_t>(t.wad)] : none;
}

const CTexture* CTextureSet::FindTexture(std::string_view name) const {
    for (const CTexture& t : textures)
        if (EqualsNoCase(t.name, name))
            return &t;
    return nullptr;
}

void CTextureSet::BuildPalette() {
    for (int i = 0; i < 256; ++i) {
        // Turns red, green, blue into blue, green, red: entry 2 takes raw bytes 8, 7 and 6.
        if (paletteLoaded)
            paletteEntries[i] = {rawPalette[3 * i + 2], rawPalette[3 * i + 1], rawPalette[3 * i], 0};
        else
            paletteEntries[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(i), static_cast<uint8_t>(i),
                                 0};
    }
}

} // namespace keldo
