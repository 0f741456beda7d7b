#include "textures/Texture.h"

#include "platform/CFormat.h"
#include "platform/Files.h"
#include "settings/GlobalSettings.h"

#include <algorithm>
#include <cstring>

namespace keldo {

namespace {

constexpr size_t kHeaderSize = 12;
constexpr size_t kDirEntrySize = 32;
constexpr size_t kMipHeaderSize = 40;
constexpr uint8_t kMipTextureType = 'D';
constexpr size_t kNameBytes = 16;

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
    if (pos < 0 || pos > size - static_cast<int64_t>(kMipHeaderSize))
        return false;
    const size_t at = static_cast<size_t>(pos);
    const int64_t width = ReadI32(b, at + 16);
    const int64_t height = ReadI32(b, at + 20);
    const int64_t mip0 = ReadI32(b, at + 24);
    if (width <= 0 || height <= 0 || width > kMaxTextureSide || height > kMaxTextureSide || mip0 < 0)
        return false;
    const int64_t bytes = width * height;
    if (pos + mip0 > size - bytes)
        return false;
    const char* name = reinterpret_cast<const char*>(&b[at]);
    out.name.assign(name, strnlen(name, kNameBytes));
    out.width = static_cast<int>(width);
    out.height = static_cast<int>(height);
    out.pixels = TexelData(file, static_cast<size_t>(pos + mip0), static_cast<size_t>(bytes));
    return true;
}

std::string TooLarge(const std::string& name, uint64_t need) {
    return name + ": its textures would need " + Megabytes(need) + ", more than the " +
           Megabytes(Globals().wadMemoryBudget) + " WAD memory budget";
}

} // namespace

TexelData::TexelData(std::vector<uint8_t> own)
    : owner_(std::make_shared<const std::vector<uint8_t>>(std::move(own))), data_(owner_->data()),
      size_(owner_->size()) {}

TexelData::TexelData(std::shared_ptr<const std::vector<uint8_t>> file, size_t offset, size_t count)
    : owner_(std::move(file)), data_(owner_->data() + offset), size_(count) {}

bool TexelData::operator==(const TexelData& other) const {
    return std::equal(begin(), end(), other.begin(), other.end());
}

CTextureSet::CTextureSet(const std::string& palettePath, const std::string& wadPath) {
    BuildPalette();
    LoadPalette(palettePath);
    LoadWad(wadPath);
}

bool CTextureSet::LoadPalette(const std::string& path) {
    auto data = ReadWholeFile(path, nullptr);
    if (!data)
        return false;
    return LoadPaletteBytes(std::vector<uint8_t>(data->begin(), data->end()));
}

bool CTextureSet::LoadPaletteBytes(const std::vector<uint8_t>& bytes) {
    // A short file is treated as missing: half a palette would leave colours undefined.
    if (bytes.size() < rawPalette.size())
        return false;
    std::copy(bytes.begin(), bytes.begin() + rawPalette.size(), rawPalette.begin());
    paletteLoaded = true;
    BuildPalette();
    return true;
}

bool CTextureSet::LoadWad(const std::string& path) {
    textures.clear();
    problem.clear();
    // Refused before it is read: the whole file would be held.
    if (const auto size = FileSize(path); size && *size > Globals().wadMemoryBudget) {
        problem = TooLarge(path, *size);
        return false;
    }
    auto data = ReadWholeFile(path, nullptr);
    if (!data)
        return false;
    return LoadWadBytes(std::vector<uint8_t>(data->begin(), data->end()), path);
}

bool CTextureSet::LoadWadBytes(std::vector<uint8_t> bytes, const std::string& name) {
    textures.clear();
    skippedLumps = 0;
    problem.clear();
    const auto file = std::make_shared<const std::vector<uint8_t>>(std::move(bytes));
    const std::vector<uint8_t>& b = *file;
    const int64_t size = static_cast<int64_t>(b.size());
    if (b.size() < kHeaderSize || std::memcmp(b.data(), "WAD2", 4) != 0)
        return false;
    const int64_t lumpCount = ReadI32(b, 4);
    const int64_t dirOffset = ReadI32(b, 8);
    if (lumpCount < 0 || dirOffset < 0 || dirOffset > size ||
        lumpCount > (size - dirOffset) / static_cast<int64_t>(kDirEntrySize))
        return false;

    // The file is held once, and each texture costs its entry and name beside it.
    int64_t mipLumps = 0;
    for (int64_t i = 0; i < lumpCount; ++i)
        mipLumps += b[static_cast<size_t>(dirOffset) + static_cast<size_t>(i) * kDirEntrySize + 12] ==
                    kMipTextureType;
    const uint64_t need = b.size() + static_cast<uint64_t>(mipLumps) * (sizeof(CTexture) + kNameBytes);
    if (need > Globals().wadMemoryBudget) {
        problem = TooLarge(name, need);
        return false;
    }

    std::vector<CTexture> loaded;
    loaded.reserve(static_cast<size_t>(mipLumps));
    for (int64_t i = 0; i < lumpCount; ++i) {
        const size_t entry = static_cast<size_t>(dirOffset) + static_cast<size_t>(i) * kDirEntrySize;
        if (b[entry + 12] != kMipTextureType)
            continue;
        CTexture t;
        if (ReadMipTexture(file, ReadI32(b, entry), t))
            loaded.push_back(std::move(t));
        else
            ++skippedLumps;
    }
    textures = std::move(loaded);
    return true;
}

const CTexture* CTextureSet::FindTexture(std::string_view name) const {
    for (const CTexture& t : textures)
        if (EqualsNoCase(t.name, name))
            return &t;
    return nullptr;
}

void CTextureSet::BuildPalette() {
    for (int i = 0; i < 256; ++i) {
        if (paletteLoaded)
            paletteEntries[i] = {rawPalette[3 * i + 2], rawPalette[3 * i + 1], rawPalette[3 * i], 0};
        else
            paletteEntries[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(i), static_cast<uint8_t>(i),
                                 0};
    }
}

} // namespace keldo
