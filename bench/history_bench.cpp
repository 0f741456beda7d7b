// SPDX-License-Identifier: GPL-2.0-or-later
// Undo and redo on id_e1m1 (1,257 brushes, 368 entities): the time to take a step back and to
// make it again, the world included; the memory a step holds (the "step_bytes" counter); and
// a drag, whose mouse moves must cost what they cost without a history.

#include "document/Document.h"
#include "exchange/MapFile.h"
#include "platform/Prompts.h"
#include "settings/GlobalSettings.h"
#include "support/Corpus.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

namespace keldo {
namespace {

std::string CorpusMap(const char* name) {
    return (bench::CorpusFolder() / "maps" / name).string();
}

// id_e1m1 imported and opened as the editor opens a level file: the world is its quick rebuild.
// Drags move along every axis.
std::unique_ptr<CKELDODoc> OpenE1m1() {
    Globals().activeAxisMask = kAxisX | kAxisY | kAxisZ;
    const std::string map = CorpusMap("id_e1m1.map");
    if (!std::filesystem::exists(map))
        return nullptr;
    CKELDODoc imported;
    ImportMap(imported, map, imported.prompts());
    return CKELDODoc::OpenText(imported.SaveText(), "e1m1.kld");
}

// id_e1m1 opened, or none (the benchmark skipped) without the corpus.
std::unique_ptr<CKELDODoc> OpenE1m1(benchmark::State& state) {
    auto doc = OpenE1m1();
    if (!doc)
        state.SkipWithError("no corpus");
    return doc;
}

CKeldoBrush* BrushAt(CKELDODoc& doc, int index) {
    CKeldoBrush* b = doc.brushList;
    for (int i = 0; b && b->next && i < index; ++i)
        b = b->next;
    return b;
}

// A placed brush in the middle of the level becomes the brush under edit.
CKeldoBrush* EditPlacedBrush(CKELDODoc& doc) {
    doc.currentBrush = BrushAt(doc, 600);
    doc.editingPlacedBrush = 1;
    return doc.currentBrush;
}

// The scratch brush in the middle of a placed brush, where a subtraction cuts the world.
void PlaceScratchInside(CKELDODoc& doc, CKeldoBrush& brush) {
    brush.UpdateWorld();
    const Vector3 c = 0.5 * (brush.boundsMin + brush.boundsMax);
    doc.scratchBrush.placement.SetIdentity();
    doc.scratchBrush.placement.Translate(c.x, c.y, c.z);
    doc.scratchBrush.position[0] = doc.scratchBrush.livePosition[0] = c;
}

void Drag(CKELDODoc& doc, int steps) {
    for (int i = 0; i < steps; ++i)
        doc.MoveStep(-4, 0, -2);
    doc.EndMove();
}

// Times the undo (or, with redo set, the redo) of the level's last step.
void TimeUndoOrRedo(benchmark::State& state, CKELDODoc& doc, bool redo) {
    state.counters["step_bytes"] = static_cast<double>(doc.history.LastStepBytes());
    for (auto _ : state) {
        if (redo) {
            state.PauseTiming();
            doc.OnUndo();
            state.ResumeTiming();
            doc.OnRedo();
        } else {
            doc.OnUndo();
            state.PauseTiming();
            doc.OnRedo();
            state.ResumeTiming();
        }
    }
}

void BM_SubtractOnE1m1(benchmark::State& state) {
    auto doc = OpenE1m1(state);
    if (!doc)
        return;
    PlaceScratchInside(*doc, *BrushAt(*doc, 600));
    doc->OnSubtractBrush();
    TimeUndoOrRedo(state, *doc, state.range(0) != 0);
}
BENCHMARK(BM_SubtractOnE1m1)->ArgName("redo")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_DragOnE1m1(benchmark::State& state) {
    auto doc = OpenE1m1(state);
    if (!doc)
        return;
    EditPlacedBrush(*doc);
    Drag(*doc, 40);
    TimeUndoOrRedo(state, *doc, state.range(0) != 0);
}
BENCHMARK(BM_DragOnE1m1)->ArgName("redo")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ImportE1m1(benchmark::State& state) {
    const std::string map = CorpusMap("id_e1m1.map");
    if (!std::filesystem::exists(map)) {
        state.SkipWithError("no corpus");
        return;
    }
    CKELDODoc doc;
    struct OneFile : Prompts {
        std::string path;
        void MessageBox(const std::string&) override {}
        std::optional<std::string> OpenFile(const FileDialogOptions&) override { return path; }
        std::optional<std::string> SaveFile(const FileDialogOptions&) override { return std::nullopt; }
        std::optional<Colour> ChooseColour(Colour) override { return std::nullopt; }
    } prompts;
    prompts.path = map;
    doc.SetPrompts(&prompts);
    doc.OnImportMap();
    TimeUndoOrRedo(state, doc, state.range(0) != 0);
}
BENCHMARK(BM_ImportE1m1)->ArgName("redo")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One mouse move of a drag on e1m1, through the document (with its drag recording under way)
// and straight on the brush (what a move cost before there was a history).
void BM_DragStepOnE1m1(benchmark::State& state) {
    auto doc = OpenE1m1(state);
    if (!doc)
        return;
    CKeldoBrush* brush = EditPlacedBrush(*doc);
    const bool document = state.range(0) != 0;
    for (auto _ : state) {
        if (document)
            doc->MoveStep(-1, 0, 0);
        else
            brush->MoveDrag(-1, 0, 0);
        benchmark::DoNotOptimize(brush->moveMatrix.m[0][3]);
    }
    doc->EndMove();
}
BENCHMARK(BM_DragStepOnE1m1)->ArgName("document")->Arg(0)->Arg(1);

// A whole drag of one step on e1m1, from the press to the release: the copy taken at its
// first step and the step recorded at its end.
void BM_DragPressToReleaseOnE1m1(benchmark::State& state) {
    auto doc = OpenE1m1(state);
    if (!doc)
        return;
    EditPlacedBrush(*doc);
    for (auto _ : state) {
        Drag(*doc, 1);
        state.PauseTiming();
        doc->OnUndo(); // the history stays one step long
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DragPressToReleaseOnE1m1)->Unit(benchmark::kMicrosecond);

// A quick rebuild of a world that lagged behind its brushes keeps a copy of that world.
void BM_QuickRebuildOnE1m1(benchmark::State& state) {
    auto doc = OpenE1m1(state);
    if (!doc)
        return;
    EditPlacedBrush(*doc);
    Drag(*doc, 10);
    doc->OnQuickBsp();
    TimeUndoOrRedo(state, *doc, state.range(0) != 0);
}
BENCHMARK(BM_QuickRebuildOnE1m1)->ArgName("redo")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace keldo
