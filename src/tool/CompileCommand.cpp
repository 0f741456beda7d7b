// SPDX-License-Identifier: GPL-2.0-or-later
#include "compile/CompilePlan.h"
#include "compile/CompileRun.h"
#include "compile/PointFile.h"
#include "compile/ProfileFile.h"
#include "tool/LevelFiles.h"
#include "tool/Subcommands.h"
#include "tool/ToolCommand.h"

#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace keldo::tool {

namespace {

// Compiles a level from the command line: picks a profile, loads the level, plans the steps,
// exports the map and then polls the run until it ends. The profile comes either from the settings
// by name or from the default one with its programs replaced, never from both. Each stage needs
// the result of the one before and leaves with an error exit when it fails, so no compiler starts
// on a bad plan or a failed export. A signal handler and the polling loop share one flag, through
// which an interrupt becomes a cancelled run.
constexpr const char* kCommand = "compile";
// The shell convention for a program ended by Ctrl+C: 128 plus 2, the number of SIGINT. SIGTERM
// sets the same flag and so gives 130 as well.
constexpr int kExitInterrupted = 130;

// Of a type that a signal handler may write; the handler does nothing else and leaves the
// cancelling to the loop in RunCompile.
volatile std::sig_atomic_t interrupted = 0;

extern "C" void OnInterrupt(int) {
    interrupted = 1;
}

// The steps' output passed through as it comes, the run's own lines on standard error.
class PassThrough final : public CompileEvents {
public:
    // Written by length, since a string_view need not end in a zero byte, and flushed at once so
    // that progress shows as it comes.
    void Output(OutputStream stream, std::string_view text) override {
        std::FILE* to = stream == OutputStream::Out ? stdout : stderr;
        std::fwrite(text.data(), 1, text.size(), to);
        std::fflush(to);
    }
    void Note(LogLineKind, const std::string& text) override {
        // Standard output is flushed first so that a note does not overtake the step output it
        // follows.
        std::fflush(stdout);
        std::fprintf(stderr, "%s\n", text.c_str());
    }
};

// The default profile with the programs given: "none" leaves light or vis out.
CompileProfile ProfileFromOptions(const ParsedArgs& parsed) {
    CompileProfile profile = DefaultProfile();
    const char* options[] = {"--qbsp", "--light", "--vis"};
    std::vector<CompileStep> steps;
    // Options and steps are paired by position, so the default profile must list qbsp, light and
    // vis in this order. With "--light none --vis myvis" the result is two steps, qbsp unchanged
    // and vis running myvis.
    for (size_t i = 0; i < 3; ++i) {
        CompileStep step = profile.steps[i];
        if (const std::string* program = parsed.Option(options[i])) {
            if (*program == "none" && i == 0)
                throw UsageError{"qbsp cannot be left out"};
            if (*program == "none")
                continue;
            step.program = *program;
        }
        steps.push_back(step);
    }
    profile.steps = steps;
    return profile;
}

// Problems in the profiles file are only warnings; just a name that is not found gives no profile,
// which RunCompile turns into a bad input exit.
std::optional<CompileProfile> ProfileFromSettings(const std::string& name) {
    const std::string path = DefaultProfilesPath();
    std::vector<std::string> problems;
    const ProfileSet set = LoadProfiles(path, &problems);
    for (const std::string& p : problems)
        PrintError(kCommand, "warning: " + p);
    if (const CompileProfile* profile = set.Find(name))
        return *profile;
    PrintError(kCommand,
               "no compile profile named \"" + name + "\" in " + (path.empty() ? "the settings" : path));
    return std::nullopt;
}

// Ends the running step when the user interrupts, since the steps run in process groups of
// their own that the terminal's Ctrl+C does not reach.
struct InterruptHandlers {
    // The actions in force before, put back by the destructor.
    struct sigaction oldInt {
    }, oldTerm{};
    InterruptHandlers() {
        struct sigaction action {};
        action.sa_handler = OnInterrupt;
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, &oldInt);
        sigaction(SIGTERM, &action, &oldTerm);
    }
    ~InterruptHandlers() {
        sigaction(SIGINT, &oldInt, nullptr);
        sigaction(SIGTERM, &oldTerm, nullptr);
    }
};

} // namespace

// keldo-tool compile LEVEL.kld [--profile NAME] [--qbsp PATH] [--light PATH|none]
// [--vis PATH|none] [--out DIR]: the editor's Build without a window.
int RunCompile(const std::vector<std::string>& args) {
    const ParsedArgs parsed = ParseArgs(args, {}, {"--profile", "--qbsp", "--light", "--vis", "--out"});
    parsed.ExpectPositionals(1, "expected a level file");
    std::optional<CompileProfile> profile;
    if (const std::string* name = parsed.Option("--profile")) {
        if (parsed.Option("--qbsp") || parsed.Option("--light") || parsed.Option("--vis"))
            throw UsageError{
                "--qbsp, --light and --vis choose the programs of the default profile, not of --profile"};
        profile = ProfileFromSettings(*name);
        if (!profile)
            return kExitBadInput;
    } else {
        profile = ProfileFromOptions(parsed);
    }

    const std::string& levelPath = parsed.positional[0];
    auto doc = LoadLevel(kCommand, levelPath);
    if (!doc)
        return kExitBadInput;
    CompileRequest request;
    request.levelPath = levelPath;
    request.withGame = false;
    if (const std::string* out = parsed.Option("--out"))
        request.outputFolder = *out;
    std::vector<std::string> problems;
    const auto plan = PlanCompile(*profile, request, problems);
    if (!plan) {
        for (const std::string& p : problems)
            PrintError(kCommand, p);
        return kExitBadInput;
    }
    std::string error;
    if (!ExportForCompile(*doc, *plan, &error))
        return BadInput(kCommand, error);

    PassThrough events;
    CompileRun run(*plan, events);
    {
        // The handlers last only for this block, so afterwards the signals act as they did before.
        InterruptHandlers handlers;
        interrupted = 0;
        run.Start();
        // Poll returns true while the run goes on. After an interrupt the loop keeps polling, and
        // cancelling, until the run has really ended, so its state can be read below.
        while (run.Poll(100))
            if (interrupted)
                run.Cancel();
    }
    if (run.state() == RunState::Cancelled)
        return kExitInterrupted;

    // A point file means the level leaks, and that fails the command even when every step
    // succeeded and even when the file cannot be read.
    if (::access(plan->pointFilePath.c_str(), F_OK) == 0) {
        std::string why;
        if (const auto points = ReadPointFile(plan->pointFilePath, &why))
            std::fprintf(stderr, "leak: %s (%zu points)\n", plan->pointFilePath.c_str(), points->size());
        else
            std::fprintf(stderr, "leak: %s (the point file cannot be read: %s)\n",
                         plan->pointFilePath.c_str(), why.c_str());
        return kExitBadInput;
    }
    return run.state() == RunState::Succeeded ? kExitOk : kExitBadInput;
}

} // namespace keldo::tool
