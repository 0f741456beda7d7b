// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/BuildCommands.h"

#include "app/BuildCommandIds.h"
#include "app/CommandTable.h"
#include "app/Level.h"
#include "app/MainFrame.h"
#include "compile/CompilePlan.h"
#include "compile/PointFile.h"
#include "compile/ProfileFile.h"
#include "compile/ui/CompileDialog.h"
#include "document/Document.h"
#include "platform/Files.h"
#include "platform/Prompts.h"
#include "views/LeakPathView.h"
#include "views/ui/KeldoView.h"

#include <QStatusBar>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <unistd.h>

namespace keldo {

using namespace cmd;

namespace {

// Runs the Build menu: it picks a profile, exports the level, runs the compile steps and shows
// their log and any leak. Compile starts a run and a timer polls it through Tick; the run reports
// back through StepStarted, Output and Note, which queue lines in pending_ until FlushOutput hands
// them to the dock. Finish closes the run and draws the leak path in the level that was compiled.
QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

// "1:05".
QString MinutesSeconds(CompileRun::Clock::duration d) {
    // Whole seconds, rounded down, and minutes are not carried into hours: 3,700 s gives "61:40".
    const long long s = std::chrono::duration_cast<std::chrono::seconds>(d).count();
    return QString("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QChar('0'));
}

// Each line brings its own leading newline, so the result can follow a heading directly, and no
// lines give no text.
std::string Bulleted(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines)
        text += "\n- " + l;
    return text;
}

} // namespace

// The frame is the Qt parent of both this object and the dock, so it deletes them. The timer is
// only set up here; Compile starts it once a run is under way.
CBuildCommands::CBuildCommands(CMainFrame& frame)
    : QObject(&frame), frame_(frame), dock_(new CCompileLogDock(&frame)),
      profilesPath_(DefaultProfilesPath()) {
    frame_.addDockWidget(Qt::BottomDockWidgetArea, dock_);
    dock_->hide();
    connect(dock_, &CCompileLogDock::cancelRequested, this, [this] {
        if (run_)
            run_->Cancel();
    });
    timer_.setInterval(kTickMs);
    connect(&timer_, &QTimer::timeout, this, &CBuildCommands::Tick);
}

// A compile still running when the editor closes is ended with it.
CBuildCommands::~CBuildCommands() = default;

Prompts& CBuildCommands::prompts() const {
    return frame_.prompts();
}

// True means the id belongs to this menu, even if there was nothing to do, such as a cancel
// without a run. False leaves the id to the caller.
bool CBuildCommands::OnCommand(int id) {
    switch (id) {
    case kBuildCompile:
        OpenDialog();
        return true;
    case kBuildRunLast:
        RunLastProfile();
        return true;
    case kBuildCancel:
        if (run_)
            run_->Cancel();
        return true;
    case kBuildShowLog:
        dock_->setVisible(!dock_->isVisible());
        return true;
    case kBuildLoadPointFile:
        LoadPointFile();
        return true;
    case kBuildShowLeak:
        if (CLevel* level = frame_.activeLevel()) {
            level->doc().leakPath.visible = !level->doc().leakPath.visible;
            level->UpdateAllViews();
        }
        return true;
    case kBuildNextLeakPoint:
        StepAlongLeak(1);
        return true;
    case kBuildPreviousLeakPoint:
        StepAlongLeak(-1);
        return true;
    default:
        return false;
    }
}

std::optional<ViewCommandState> CBuildCommands::UpdateCommand(int id) const {
    const CLevel* level = frame_.activeLevel();
    const bool leak = level && !level->doc().leakPath.Empty();
    ViewCommandState s;
    switch (id) {
    case kBuildCompile:
    case kBuildRunLast:
        s.enabled = level && !Running();
        return s;
    case kBuildCancel:
        s.enabled = Running();
        return s;
    case kBuildShowLog:
        s.checkable = true;
        // isVisibleTo asks whether the dock would show if the frame did, so the check mark does
        // not depend on the frame itself being on screen.
        s.checked = dock_->isVisibleTo(&frame_);
        return s;
    case kBuildLoadPointFile:
        s.enabled = level != nullptr;
        return s;
    case kBuildShowLeak:
        s.enabled = leak;
        s.checkable = true;
        s.checked = leak && level->doc().leakPath.visible;
        return s;
    case kBuildNextLeakPoint:
    case kBuildPreviousLeakPoint:
        s.enabled = leak;
        return s;
    default:
        return std::nullopt;
    }
}

// Reads the file afresh and replaces the earlier warnings. Any problem also sets keepDamagedFile_,
// which makes the next save copy the file first.
ProfileSet CBuildCommands::LoadProfileSet() {
    std::vector<std::string> problems;
    ProfileSet set = LoadProfiles(profilesPath_, &problems);
    profileWarnings_.clear();
    for (const std::string& p : problems)
        profileWarnings_.push_back({"Compile profiles: " + p, LogLineKind::Warning});
    keepDamagedFile_ = !problems.empty();
    return set;
}

// If the copy cannot be made, nothing is saved and the flag stays set, so a later save tries the
// copy again. The error pointer may be null.
bool CBuildCommands::SaveProfileSet(const ProfileSet& set, std::string* error) {
    // What could not be read is not written back: the file as it was is kept beside it first.
    if (keepDamagedFile_) {
        const std::string kept = profilesPath_ + ".bad";
        std::string why;
        const auto old = ReadWholeFile(profilesPath_, &why);
        if (!old || !WriteFileAtomically(kept, *old, &why)) {
            if (error)
                *error = "cannot keep a copy of the profiles file as it was: " + why;
            return false;
        }
        profileWarnings_.push_back(
            {"The compile profiles file as it was is kept as " + kept, LogLineKind::Warning});
        keepDamagedFile_ = false;
    }
    return SaveProfiles(profilesPath_, set, error);
}

void CBuildCommands::OpenDialog() {
    if (Running())
        return;
    ProfileSet set = LoadProfileSet();
    if (!profileWarnings_.empty()) {
        dock_->AppendLines(profileWarnings_);
        dock_->show();
    }
    const CompileProfile* last = set.Last();
    CCompileDialog dialog(set, last ? Q(last->name) : QString(), &frame_);
    // runDialog_, when set, takes the place of the modal loop and must return the same result
    // codes.
    const int result = runDialog_ ? runDialog_(dialog) : dialog.exec();
    if (result == CCompileDialog::Cancelled)
        return;
    ProfileSet edited = dialog.profiles();
    const int chosen = dialog.currentProfile();
    // A compile result without a valid profile index falls through to the plain save below.
    if (result == CCompileDialog::CompileChosen && chosen >= 0 &&
        chosen < static_cast<int>(edited.profiles.size())) {
        // The name is copied because edited, which holds the original, is moved away in the call.
        const std::string name = edited.profiles[static_cast<size_t>(chosen)].name;
        Compile(std::move(edited), name); // saves them with the name as the last run
        return;
    }
    std::string error;
    if (!SaveProfileSet(edited, &error))
        prompts().MessageBox("Cannot save the compile profiles: " + error);
}

void CBuildCommands::RunLastProfile() {
    if (Running())
        return;
    ProfileSet set = LoadProfileSet();
    // The set is copied rather than moved, since last may point into it and its name is used
    // throughout the call.
    if (const CompileProfile* last = set.Last())
        Compile(set, last->name);
}

// Everything that can refuse the compile (no level, no file name, no plan, a failed export) comes
// before the old leak path is cleared and the log restarted, so a refusal leaves both as they
// were.
void CBuildCommands::Compile(ProfileSet set, const std::string& profileName) {
    CLevel* level = frame_.activeLevel();
    const CompileProfile* profile = set.Find(profileName);
    if (!level || !profile || Running())
        return;
    if (level->path().empty()) {
        prompts().MessageBox("Save the level before compiling it: the compiled files are named after it.");
        // Save As can be cancelled, hence the second look at the path.
        frame_.OnCommand(kFileSaveAs);
        if (level->path().empty())
            return;
    }
    // Set before saving, so that the file names this profile for RunLastProfile. A failed save
    // only adds a warning and the compile goes on.
    set.last = profileName;
    std::string error;
    if (!SaveProfileSet(set, &error))
        profileWarnings_.push_back({"Cannot save the compile profiles: " + error, LogLineKind::Warning});

    CompileRequest request;
    request.levelPath = level->path();
    std::vector<std::string> problems;
    const auto plan = PlanCompile(*profile, request, problems);
    if (!plan) {
        prompts().MessageBox("The profile \"" + profileName + "\" cannot run:" + Bulleted(problems));
        return;
    }
    if (!ExportForCompile(level->doc(), *plan, &error)) {
        prompts().MessageBox("Cannot export the level for the compile: " + error);
        return;
    }
    // The old leak belonged to the level as it was; this compile tells anew.
    level->doc().leakPath.Clear();
    level->UpdateAllViews();

    // Another level may be active by the time the run ends, so Finish uses this one and tests it
    // first.
    level_ = level;
    outLines_ = {};
    errLines_ = {};
    pending_.clear();
    stepTitle_.clear();
    dock_->Begin(Q("Compiling " + plan->levelName + " with \"" + profileName + "\""));
    dock_->AppendLines(profileWarnings_);
    profileWarnings_.clear();
    dock_->show();
    CompileEvents& events = *this;
    run_ = std::make_unique<CompileRun>(*plan, events);
    run_->Start();
    FlushOutput(true);
    // A run can be over as soon as it is started; it is then finished here, without waiting for a
    // tick.
    if (run_->Done())
        Finish();
    else
        timer_.start();
}

void CBuildCommands::Tick() {
    if (!run_)
        return;
    // The byte limit bounds what one tick takes in, so a chatty compiler does not hold up the
    // window.
    run_->Poll(0, kBytesPerTick);
    // A line still incomplete stays in its splitter until its end arrives or a full flush forces
    // it out.
    FlushOutput(false);
    if (run_->Done())
        Finish();
    else
        ShowStatus();
}

void CBuildCommands::ShowStatus() {
    // There is no title until the first StepStarted. Steps count from 0, so the first of three
    // reads "Step 1 of 3".
    if (!run_ || stepTitle_.empty())
        return;
    dock_->SetStatus(QString("Step %1 of %2: %3   %4   (all %5)")
                         .arg(run_->currentStep() + 1)
                         .arg(run_->stepCount())
                         .arg(Q(stepTitle_))
                         .arg(MinutesSeconds(run_->StepElapsed()))
                         .arg(MinutesSeconds(run_->Elapsed())));
}

// Called from Compile or Tick once the run is done. The last partial lines are flushed first, so
// that the leak message comes after the compiler's own output.
void CBuildCommands::Finish() {
    timer_.stop();
    FlushOutput(true);
    const CompilePlan& plan = run_->plan();
    QString status;
    switch (run_->state()) {
    case RunState::Succeeded:
        status = Q("Compiled " + plan.levelName + " in " + DescribeDuration(run_->Elapsed()));
        break;
    case RunState::Cancelled:
        status = "Cancelled";
        break;
    default: {
        std::string why = run_->failure();
        // toupper is undefined for negative values, which a plain char can hold, hence the cast to
        // unsigned char.
        if (!why.empty())
            why[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(why[0])));
        status = Q(why);
        break;
    }
    }
    // The point file decides whether there is a leak, not the exit state: a failed run that left
    // one is reported as leaking too. Only a cancelled run is not looked at.
    if (run_->state() != RunState::Cancelled && ::access(plan.pointFilePath.c_str(), F_OK) == 0) {
        std::string error;
        const auto points = ReadPointFile(plan.pointFilePath, &error);
        if (!points) {
            Log(LogLineKind::Error, "The map leaks, but its point file cannot be read: " + error);
        } else {
            Log(LogLineKind::Error,
                "The map leaks: " + plan.pointFilePath + " (" + std::to_string(points->size()) +
                    " points). The path is drawn in the level's views; Build > Next Leak Point "
                    "walks the cameras along it.");
            if (level_)
                ShowLeak(*level_, *points, plan.pointFilePath);
        }
        status = "The map leaks. " + status;
    }
    // Log only queues its lines, so they need this second flush to reach the dock.
    FlushOutput(true);
    dock_->SetStatus(status);
    dock_->SetRunning(false);
    frame_.statusBar()->showMessage(status, 10000);
    frame_.UpdateCommandStates();
    emit compileFinished();
}

