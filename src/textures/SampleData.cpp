// SPDX-License-Identifier: GPL-2.0-or-later
#include "textures/SampleData.h"

#include "textures/Wad2Writer.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace keldo {

namespace {

// Ramps of the palette: the colour of shade 15 of each; shades run from near black up to it.
constexpr int kRampTop[16][3] = {
    {255, 255, 255}, {200, 150, 100}, {170, 190, 230}, {120, 180, 90},  // grey, brown, steel blue, green
    {230, 80, 70},   {240, 150, 50},  {250, 220, 90},  {230, 180, 150}, // red, orange, gold, peach
    {170, 110, 210}, {220, 100, 180}, {190, 170, 120}, {100, 170, 150}, // purple, magenta, tan, teal
    {240, 240, 140}, {80, 120, 240},  {255, 120, 20},  {255, 240, 200}, // pale yellow, blue, fire, bright
};

// Each value is a row number in kRampTop, so the two must keep the same order.
enum Ramp {
    kGrey,
    kBrown,
    kSteel,
    kGreen,
    kRed,
    kOrange,
    kGold,
    kPeach,
    kPurple,
    kMagenta,
    kTan,
    kTeal,
    kPale,
    kBlue,
    kFire,
    kBright
};

// A repeatable hash noise in 0..1.
double Noise(int x, int y, int seed) {
    // Unsigned arithmetic lets the products wrap without undefined behaviour. The result depends
    // on the arguments alone, so the textures come out the same on each run.
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 static_cast<uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return ((h ^ (h >> 16)) & 0xFFFF) / 65535.0;
}

// Noise smoothed over a period (in texels) that tiles across size.
double Smooth(int x, int y, int period, int size, int seed) {
    // Noise is taken at grid points one period apart and blended between them. With size 64 and
    // period 4 there are 16 cells; at x = 62 the right neighbour is cell 16, which wraps to 0, so
    // the edges meet. The size must be a multiple of the period for this.
    const int cells = std::max(1, size / period);
    const double fx = static_cast<double>(x) / period, fy = static_cast<double>(y) / period;
    const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
    const double tx = fx - x0, ty = fy - y0;
    auto at = [&](int cx, int cy) { return Noise(cx % cells, cy % cells, seed); };
    const double a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * tx;
    const double b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * tx;
    return a + (b - a) * ty;
}

// The fraction is dropped and the result held to 0..15, so patterns may overshoot: 15.9 gives 15
// and -2 gives 0.
uint8_t Shade(int ramp, double shade) {
    return static_cast<uint8_t>(RampColour(ramp, std::clamp(static_cast<int>(shade), 0, 15)));
}

CTexture Make(const std::string& name, int w, int h, const std::function<uint8_t(int, int)>& texel) {
    CTexture t;
    t.name = name;
    t.width = w;
    t.height = h;
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * h);
    // The patterns get x and y from 0 up, which their divisions and remainders rely on.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixels[static_cast<size_t>(y) * w + x] = texel(x, y);
    t.pixels = TexelData(std::move(pixels));
    return t;
}

// Steel panels with bevelled seams and rivets: the default brush texture.
uint8_t Tech(int x, int y) {
    const int px = x % 32, py = y % 32;
    double s = 9 + 2 * Smooth(x, y, 4, 64, 1) - 1;
    // Order matters: the dark seam wins over the light bevel beside it, and that over the shaded
    // far edge.
    if (px == 0 || py == 0)
        s = 3;
    else if (px == 1 || py == 1)
        s = 12;
    else if (px == 31 || py == 31)
        s = 5;
    if ((px == 5 || px == 26) && (py == 5 || py == 26))
        s = 14;
    // The plate is two shades darker than the panel, except its top row, which ends one shade
    // lighter.
    if (py >= 12 && py <= 19 && px >= 8 && px <= 23) // a recessed plate
        return Shade(kSteel, s - 2 + (py == 12 ? 3 : 0));
    return Shade(kSteel, s);
}

uint8_t Brick(int x, int y) {
    const int row = y / 16, py = y % 16;
    // Odd rows shift by half a brick: in row 1 the upright joint falls at x = 15 instead of 31.
    const int px = (x + (row % 2) * 16) % 32;
    if (py == 15 || px == 31)
        return Shade(kGrey, 4 + 2 * Noise(x, y, 2));
    const double n = Smooth(x, y, 4, 64, 3) * 3 + Noise(x / 32 + row * 7, row, 4) * 3;
    // Subtracting -2 makes the brick's top row two shades lighter.
    return Shade(kRed, 6 + n - (py == 0 ? -2 : 0));
}

uint8_t Floor(int x, int y) {
    // Tiles alternate by the parity of column plus row: tile (1, 0) is dark, (1, 1) light.
    const bool dark = ((x / 32) + (y / 32)) % 2 == 1;
    const int px = x % 32, py = y % 32;
    if (px == 0 || py == 0)
        return Shade(kGrey, 3);
    return Shade(kTan, (dark ? 6 : 9) + 3 * Smooth(x, y, 8, 64, 5));
}

