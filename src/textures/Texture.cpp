#include "textures/Texture.h"

#include "platform/CFormat.h"
#include "platform/Files.h"

namespace keldo {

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
    if (bytes.size() < rawPalette.size())
        return false;
    std::copy(bytes.begin(), bytes.begin() + rawPalette.size(), rawPalette.begin());
    paletteLoaded = true;
    BuildPalette();
    return true;
}

bool CTextureSet::LoadWad(const std::string& path) {
    auto data = ReadWholeFile(path, nullptr);
    if (!data)
        return false;
    return LoadWadBytes(std::vector<uint8_t>(data->begin(), data->end()));
}

bool CTextureSet::LoadWadBytes(const std::vector<uint8_t>&) { return false; }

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
            paletteEntries[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(i), static_cast<uint8_t>(i), 0};
    }
}

} // namespace keldo
