// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/StartUp.h"

#include <QString>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace keldo {

namespace {

// Answers what it can before Qt runs, then watches Qt start. The command-line and display checks
// look only at the arguments and the environment, and print nothing themselves. The guard's
// constructor fills held and installs OnStartMessage, which works on that shared state; the
// destructor puts the former handler back and replays what was kept. A fatal message in between
// ends the process, so nothing is replayed then. There is a single held, so only one guard may
// live at a time.
constexpr const char* kDisplayAdvice = "(set DISPLAY or WAYLAND_DISPLAY, or use xvfb-run)";

// A variable that is set but empty counts as unset, so DISPLAY= does not pass for a display.
bool Set(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

// Qt's own options that take a value (QGuiApplication and QApplication), so that the value is
// not taken for a file.
bool QtOptionWithValue(const char* a) {
    for (const char* o : {"-platform", "-platformpluginpath", "-platformtheme", "-plugin", "-display",
                          "-qwindowgeometry", "-geometry", "-qwindowtitle", "-title", "-qwindowicon", "-icon",
                          "-style", "-stylesheet", "-session", "-name"})
        if (std::strcmp(a, o) == 0)
            return true;
    return false;
}

// What Qt said about its window system while it started, held until it either gives up or
// comes up.
struct HeldMessage {
    QtMsgType type;
    std::string category;
    QString text;
};
struct HeldMessages {
    QtMessageHandler previous = nullptr;
    std::vector<HeldMessage> lines;
    QString display; // from "could not connect to display X"
    bool displayRefused = false;
};
std::optional<HeldMessages> held;

void PassOn(QtMessageHandler previous, QtMsgType type, const QMessageLogContext& context,
            const QString& text) {
    if (previous)
        previous(type, context, text);
    else
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
}

void OnStartMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    // The category may be null, so that is tested first. Comparing six characters makes this a
    // prefix test: qt.qpa.xcb matches as well as qt.qpa.
    const bool platform = context.category && std::strncmp(context.category, "qt.qpa", 6) == 0;
    if (type != QtFatalMsg && !platform) {
        PassOn(held->previous, type, context, text);
        return;
    }
    if (type != QtFatalMsg) {
        static const QString refused = "could not connect to display";
        // What follows the phrase is the display's name: "could not connect to display :7" gives
        // ":7". When nothing follows, display stays empty and the fatal branch reports "no
        // display" instead.
        if (const qsizetype at = text.indexOf(refused); at >= 0) {
            held->displayRefused = true;
            held->display = text.mid(at + refused.size()).trimmed();
        }
        // The category is copied into a string because the context is only lent for this call. It
        // cannot be null here, since platform is true.
        held->lines.push_back({type, context.category, text});
        return;
    }
    if (held->displayRefused && held->display.isEmpty())
        std::fprintf(stderr, "keldo: no display %s\n", kDisplayAdvice);
    else if (held->displayRefused)
        std::fprintf(stderr, "keldo: cannot connect to display %s %s\n", qPrintable(held->display),
                     kDisplayAdvice);
    else
        std::fprintf(stderr, "keldo: cannot start the window system: %s\n",
                     qPrintable(text.section('\n', 0, 0)));
    // std::_Exit need not flush stdio's buffers, so the line is pushed out first.
    std::fflush(stderr);
    // Qt is half made: leave without running its destructors.
    std::_Exit(1);
}

} // namespace

// Files are passed over here. A Qt option takes the next argument with it, so "-platform --help"
// does not ask for help, and only the first unknown option is kept.
EditorCommandLine ReadEditorCommandLine(int argc, char** argv) {
    EditorCommandLine line;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (std::strcmp(a, "--help") == 0 || std::strcmp(a, "-h") == 0)
            line.help = true;
        else if (std::strcmp(a, "--version") == 0)
            line.version = true;
        else if (QtOptionWithValue(a))
            ++i;
        else if (std::strncmp(a, "--", 2) == 0 && std::strcmp(a, "--no-splash") != 0 &&
                 line.unknownOption.empty())
            line.unknownOption = a;
    }
    return line;
}

std::string EditorHelp(const std::string& manualPath) {
    std::string text = "usage: keldo [--no-splash] [FILE...]\n"
                       "\n"
                       "The KELDO level editor for Quake.\n"
                       "\n"
                       "  FILE          a level (.kld) to open, or a Quake map (.map) to import into a new\n"
                       "                level; with none, the editor starts on a new level\n"
                       "  --no-splash   start without the splash picture\n"
                       "  --help        this text\n"
                       "  --version     the version\n"
                       "\n"
                       "Qt's own options (-platform, -style, ...) are understood too.\n";
    text += manualPath.empty() ? "The manual is not installed; man keldo describes the editor.\n"
                               : "The manual: " + manualPath + "\n";
    return text;
}

std::optional<std::string> MissingDisplay(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "-platform") == 0)
            return std::nullopt;
    if (Set("QT_QPA_PLATFORM") || Set("DISPLAY") || Set("WAYLAND_DISPLAY"))
        return std::nullopt;
    return std::string("keldo: no display ") + kDisplayAdvice;
}

PlatformStartGuard::PlatformStartGuard() {
    // The state must exist before the handler goes in, because OnStartMessage dereferences held
    // without a test.
    held.emplace();
    held->previous = previous_ = qInstallMessageHandler(OnStartMessage);
}

PlatformStartGuard::~PlatformStartGuard() {
    // The former handler returns before the replay, and held is emptied last, since the loop still
    // reads its lines and lends out their category strings.
    qInstallMessageHandler(previous_);
    // Qt came up: what it said on the way is shown as it would have been.
    for (const HeldMessage& m : held->lines)
        PassOn(previous_, m.type, QMessageLogContext(nullptr, 0, nullptr, m.category.c_str()), m.text);
    held.reset();
}

} // namespace keldo