void CBuildCommands::LoadPointFile() {
    CLevel* level = frame_.activeLevel();
    if (!level)
        return;
    FileDialogOptions options;
    options.defaultExtension = "pts";
    options.filter = "Point Files (*.pts)|*.pts|All Files (*.*)|*.*||";
    // Suggests the point file beside the level: maps/a.kld gives maps/a.pts.
    if (!level->path().empty())
        options.initialName = std::filesystem::path(level->path()).replace_extension(".pts").string();
    const auto path = prompts().OpenFile(options);
    if (!path)
        return;
    std::string error;
    const auto points = ReadPointFile(*path, &error);
    if (!points) {
        prompts().MessageBox("Cannot load the point file " + error);
        return;
    }
    ShowLeak(*level, *points, *path);
    frame_.statusBar()->showMessage(
        Q("Leak path of " + std::to_string(points->size()) + " points from " + *path), 10000);
}

void CBuildCommands::ShowLeak(CLevel& level, const std::vector<Vector3>& points, const std::string& file) {
    level.doc().leakPath.Set(points, file);
    level.UpdateAllViews();
}

void CBuildCommands::StepAlongLeak(int step) {
    CLevel* level = frame_.activeLevel();
    // When Step returns false, neither the cameras nor the path's visibility change.
    if (!level || !level->doc().leakPath.Step(step))
        return;
    LeakPath& path = level->doc().leakPath;
    path.visible = true; // walking a hidden path shows it
    // Each view of the level gets its camera moved before the one redraw below.
    for (CKELDOView* view : frame_.viewsOf(level))
        ShowLeakPoint(view->state(), path);
    level->UpdateAllViews();
    const Vector3& at = path.corners[static_cast<size_t>(path.current)];
    frame_.statusBar()->showMessage(QString("Leak point %1 of %2 at (%3, %4, %5)")
                                        .arg(path.current + 1)
                                        .arg(path.corners.size())
                                        .arg(at.x, 0, 'f', 0)
                                        .arg(at.z, 0, 'f', 0) // in Quake's axes, as the compiler reports
                                        .arg(at.y, 0, 'f', 0),
                                    10000);
}

