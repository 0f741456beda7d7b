// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/CFormat.h"
#include "textures/Texture.h"
#include "textures/TextureSetup.h"
#include "views/Fixed.h"
#include "views/RenderContext.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace keldo {

namespace {

bool IsPowerOfTwo(int v) {
    return v > 0 && (v & (v - 1)) == 0;
}

// The sky mapping reads the left 128 x 128 texels of a sky at least 256 x 128.
bool IsSky(const CTexture& t) {
    return t.width >= 256 && t.height >= 128 && EqualsNoCase(t.name, "SKY4");
}

// Texel addressing: masks for power-of-two sides, a true modulo for any other side.
struct MaskWrap {
    int mask;
    int operator()(int64_t v) const { return static_cast<int>(v & mask); }
};
struct ModuloWrap {
    int size;
    int operator()(int64_t v) const {
        const int64_t m = v % size;
        return static_cast<int>(m < 0 ? m + size : m);
    }
};

// One run of pixels stepping s, t and light linearly.
template <class WrapS, class WrapT>
uint8_t* TextureRun(uint8_t* out, int count, int64_t& s, int64_t& t, int64_t& light, int64_t ds, int64_t dt,
                    int64_t dl, const CTexture& tex, WrapS wrapS, WrapT wrapT, const uint8_t (*shade)[256]) {
    const uint8_t* pixels = tex.pixels.data();
    const size_t width = static_cast<size_t>(tex.width);
    for (int i = 0; i < count; ++i) {
        const uint8_t texel = pixels[static_cast<size_t>(wrapT(t >> 16)) * width + wrapS(s >> 16)];
        *out++ = shade[light >> 16][texel];
        s += ds;
        t += dt;
        light += dl;
    }
    return out;
}

// TextureRun for power-of-two sides up to 65536, in 32 bits: the texel index only reads bits
// 16 and up of the low 32 bits of s and t, which wrapping 32-bit sums keep exactly, and light
// stays between 0 and 0x1FFFFF along a run.
uint8_t* MaskedRun(uint8_t* out, int count, int64_t s64, int64_t t64, int64_t light64, int64_t ds64,
                   int64_t dt64, int64_t dl64, const uint8_t* pixels, int widthShift, uint32_t sMask,
                   uint32_t tMask, const uint8_t (*shade)[256]) {
    uint32_t s = static_cast<uint32_t>(s64), t = static_cast<uint32_t>(t64),
             light = static_cast<uint32_t>(light64);
    const uint32_t ds = static_cast<uint32_t>(ds64), dt = static_cast<uint32_t>(dt64),
                   dl = static_cast<uint32_t>(dl64);
    for (int i = 0; i < count; ++i) {
        const uint32_t texel = pixels[(((t >> 16) & tMask) << widthShift) + ((s >> 16) & sMask)];
        out[i] = shade[light >> 16][texel];
        s += ds;
        t += dt;
        light += dl;
    }
    return out + count;
}

} // namespace

namespace {

// Shade, inlined into the span loop. trunc is written as the conversion it equals below the
// clamp (which is itself a whole number), so no library call is made per step.
inline int ShadeLevel(const TextureSetup& st, int64_t s, int64_t t) {
    // The camera depth x 65536 at (s, t), in doubles: the products overflow 32 bits for texture
    // coordinates far along a plane seen edge-on.
    const double depth = static_cast<double>(st.depthS) * static_cast<double>(s >> 16) +
                         static_cast<double>(st.depthT) * static_cast<double>(t >> 16) + st.depth0;
    const double v = depth / 2048.0;
    const int64_t q = v >= 1.0e12    ? int64_t{1000000000000}
                      : v <= -1.0e12 ? -int64_t{1000000000000}
                                     : static_cast<int64_t>(v);
    const int64_t value = (0xF800 - q) * 32;
    const int64_t whole = std::clamp<int64_t>(value & ~int64_t{0xFFFF}, 0x10000, 0x1F0000);
    return static_cast<int>(whole | (value & 0xFFFF));
}

} // namespace

int CRenderContext::Shade(const TextureSetup& st, int64_t s, int64_t t) {
    return ShadeLevel(st, s, t);
}