uint8_t Wood(int x, int y) {
    const int plank = x / 16;
    if (x % 16 == 0)
        return Shade(kBrown, 3);
    // Each plank's noise slides its grain by up to 64 texels, so neighbouring planks do not line
    // up; the smooth noise bends the lines.
    const double grain = std::sin((y + Noise(plank, 0, 6) * 64) * 0.35 + Smooth(x, y, 8, 64, 7) * 4);
    return Shade(kBrown, 8 + 2.5 * grain + Noise(plank, 1, 8) * 2);
}

uint8_t Water(int x, int y) {
    // One full turn over 64 texels. x and y are multiplied only by whole numbers of it, so the
    // waves join at the edges. The wave stays within -2..2, giving shades 3 to 13.
    const double a = 2 * 3.14159265358979 / 64;
    const double wave = std::sin(x * a * 2 + std::sin(y * a) * 2) + std::sin(y * a * 3 + std::sin(x * a * 2));
    return Shade(kBlue, 8 + 2.5 * wave);
}

uint8_t Metal(int x, int y) {
    // Adding 64 keeps the remainder from going negative: x - y = -3 would give -3, which passes
    // the test for a ridge, while 61 gives 5.
    const bool ridge = ((x + y) % 8) < 2 || ((x - y + 64) % 8) < 2;
    return Shade(kGrey, (ridge ? 11 : 7) + Noise(x, y, 9) * 2);
}

uint8_t Light(int x, int y) {
    const int px = x % 32, py = y % 32;
    if (px < 2 || py < 2 || px > 29 || py > 29)
        return Shade(kGrey, 6);
    return Shade(kBright, 13 + Noise(x, y, 10) * 2);
}

uint8_t Door(int x, int y) {
    const int px = x % 64;
    if (px < 3 || px > 60 || y < 3 || y > 124)
        return Shade(kOrange, 5);
    // The border test comes first and hides the band at y = 0, so bands show at 32, 64 and 96.
    if ((y % 32) < 2)
        return Shade(kGold, 12);
    return Shade(kOrange, 8 + Smooth(x, y, 8, 64, 11) * 3);
}

// Clouds in the left 128 x 128 (the dome), darker clouds in the right half.
uint8_t Sky(int x, int y) {
    // x % 128 gives both halves the same cloud shapes. The weights add up to 1, so c stays within
    // 0..1.
    const double c = Smooth(x % 128, y, 16, 128, 12) * 0.6 + Smooth(x % 128, y, 8, 128, 13) * 0.4;
    if (x >= 128)
        return Shade(kPurple, 2 + c * 6);
    return c > 0.55 ? Shade(kGrey, 9 + (c - 0.55) * 12) : Shade(kBlue, 6 + c * 6);
}

} // namespace

std::string SamplePalette() {
    std::string out(768, '\0');
    for (int ramp = 0; ramp < 16; ++ramp)
        for (int shade = 0; shade < 16; ++shade)
            for (int k = 0; k < 3; ++k) {
                // Grey runs from true black; the colour ramps start from a dim tone of their hue.
                const double f = ramp == 0 ? shade / 15.0 : (shade + 1) / 16.0;
                // RampColour places the entry just as it does for Shade, so texels and palette
                // agree. Brown's red runs from 200 / 16, rounded to 13, up to the full 200.
                out[static_cast<size_t>(3 * RampColour(ramp, shade) + k)] =
                    static_cast<char>(std::lround(kRampTop[ramp][k] * f));
            }
    return out;
}

std::vector<CTexture> SampleTextures() {
    // The sizes belong to the patterns: Door has its lower border at y 125 to 127, and Sky changes
    // halves at x = 128.
    return {
        Make("tech05_1", 64, 64, Tech), Make("brick1", 64, 64, Brick),  Make("floor01", 64, 64, Floor),
        Make("wood1", 64, 64, Wood),    Make("metal2", 32, 32, Metal),  Make("light1", 32, 32, Light),
        Make("door01", 64, 128, Door),  Make("*water0", 64, 64, Water), Make("sky4", 256, 128, Sky),
    };
}

std::string SampleWad() {
    // The lumps keep pointers to these textures, so the vector must stay alive and unchanged until
    // BuildWad2 returns.
    const std::vector<CTexture> textures = SampleTextures();
    const std::string palette = SamplePalette();
    std::vector<WadLump> lumps;
    lumps.push_back({'@', "palette", std::vector<uint8_t>(palette.begin(), palette.end()), nullptr});
    for (const CTexture& t : textures)
        lumps.push_back({'D', t.name, {}, &t});
    return BuildWad2(lumps);
}

} // namespace keldo