void CBuildCommands::Log(LogLineKind kind, const std::string& text) {
    pending_.push_back({text, kind});
}

// The kind is found before the text is moved out, which leaves the caller's strings unspecified.
// Trimming starts only above twice the dock's limit and cuts back to the limit: were it 1,000,
// then 2,001 queued lines would become 1,000. The slack keeps the erase from running for every new
// line.
void CBuildCommands::AddOutputLines(std::vector<std::string>& lines) {
    for (std::string& l : lines) {
        const LogLineKind kind = ClassifyLogLine(l);
        pending_.push_back({std::move(l), kind});
    }
    // A compiler far faster than the log: only the last lines can stay anyway.
    if (pending_.size() > 2 * CCompileLogDock::kMaxLines)
        pending_.erase(pending_.begin(), pending_.end() - CCompileLogDock::kMaxLines);
}

// With all set, both streams' unfinished lines are forced out as well, standard output before
// standard error. Otherwise only what is already queued goes to the dock.
void CBuildCommands::FlushOutput(bool all) {
    if (all) {
        std::vector<std::string> lines;
        outLines_.Flush(lines);
        errLines_.Flush(lines);
        AddOutputLines(lines);
    }
    dock_->AppendLines(pending_);
    pending_.clear();
}

void CBuildCommands::StepStarted(int, int, const PlannedStep& step) {
    // What the step before left unfinished is its own last line.
    FlushOutput(true);
    // Changed after the flush, so the status names the new step only once the earlier one's output
    // is shown.
    stepTitle_ = step.title;
    ShowStatus();
}

void CBuildCommands::Output(OutputStream stream, std::string_view text) {
    // Text arrives in arbitrary pieces. Each stream has its own splitter, so half a line of one is
    // never joined to the other's.
    std::vector<std::string> lines;
    (stream == OutputStream::Out ? outLines_ : errLines_).Feed(text, lines);
    AddOutputLines(lines);
}

void CBuildCommands::Note(LogLineKind kind, const std::string& text) {
    // The flush puts earlier output, partial lines included, ahead of the note; the note itself
    // waits for the next flush.
    FlushOutput(true);
    pending_.push_back({text, kind});
}

} // namespace keldo
