// SPDX-License-Identifier: GPL-2.0-or-later
#include "textures/TexturePng.h"

#include "textures/Texture.h"

#include <algorithm>
#include <cstdint>

namespace keldo {

namespace {

// Builds a PNG in memory as one growing string: signature, header, palette, pixel data and end
// chunk, in that order. Each chunk is appended and then checksummed in place, so the output string
// is also the input of the CRC. The pixel rows are gathered first, each led by its filter byte,
// and then wrapped in a zlib stream. Numbers go out high byte first, except the stored block
// lengths, which deflate wants low byte first.
uint32_t Crc32(const std::string& bytes, size_t from) {
    // Built on the first call and kept. Entry n is byte n put through eight shift steps: 128
    // becomes 1 after seven, and the eighth gives 0xEDB88320.
    static const auto table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = from; i < bytes.size(); ++i)
        c = table[(c ^ static_cast<uint8_t>(bytes[i])) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void PutU32(std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((v >> shift) & 0xFF);
}

// A chunk: length, type, data and the CRC of type and data.
void Chunk(std::string& out, const char* type, const std::string& data) {
    PutU32(out, static_cast<uint32_t>(data.size()));
    // Marks the start after the length, which the CRC must leave out.
    const size_t from = out.size();
    out += type;
    out += data;
    PutU32(out, Crc32(out, from));
}

// A zlib stream of stored (uncompressed) deflate blocks.
std::string StoredZlib(const std::string& raw) {
    std::string z = "\x78\x01";
    size_t at = 0;
    // Runs at least once, so empty data still gets the final block a stream needs. 70000 bytes
    // make blocks of 65535 and 4465.
    do {
        const size_t n = std::min<size_t>(65535, raw.size() - at);
        z += static_cast<char>(at + n == raw.size() ? 1 : 0); // the last block says so
        z += static_cast<char>(n & 0xFF);
        z += static_cast<char>(n >> 8);
        // The length again with its bits inverted, as the format demands: 5 is stored as 05 00 FA
        // FF.
        z += static_cast<char>(~n & 0xFF);
        z += static_cast<char>((~n >> 8) & 0xFF);
        z.append(raw, at, n);
        at += n;
    } while (at < raw.size());
    uint32_t a = 1, b = 0; // Adler-32 of the raw bytes
    for (char c : raw) {
        // Reduced at each byte, so neither sum can overflow. The single byte 97 gives a = 98 and b
        // = 98.
        a = (a + static_cast<uint8_t>(c)) % 65521;
        b = (b + a) % 65521;
    }
    PutU32(z, (b << 16) | a);
    return z;
}

} // namespace

std::string TexturePng(const CTexture& texture, const std::array<PaletteEntry, 256>& palette) {
    const int width = std::max(texture.width, 0), height = std::max(texture.height, 0);
    std::string png = "\x89PNG\r\n\x1a\n";
    std::string header;
    PutU32(header, static_cast<uint32_t>(width));
    PutU32(header, static_cast<uint32_t>(height));
    // The explicit length 5 keeps the zero bytes, at which a plain literal would end.
    header +=
        std::string("\x08\x03\x00\x00\x00", 5); // 8 bits, indexed, deflate, no filter choice, no interlace
    Chunk(png, "IHDR", header);
    std::string colours;
    for (const PaletteEntry& e : palette) {
        colours += static_cast<char>(e.red);
        colours += static_cast<char>(e.green);
        colours += static_cast<char>(e.blue);
    }
    Chunk(png, "PLTE", colours);
    std::string rows;
    rows.reserve(static_cast<size_t>(height) * (static_cast<size_t>(width) + 1));
    for (int y = 0; y < height; ++y) {
        rows += '\0'; // no filter
        for (int x = 0; x < width; ++x) {
            const size_t i = static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x);
            // Texels missing from a short pixel array become palette index 0, so each row keeps
            // its full length.
            rows += static_cast<char>(i < texture.pixels.size() ? texture.pixels[i] : 0);
        }
    }
    Chunk(png, "IDAT", StoredZlib(rows));
    Chunk(png, "IEND", std::string());
    return png;
}

} // namespace keldo