void CRenderContext::DrawTexturedSpan(const Span& span) {
    uint8_t* out = &imagePixels[static_cast<size_t>(span.row - viewTop) * width + (span.x0 - viewLeft)];
    TextureSetup* st = span.setup;
    const CTexture* tex = st ? st->texture : nullptr;
    const size_t texels = tex ? static_cast<size_t>(std::max(tex->width, 0)) * std::max(tex->height, 0) : 0;
    if (!tex || tex->width <= 0 || tex->height <= 0 || tex->pixels.size() < texels) {
        std::memset(out, span.colour & 0xFF, static_cast<size_t>(span.x1 - span.x0));
        return;
    }
    if (IsSky(*tex)) {
        DrawSkySpan(span);
        return;
    }
    st->PrepareFrame(viewMatrix, focalX, focalY, frameNumber);
    const int dx = span.x0 - centreX, dy = span.row - centreY;
    double U = st->uBase + st->uPerX * dx + st->uPerY * dy;
    double V = st->vBase + st->vPerX * dx + st->vPerY * dy;
    double W = st->wBase + st->wPerX * dx + st->wPerY * dy;
    const double dU = 16 * st->uPerX, dV = 16 * st->vPerX, dW = 16 * st->wPerX;

    // s, t and light in 16.16, in 64 bits: far along a plane seen edge-on they pass 32 bits.
    double perW = 65536.0 / W;
    int64_t s = SaturateInt64(-U * perW), t = SaturateInt64(V * perW);
    int64_t light = ShadeLevel(*st, s, t);
    s += st->sOffset;
    t += st->tOffset;
    U += dU, V += dV, W += dW;

    const bool pow2 = IsPowerOfTwo(tex->width) && IsPowerOfTwo(tex->height);
    const bool masked = pow2 && tex->width <= 65536 && tex->height <= 65536;
    int widthShift = 0;
    while ((1 << widthShift) < tex->width)
        ++widthShift;
    int x = span.x0;
    while (x < span.x1) {
        const int runEnd = std::min(x + 16, span.x1);
        perW = 65536.0 / W;
        int64_t s2 = SaturateInt64(-U * perW), t2 = SaturateInt64(V * perW);
        const int64_t light2 = ShadeLevel(*st, s2, t2);
        s2 += st->sOffset;
        t2 += st->tOffset;
        const int64_t ds = (s2 - s) >> 4, dt = (t2 - t) >> 4, dl = (light2 - light) >> 4;
        if (masked)
            out = MaskedRun(out, runEnd - x, s, t, light, ds, dt, dl, tex->pixels.data(), widthShift,
                            static_cast<uint32_t>(tex->width - 1), static_cast<uint32_t>(tex->height - 1),
                            shadeTable);
        else if (pow2)
            out = TextureRun(out, runEnd - x, s, t, light, ds, dt, dl, *tex, MaskWrap{tex->width - 1},
                             MaskWrap{tex->height - 1}, shadeTable);
        else
            out = TextureRun(out, runEnd - x, s, t, light, ds, dt, dl, *tex, ModuloWrap{tex->width},
                             ModuloWrap{tex->height}, shadeTable);
        x = runEnd;
        s = s2, t = t2, light = light2;
        U += dU, V += dV, W += dW;
    }
}

void CRenderContext::DrawSkySpan(const Span& span) {
    const CTexture& sky = *span.setup->texture;
    uint8_t* out = &imagePixels[static_cast<size_t>(span.row - viewTop) * width + (span.x0 - viewLeft)];
    const double b = (span.row - centreY) / focalY;
    const auto& m = viewMatrix.m;
    auto sample = [&](int x, int64_t& sx, int64_t& sz) {
        const double a = (x - centreX) / focalX;
        const double k = std::sqrt(16384.0 / (a * a + b * b + 1));
        const double wx = m[0][0] * a * k + m[1][0] * b * k + m[2][0] * k;
        const double wz = m[0][2] * a * k + m[1][2] * b * k + m[2][2] * k;
        sx = SaturateInt64(wx * 65536.0);
        sz = SaturateInt64(wz * 65536.0);
    };
    int64_t sx, sz;
    sample(span.x0, sx, sz);
    int x = span.x0;
    while (x < span.x1) {
        const int runEnd = std::min(x + 16, span.x1);
        int64_t sx2, sz2;
        sample(runEnd, sx2, sz2);
        const int64_t dsx = (sx2 - sx) >> 4, dsz = (sz2 - sz) >> 4;
        for (; x < runEnd; ++x) {
            *out++ = sky.pixels[static_cast<size_t>((sz >> 16) & 127) * sky.width + ((sx >> 16) & 127)];
            sx += dsx;
            sz += dsz;
        }
        sx = sx2, sz = sz2;
    }
}

} // namespace keldo
