// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "compile/CompileProfile.h"
#include "compile/CompileRun.h"
#include "compile/LogLines.h"
#include "compile/ui/CompileLogDock.h"
#include "views/EditingView.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace keldo {

class CCompileDialog;
class CLevel;
class CMainFrame;
class Prompts;

// The Build menu: the Compile dialog and its profiles, F9 for the profile run last, the run
// itself (driven from a timer, so the editor never waits on a compiler), its log dock, and
// the leak path: read after a compile or loaded by hand, shown or hidden, walked by the cameras.
class CBuildCommands : public QObject, private CompileEvents {
    Q_OBJECT
public:
    explicit CBuildCommands(CMainFrame& frame);
    ~CBuildCommands() override;

    // The Build commands; false for any other id.
    bool OnCommand(int id);
    std::optional<ViewCommandState> UpdateCommand(int id) const;

    // Where the profiles are kept: the settings file, unless a test says otherwise.
    void SetProfilesPath(const std::string& path) { profilesPath_ = path; }
    const std::string& profilesPath() const { return profilesPath_; }
    // Shows the Compile dialog and answers its result; replaced by tests.
    void SetDialogRunner(std::function<int(CCompileDialog&)> run) { runDialog_ = std::move(run); }

    CCompileLogDock* logDock() const { return dock_; }
    bool Running() const { return run_ && !run_->Done(); }
    const CompileRun* run() const { return run_.get(); }

    // How often the running compile is looked at, and how much of its output is taken each time.
    static constexpr int kTickMs = 30;
    static constexpr size_t kBytesPerTick = 1024 * 1024;

signals:
    void compileFinished();

private:
    void OpenDialog();
    void RunLastProfile();
    void Compile(ProfileSet set, const std::string& profileName);
    void Tick();
    void Finish();
    void LoadPointFile();
    void StepAlongLeak(int step);
    void ShowLeak(CLevel& level, const std::vector<Vector3>& points, const std::string& file);
    // Reads the profiles; what the file held that could not be read waits in profileWarnings_
    // for the log, and the file is kept as it was before it is next written.
    ProfileSet LoadProfileSet();
    bool SaveProfileSet(const ProfileSet& set, std::string* error);
    void Log(LogLineKind kind, const std::string& text);
    // Output lines, marked, wait in pending_ until the next flush to the log; all also takes
    // the unfinished last lines.
    void AddOutputLines(std::vector<std::string>& lines);
    void FlushOutput(bool all);
    void ShowStatus();
    Prompts& prompts() const;

    // CompileEvents.
    void StepStarted(int index, int count, const PlannedStep& step) override;
    void Output(OutputStream stream, std::string_view text) override;
    void Note(LogLineKind kind, const std::string& text) override;

    CMainFrame& frame_;
    CCompileLogDock* dock_;
    std::string profilesPath_;
    std::function<int(CCompileDialog&)> runDialog_;
    std::unique_ptr<CompileRun> run_;
    QPointer<CLevel> level_; // the level being compiled
    QTimer timer_;
    LineSplitter outLines_, errLines_;
    std::vector<CCompileLogDock::Line> pending_;
    std::string stepTitle_;
    std::vector<CCompileLogDock::Line> profileWarnings_;
    bool keepDamagedFile_ = false;
};

} // namespace keldo
