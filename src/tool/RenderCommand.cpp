// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/CFormat.h"
#include "qtgui/QtDeviceContext.h"
#include "settings/GlobalSettings.h"
#include "tool/LevelFiles.h"
#include "tool/ToolCommand.h"
#include "tool/ToolOutput.h"
#include "tool/ViewsCommands.h"
#include "views/LevelCameras.h"
#include "views/ViewDrawing.h"
#include "views/ViewState.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>

namespace keldo::tool {

namespace {

// Draws one view of a level into an image in memory and writes it as a PNG, timing the frames on
// request. Options are checked before the level is opened, so a mistyped one costs no load. A
// ViewState carries view type, zoom and camera from the options to DrawView; after the load and
// any rebuild, the player start may fill in the camera values not given. Qt is started last, just
// before painting.
int ViewTypeNamed(const std::string& name) {
    const std::pair<const char*, int> types[] = {
        {"top", cmd::kViewTop},     {"side", cmd::kViewSide},
        {"front", cmd::kViewFront}, {"wireframe", cmd::kView3dWireframe},
        {"solid", cmd::kViewSolid}, {"texture", cmd::kViewTexture},
    };
    for (const auto& [n, id] : types)
        if (name == n)
            return id;
    throw UsageError{"unknown view '" + name + "' (top, side, front, wireframe, solid or texture)"};
}

double NumberOption(const std::string& name, const std::string& text) {
    double v = 0;
    TextScanner scan(text);
    // Text left over after the number is refused too, so "12abc" does not pass as 12.
    if (!scan.Double(v) || !scan.Rest().empty())
        throw UsageError{name + " expects a number, not '" + text + "'"};
    return v;
}

// Qt's own notes about its environment (a missing runtime folder, fonts) are not the tool's to
// print: standard error carries the tool's messages only. Qt's critical errors still show.
void QuietQtNotes(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

// The plan views' labels are drawn with Qt's fonts, which need a GUI application; the tool
// never shows a window, so it always runs on the offscreen platform.
std::unique_ptr<QGuiApplication> StartFontSupport() {
    // An application that already exists is used as it is; the null answer means the caller owns
    // nothing.
    if (QCoreApplication::instance())
        return nullptr;
    qInstallMessageHandler(QuietQtNotes);
    // Must be set before the application is constructed, since Qt chooses its platform plugin
    // there. The message handler goes in earlier still, to catch notes from that start.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Static because QGuiApplication keeps referring to argc and argv for as long as it lives,
    // which is beyond this function's return.
    static int argc = 1;
    static char name[] = "keldo-tool";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
}

} // namespace

int RunRender(const std::vector<std::string>& args) {
    const ParsedArgs parsed = ParseArgs(
        args, {"--optimal", "--water", "--at-player-start", kQuietFlag},
        {"-o", "--view", "--size", "--eye", "--yaw", "--pitch", "--zoom", "--palette", "--wad", "--frames"});
    parsed.ExpectPositionals(1, "expected one level file");
    const std::string& out = parsed.RequiredOption("-o", "-o OUT.png is required");
    const std::string& level = parsed.positional[0];

    ViewState view;
    const std::string viewName = parsed.Option("--view") ? *parsed.Option("--view") : "solid";
    view.viewType = ViewTypeNamed(viewName);
    int width = 640, height = 480;
    if (const std::string* size = parsed.Option("--size")) {
        int wh[2] = {0, 0};
        const size_t x = size->find('x');
        // "640x480" is cut at the first x into "640" and "480"; a missing half yields no integer
        // and is refused. At four bytes a pixel the largest size allowed, 16384x16384, already
        // takes 1 GiB.
        if (x == std::string::npos || ScanInts(size->substr(0, x), &wh[0], 1) != 1 ||
            ScanInts(size->substr(x + 1), &wh[1], 1) != 1 || wh[0] < 1 || wh[1] < 1 || wh[0] > 16384 ||
            wh[1] > 16384)
            throw UsageError{"--size expects WxH, each 1 to 16384, not '" + *size + "'"};
        width = wh[0];
        height = wh[1];
    }
    if (const std::string* eye = parsed.Option("--eye")) {
        std::string text = *eye;
        // "0,64,-150" becomes "0 64 -150" for the scanner, so values parted by spaces are accepted
        // as well.
        std::replace(text.begin(), text.end(), ',', ' ');
        double v[3];
        if (ScanDoubles(text, v, 3) != 3)
            throw UsageError{"--eye expects X,Y,Z, not '" + *eye + "'"};
        view.renderer.eye = {v[0], v[1], v[2]};
    }
    if (const std::string* yaw = parsed.Option("--yaw"))
        view.renderer.yaw = NumberOption("--yaw", *yaw);
    if (const std::string* pitch = parsed.Option("--pitch"))
        view.renderer.TurnCamera(0, NumberOption("--pitch", *pitch), 0);
    // The floor keeps the zoom above zero, whatever is typed: 0 and -2 both become 0.001.
    if (const std::string* zoom = parsed.Option("--zoom"))
        view.zoom = std::max(0.001, NumberOption("--zoom", *zoom));
    int frames = 1;
    if (const std::string* n = parsed.Option("--frames")) {
        if (ScanInts(*n, &frames, 1) != 1 || frames < 1)
            throw UsageError{"--frames expects a count of at least 1, not '" + *n + "'"};
    }

    UseTexturesFor(level, parsed);
    // Leaves the use at its default, Needed, so a level whose world cannot be rebuilt is refused
    // instead of drawn empty.
    auto doc = LoadLevel("render", level);
    if (!doc)
        return kExitBadInput;
    PrintTextureProblems("render", *doc);
    RebuildAsAsked(parsed, doc->world);
    // The import's camera: at the player start, or the whole level from outside; --eye,
    // --yaw and --pitch given as well still decide.
    if (parsed.Has("--at-player-start") && IsPerspectiveView(view.viewType)) {
        // The start is worked out in a separate context so that values set from the options
        // survive. With --yaw 90 alone, eye and pitch come from the start and yaw stays 90.
        CRenderContext placed;
        PlaceAtPlayerStart(placed, *doc);
        if (!parsed.Option("--eye"))
            view.renderer.eye = placed.eye;
        if (!parsed.Option("--yaw"))
            view.renderer.yaw = placed.yaw;
        if (!parsed.Option("--pitch"))
            view.renderer.pitch = placed.pitch;
    }

    // Kept in a local until the function returns, because the drawing below needs the application
    // alive for its fonts.
    const auto fonts = StartFontSupport();
    QImage image(width, height, QImage::Format_RGB32);
    view.renderer.SetViewport(0, width, 0, height, doc->textures.paletteEntries.data());
    std::vector<double> times;
    for (int i = 0; i < frames; ++i) {
        // A new QImage holds uninitialised pixels, and later rounds would otherwise draw over the
        // previous frame.
        image.fill(Qt::black);
        QPainter painter(&image);
        QtDeviceContext dc(painter, image.size());
        const auto start = std::chrono::steady_clock::now();
        DrawView(view, *doc, dc);
        // Ending the painter before the clock is read counts its finishing work in the frame's
        // time; the fill and the painter's setup came before the start and are left out.
        painter.end();
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    if (parsed.Option("--frames")) {
        // Sorting puts the best time in front and the median in the middle. Four frames take index
        // 2, the slower of the middle pair. The list has at least one entry because frames is at
        // least 1.
        std::sort(times.begin(), times.end());
        std::printf("%d frames of %dx%d: best %.3f ms, median %.3f ms per frame\n", frames, width, height,
                    times.front(), times[times.size() / 2]);
    }

    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // Encoding into memory first means a failure here leaves the output path untouched, and
    // WriteOutput receives the whole file at once.
    if (!image.save(&buffer, "PNG"))
        return BadInput("render", "cannot encode the image");
    if (!WriteOutput("render", out, std::string_view(png.constData(), static_cast<size_t>(png.size()))))
        return kExitBadInput;
    ReportWritten(parsed, out,
                  std::to_string(width) + " x " + std::to_string(height) + ", " + viewName + " view");
    return kExitOk;
}

} // namespace keldo::tool
