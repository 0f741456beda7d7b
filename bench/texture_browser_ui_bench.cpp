// SPDX-License-Identifier: GPL-2.0-or-later
// The texture browser with 3,000 textures (the corpus's lq_dev_legacy.wad, its 396 textures
// repeated under other names, as several large WADs browsed at once): filtering as one types,
// laying out, and drawing a window of the grid at the top, in the middle and at the end.

#include "textures/Texture.h"
#include "textures/TextureBrowserLayout.h"
#include "textures/ui/TextureView.h"
#include "support/Corpus.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace keldo {
namespace {

constexpr int kTextures = 3000;
constexpr int kWidth = 1200, kHeight = 900; // the browser window

using bench::CorpusFolder;

CTextureSet& Textures() {
    static CTextureSet set = [] {
        CTextureSet s;
        s.LoadPalette((CorpusFolder() / "wads" / "palette.lmp").string());
        CTextureSet wad;
        if (!wad.LoadWad((CorpusFolder() / "wads" / "lq_dev_legacy.wad").string()) || wad.textures.empty())
            return s;
        for (int i = 0; s.textureCount() < kTextures; ++i) {
            CTexture t = wad.textures[static_cast<size_t>(i) % wad.textures.size()];
            t.name = "w" + std::to_string(i / wad.textureCount()) + "_" + t.name;
            s.textures.push_back(std::move(t));
        }
        return s;
    }();
    return set;
}

int Tallest(const CTextureSet& set, const std::vector<int>& shown) {
    int tallest = 0;
    for (int i : shown)
        tallest = std::max(tallest, set.textures[static_cast<size_t>(i)].height);
    return tallest;
}

// One keystroke: the filter over every name, then the layout of what it lets through.
void BM_FilterAndLayout(benchmark::State& state) {
    CTextureSet& set = Textures();
    if (set.textures.empty()) {
        state.SkipWithError("no corpus");
        return;
    }
    const char* typed[] = {"", "b", "br", "bri", "bric", "brick"};
    const int label = TextureLabelHeight(QApplication::font());
    size_t k = 0, shown = 0;
    for (auto _ : state) {
        TextureFilter filter;
        filter.text = typed[k++ % std::size(typed)];
        const std::vector<int> list = filter.Shown(set);
        benchmark::DoNotOptimize(TextureBrowserLayout::Layout(set, list, kWidth, label));
        shown += list.size();
    }
    state.counters["textures"] = kTextures;
    state.counters["shown/keystroke"] = static_cast<double>(shown) / static_cast<double>(state.iterations());
}

// One frame of the browser window over every texture, scrolled to a fraction of the grid.
void BM_DrawWindow(benchmark::State& state) {
    CTextureSet& set = Textures();
    if (set.textures.empty()) {
        state.SkipWithError("no corpus");
        return;
    }
    const QFont font = QApplication::font();
    std::vector<int> all(set.textures.size());
    for (size_t i = 0; i < all.size(); ++i)
        all[i] = static_cast<int>(i);
    const Size total = TextureBrowserLayout::Layout(set, all, kWidth, TextureLabelHeight(font));
    const int tallest = Tallest(set, all);
    const int top = static_cast<int>(static_cast<long long>(std::max(0, total.height - kHeight)) * state.range(0) / 100);
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::black);
        QPainter p(&image);
        p.translate(0, -top);
        PaintTextureGrid(p, set, all, tallest, QRect(0, top, kWidth, kHeight), 0, "w3_brick1", font);
    }
    state.counters["gridHeight"] = total.height;
}

BENCHMARK(BM_FilterAndLayout)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawWindow)->Arg(0)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace keldo

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
