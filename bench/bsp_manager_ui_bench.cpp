// SPDX-License-Identifier: GPL-2.0-or-later
// The BSP manager's rebuilds of id's e1m1 in the editor, against the same rebuilds of the same
// world without the editor around them. The editor's runs go through the Tools menu's command
// with its four views open: the dialog, the progress bar, the events processed meanwhile and
// the undo step. Apart from that: the rebuild with its progress and events (the click of the
// dialog's button, rebuild_ms) and the redraw of the views that follows (redraw_ms). Each run
// is reported on its own (one iteration per repetition), so a run slower than the one before
// shows. Runs without a display unless QT_QPA_PLATFORM says otherwise (QT_QPA_PLATFORM=xcb
// with DISPLAY set: on an X server).

#include "app/Level.h"
#include "app/MainFrame.h"
#include "csg/BspTree.h"
#include "document/CommandIds.h"
#include "document/Document.h"
#include "support/Corpus.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace keldo {
namespace {

using bench::CorpusFolder;

// The main window with e1m1 open in its four views, as the editor shows it.
struct Editor {
    CMainFrame frame;
    CLevel* level = nullptr;
    Editor() {
        // What the import reports (textures without a WAD) is told in message boxes: closed here.
        auto* dismiss = new QTimer(&frame);
        QObject::connect(dismiss, &QTimer::timeout, [] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                box->accept();
        });
        dismiss->start(20);
        frame.resize(1600, 1000);
        frame.show();
        level = frame.OpenLevel(QString::fromStdString((CorpusFolder() / "maps" / "id_e1m1.map").string()));
        for (int i = 0; i < 20; ++i)
            QApplication::processEvents();
    }
};

Editor& TheEditor() {
    static Editor* editor = new Editor; // left to the end of the process, as the editor's window
    return *editor;
}

// Clicks the button of the BSP manager once it is up; the click lasts as long as the rebuild
// with its progress and the events served meanwhile, and adds its time to clicked.
void ClickInBspManager(const char* button, double& clicked) {
    QTimer::singleShot(0, [button, &clicked] {
        if (QWidget* modal = QApplication::activeModalWidget())
            if (auto* b = modal->findChild<QPushButton*>(QString::fromLatin1(button))) {
                const auto start = std::chrono::steady_clock::now();
                b->click();
                clicked += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            }
    });
}

void EditorRebuild(benchmark::State& state, const char* button) {
    Editor& editor = TheEditor();
    if (!editor.level) {
        state.SkipWithError("no corpus");
        return;
    }
    double redraw = 0, clicked = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        ClickInBspManager(button, clicked);
        editor.frame.OnCommand(cmd::kBspManager);
        const auto done = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(done - start).count());
        // The views' repaint the command asks for, reported apart: it follows any change.
        QApplication::processEvents();
        redraw += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - done).count();
    }
    state.counters["rebuild_ms"] = clicked / static_cast<double>(state.iterations());
    state.counters["redraw_ms"] = redraw / static_cast<double>(state.iterations());
    editor.level->doc().world.CollectStatistics();
    state.counters["nodes"] = editor.level->doc().world.nodeCount;
}

void BM_EditorQuickRebuild(benchmark::State& state) {
    EditorRebuild(state, "rebuildQuick");
}
void BM_EditorOptimalRebuild(benchmark::State& state) {
    EditorRebuild(state, "rebuildOptimal");
}

// The same world's rebuilds with nothing around them, as keldo-tool runs them.
void WorldRebuild(benchmark::State& state, bool optimal) {
    Editor& editor = TheEditor();
    if (!editor.level) {
        state.SkipWithError("no corpus");
        return;
    }
    CConstructiveBsp& world = editor.level->doc().world;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (optimal)
            world.OptimalRebuild(nullptr, false);
        else
            world.QuickRebuild(nullptr, false);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    world.CollectStatistics();
    state.counters["nodes"] = world.nodeCount;
}

void BM_WorldQuickRebuild(benchmark::State& state) {
    WorldRebuild(state, false);
}
void BM_WorldOptimalRebuild(benchmark::State& state) {
    WorldRebuild(state, true);
}

// One run per repetition, each reported, in this order: the bare rebuilds first, then the
// editor's, the optimal one several times running.
BENCHMARK(BM_WorldQuickRebuild)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(3);
BENCHMARK(BM_WorldOptimalRebuild)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(3);
BENCHMARK(BM_EditorQuickRebuild)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(3);
BENCHMARK(BM_EditorOptimalRebuild)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(4);

} // namespace
} // namespace keldo

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
