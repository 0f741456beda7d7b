// SPDX-License-Identifier: GPL-2.0-or-later
#include "compile/ui/CompileDialog.h"

#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace keldo {

namespace {

// Builds the compile dialog and keeps its widgets and the profile set in step. Choosing a list row
// leads to ShowProfile, which copies that profile into the widgets; edits come back through
// StoreSteps and StoreFields. The step buttons work the other way round: they change the profile
// first and then have ShowProfile rebuild the table. loading_ holds back the store methods while
// widgets are being filled, and current_ says which profile they write to. Adding, copying,
// renaming or deleting a profile ends in FillList when it succeeds.
QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

std::string S(const QString& s) {
    return s.toStdString();
}

// Shown as it is in the label under the editor, so the ${...} names here are plain text for the
// user and nothing expands them.
constexpr const char* kVariablesHelp =
    "In programs, arguments and folders: ${MAP} the exported .map, ${BSP} the compiled .bsp, "
    "${LEVEL_DIR} the level's folder, ${LEVEL_NAME} its name, ${OUT_DIR} the output folder, "
    "${GAME_DIR} the game folder; $$ for a $. Each word is passed on as one argument (no shell): "
    "quote a word with blanks as \"...\" or '...'. Relative paths start at the level's folder; "
    "a program without a folder is looked for on the PATH.";

} // namespace

// Takes the profiles by value and moves them into set_, so the caller's set stays untouched and
// has to be read back through profiles(). Both columns must be built before FillList, because
// selecting a row there runs ShowProfile, which writes to widgets of both builders.
CCompileDialog::CCompileDialog(ProfileSet profiles, const QString& selected, QWidget* parent)
    : QDialog(parent), set_(std::move(profiles)) {
    setWindowTitle("Compile");
    setObjectName("compileDialog");
    // An empty set gets one default profile, since FillList clamps its row to 0..size-1 and that
    // range needs at least one entry.
    if (set_.profiles.empty())
        set_.profiles.push_back(DefaultProfile());

    auto* columns = new QHBoxLayout;
    columns->addWidget(BuildProfileColumn());
    columns->addWidget(BuildProfileEditor(), 1);

    auto* compile = new QPushButton("&Compile", this);
    compile->setObjectName("compileButton");
    compile->setDefault(true);
    auto* save = new QPushButton("&Save", this);
    save->setObjectName("saveButton");
    save->setAutoDefault(false);
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setAutoDefault(false);
    // done() closes the dialog with the given number as its result, which is how the caller tells
    // a compile from a plain save. The edits are in set_ by then, so nothing is gathered here.
    connect(compile, &QPushButton::clicked, this, [this] { done(CompileChosen); });
    connect(save, &QPushButton::clicked, this, [this] { done(Saved); });
    // reject() ends with result 0, the same number as Cancelled.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : {compile, save, cancel})
        buttons->addWidget(b);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
    layout->addLayout(buttons);

    // A name that is not found leaves row 0 selected; if several profiles had the name, the last
    // one would win.
    int index = 0;
    for (size_t i = 0; i < set_.profiles.size(); ++i)
        if (Q(set_.profiles[i].name) == selected)
            index = static_cast<int>(i);
    FillList(index);
    resize(980, 560);
}

// Creates the list, its four buttons and the problem label, and returns the box for the
// constructor to lay out. The list is connected while still empty, so ShowProfile does not run
// before the editor exists.
QWidget* CCompileDialog::BuildProfileColumn() {
    auto* box = new QGroupBox("&Profiles", this);
    list_ = new QListWidget(box);
    list_->setObjectName("profileList");
    connect(list_, &QListWidget::currentRowChanged, this, &CCompileDialog::ShowProfile);
    auto button = [box](const char* text, const char* name) {
        auto* b = new QPushButton(text, box);
        b->setObjectName(name);
        b->setAutoDefault(false); // Enter compiles, whichever button was used last
        return b;
    };
    QPushButton* add = button("&Add...", "addProfile");
    QPushButton* copy = button("Cop&y", "copyProfile");
    QPushButton* rename = button("&Rename...", "renameProfile");
    // Kept as a member, unlike the other three, because FillList switches it on and off.
    delete_ = button("&Delete", "deleteProfile");
    connect(add, &QPushButton::clicked, this, &CCompileDialog::AddProfileAsked);
    connect(copy, &QPushButton::clicked, this, &CCompileDialog::CopyCurrentProfile);
    connect(rename, &QPushButton::clicked, this, &CCompileDialog::RenameCurrentProfile);
    connect(delete_, &QPushButton::clicked, this, &CCompileDialog::DeleteCurrentProfile);
    problem_ = new QLabel(box);
    problem_->setObjectName("profileProblem");
    problem_->setWordWrap(true);
    problem_->setStyleSheet("color: #b00000");

    auto* grid = new QGridLayout;
    grid->addWidget(add, 0, 0);
    grid->addWidget(copy, 0, 1);
    grid->addWidget(rename, 1, 0);
    grid->addWidget(delete_, 1, 1);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(list_, 1);
    layout->addLayout(grid);
    layout->addWidget(problem_);
    box->setFixedWidth(230);
    return box;
}

// Creates the right side: step table, folder rows, game box and help text. Signals that fire
// during construction store nothing, because current_ is still -1 and Current() answers null.
QWidget* CCompileDialog::BuildProfileEditor() {
    auto* editor = new QWidget(this);
    auto* stepsBox = new QGroupBox("S&teps, run in order", editor);
    steps_ = new QTableWidget(0, 4, stepsBox);
    steps_->setObjectName("stepTable");
    steps_->setHorizontalHeaderLabels({"On", "Program", "Arguments", "Working folder"});
    steps_->horizontalHeader()->setSectionResizeMode(kOn, QHeaderView::ResizeToContents);
    steps_->horizontalHeader()->setSectionResizeMode(kArguments, QHeaderView::Stretch);
    steps_->setColumnWidth(kProgram, 190);
    steps_->setColumnWidth(kFolder, 150);
    steps_->verticalHeader()->setVisible(true);
    steps_->setSelectionBehavior(QAbstractItemView::SelectRows);
    steps_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Covers typed text and the On check box alike, since both change an item. Filling the table
    // from code fires it too, which is why ShowProfile sets loading_.
    connect(steps_, &QTableWidget::itemChanged, this, [this] { StoreSteps(); });

    auto stepButton = [stepsBox](const char* text, const char* name) {
        auto* b = new QPushButton(text, stepsBox);
        b->setObjectName(name);
        b->setAutoDefault(false);
        return b;
    };
    QPushButton* add = stepButton("Add Step", "addStep");
    QPushButton* remove = stepButton("Remove Step", "removeStep");
    QPushButton* up = stepButton("Move Up", "moveStepUp");
    QPushButton* down = stepButton("Move Down", "moveStepDown");
    QPushButton* browse = stepButton("Program...", "browseProgram");
    connect(add, &QPushButton::clicked, this, &CCompileDialog::AddStep);
    connect(remove, &QPushButton::clicked, this, &CCompileDialog::RemoveStep);
    connect(up, &QPushButton::clicked, this, [this] { MoveStep(-1); });
    connect(down, &QPushButton::clicked, this, [this] { MoveStep(1); });
    connect(browse, &QPushButton::clicked, this, &CCompileDialog::BrowseProgram);
    auto* stepButtons = new QHBoxLayout;
    for (QPushButton* b : {add, remove, up, down, browse})
        stepButtons->addWidget(b);
    stepButtons->addStretch(1);
    auto* stepsLayout = new QVBoxLayout(stepsBox);
    stepsLayout->addWidget(steps_, 1);
    stepsLayout->addLayout(stepButtons);

    auto* folders = new QFormLayout;
    // Makes one labelled row and hands the new edit back through the pointer reference, so the
    // member is set before the browse button needs it.
    auto folderRow = [this, editor, folders](const char* label, QLineEdit*& edit, const char* name,
                                             const char* placeholder) {
        edit = new QLineEdit(editor);
        edit->setObjectName(name);
        edit->setPlaceholderText(placeholder);
        // textEdited comes from typing and not from setText, so ShowProfile can fill the edit
        // without a store; BrowseFolder has to call StoreFields itself for the same reason.
        connect(edit, &QLineEdit::textEdited, this, [this] { StoreFields(); });
        auto* browse = new QToolButton(editor);
        browse->setText("...");
        // The pointer is copied into the lambda as e, because the parameter is gone by the time
        // the button is clicked.
        connect(browse, &QToolButton::clicked, this, [this, e = edit] { BrowseFolder(e); });
        auto* row = new QHBoxLayout;
        row->addWidget(edit, 1);
        row->addWidget(browse);
        auto* text = new QLabel(label, editor);
        text->setBuddy(edit);
        folders->addRow(text, row);
    };
    folderRow("&Output folder:", output_, "outputFolder", "beside the level");
    folderRow("Copy the .&bsp to:", copyTo_, "copyBspTo", "no copy, e.g. ${GAME_DIR}/id1/maps");
    folderRow("&Game folder:", gameFolder_, "gameFolder", "what ${GAME_DIR} stands for");

    game_ = new QGroupBox("&Run the game afterwards", editor);
    game_->setObjectName("runGame");
    game_->setCheckable(true);
    // Unlike textEdited, toggled also fires when code changes the box, so this path relies on
    // loading_ while a profile is shown.
    connect(game_, &QGroupBox::toggled, this, [this] { StoreFields(); });
    auto gameEdit = [this](QLineEdit*& edit, const char* name, const char* placeholder) {
        edit = new QLineEdit(game_);
        edit->setObjectName(name);
        edit->setPlaceholderText(placeholder);
        connect(edit, &QLineEdit::textEdited, this, [this] { StoreFields(); });
        return edit;
    };
    auto* gameForm = new QFormLayout(game_);
    gameForm->addRow("Program:", gameEdit(gameProgram_, "gameProgram", "the game, e.g. quakespasm"));
    gameForm->addRow("Arguments:",
                     gameEdit(gameArguments_, "gameArguments", "-basedir ${GAME_DIR} +map ${LEVEL_NAME}"));
    gameForm->addRow("Working folder:",
                     gameEdit(gameFolderOfGame_, "gameWorkingFolder", "the output folder"));

    auto* help = new QLabel(kVariablesHelp, editor);
    help->setWordWrap(true);
    help->setObjectName("variablesHelp");

    auto* layout = new QVBoxLayout(editor);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(stepsBox, 1);
    layout->addLayout(folders);
    layout->addWidget(game_);
    layout->addWidget(help);
    return editor;
}

// Answers null when no row is chosen (-1) or the index is past the end. The pointer goes into
// set_.profiles, so it must not be used after a profile has been added or removed.
CompileProfile* CCompileDialog::Current() {
    return current_ >= 0 && current_ < static_cast<int>(set_.profiles.size())
               ? &set_.profiles[static_cast<size_t>(current_)]
               : nullptr;
}

// Rebuilds the list from set_ and selects a row, clamped to the list: after deleting row 2 of
// three profiles, select is 2 and row 1 is chosen. The set must not be empty.
void CCompileDialog::FillList(int select) {
    // clear() can report a changed row while the old current_ no longer fits the list; ShowProfile
    // ignores it under loading_.
    loading_ = true;
    list_->clear();
    for (const CompileProfile& p : set_.profiles)
        list_->addItem(Q(p.name));
    loading_ = false;
    current_ = -1;
    // Runs after loading_ is off, so that the row change reaches ShowProfile, which sets current_
    // and fills the editor.
    list_->setCurrentRow(std::clamp(select, 0, static_cast<int>(set_.profiles.size()) - 1));
    // The last remaining profile cannot be deleted with the button, which keeps the set from
    // becoming empty.
    delete_->setEnabled(set_.profiles.size() > 1);
}

// Makes index the current profile and copies it into the widgets. It is also called with current_
// itself to redraw the table after a step was added, removed or moved. An index of -1 leaves the
// widgets as they were.
void CCompileDialog::ShowProfile(int index) {
    if (loading_)
        return;
    current_ = index;
    const CompileProfile* p = Current();
    if (!p)
        return;
    // Without this, the first setItem would fire itemChanged and StoreSteps would clear p->steps
    // while the loop below is still walking it. The game box would likewise store half-filled
    // fields.
    loading_ = true;
    steps_->setRowCount(0);
    for (const CompileStep& s : p->steps) {
        const int row = steps_->rowCount();
        steps_->insertRow(row);
        auto* on = new QTableWidgetItem;
        // Leaves out ItemIsEditable, so the cell offers the check box and no text editing.
        on->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        on->setCheckState(s.enabled ? Qt::Checked : Qt::Unchecked);
        steps_->setItem(row, kOn, on);
        steps_->setItem(row, kProgram, new QTableWidgetItem(Q(s.program)));
        steps_->setItem(row, kArguments, new QTableWidgetItem(Q(s.arguments)));
        steps_->setItem(row, kFolder, new QTableWidgetItem(Q(s.workingFolder)));
    }
    output_->setText(Q(p->outputFolder));
    copyTo_->setText(Q(p->copyBspTo));
    gameFolder_->setText(Q(p->gameFolder));
    game_->setChecked(p->runGame);
    gameProgram_->setText(Q(p->game.program));
    gameArguments_->setText(Q(p->game.arguments));
    gameFolderOfGame_->setText(Q(p->game.workingFolder));
    loading_ = false;
}

// Writes the whole table back instead of the changed cell: the steps are cleared and rebuilt row
// by row, so step i is always table row i. Pointers to single steps do not survive an edit.
void CCompileDialog::StoreSteps() {
    CompileProfile* p = Current();
    if (loading_ || !p)
        return;
    p->steps.clear();
    auto text = [this](int row, int column) {
        // A cell without an item reads as an empty text.
        const QTableWidgetItem* item = steps_->item(row, column);
        // One line each: a pasted line break would not survive the settings file.
        return item ? S(item->text().replace('\n', ' ').replace('\r', ' ')) : std::string();
    };
    for (int row = 0; row < steps_->rowCount(); ++row) {
        const QTableWidgetItem* on = steps_->item(row, kOn);
        // The values follow the member order program, arguments, working folder, enabled. A row
        // without a check box item counts as switched on.
        p->steps.push_back({text(row, kProgram), text(row, kArguments), text(row, kFolder),
                            !on || on->checkState() == Qt::Checked});
    }
}

// Copies all folder and game fields at once, whichever of them was edited. Steps are left to
// StoreSteps.
void CCompileDialog::StoreFields() {
    CompileProfile* p = Current();
    if (loading_ || !p)
        return;
    p->outputFolder = S(output_->text());
    p->copyBspTo = S(copyTo_->text());
    p->gameFolder = S(gameFolder_->text());
    p->runGame = game_->isChecked();
    p->game.program = S(gameProgram_->text());
    p->game.arguments = S(gameArguments_->text());
    p->game.workingFolder = S(gameFolderOfGame_->text());
}

// An empty text clears the label, so a successful action also removes the message of an earlier
// failure.
void CCompileDialog::SetProblem(const std::string& problem) {
    problem_->setText(Q(problem));
}

// Nothing means cancelled, while an empty text is an answer and goes on to the caller. A prompt
// set through SetNamePrompt replaces the input window altogether.
std::optional<QString> CCompileDialog::AskName(const QString& title, const QString& suggested) {
    if (askName_)
        return askName_(title, suggested);
    bool ok = false;
    const QString name =
        QInputDialog::getText(this, title, "Profile name:", QLineEdit::Normal, suggested, &ok);
    if (!ok)
        return std::nullopt;
    return name;
}

// Blanks around the name are cut before AddProfile sees it, so "  fast " is added as "fast". The
// list is rebuilt, with its last row selected, only if no problem came back.
void CCompileDialog::AddProfileAsked() {
    const auto name = AskName("Add Profile", "");
    if (!name)
        return;
    const std::string problem = AddProfile(set_, S(name->trimmed()));
    SetProblem(problem);
    if (problem.empty())
        FillList(static_cast<int>(set_.profiles.size()) - 1);
}

void CCompileDialog::CopyCurrentProfile() {
    const std::string problem = CopyProfile(set_, current_);
    SetProblem(problem);
    if (problem.empty())
        FillList(static_cast<int>(set_.profiles.size()) - 1);
}

// Reads the old name as the suggestion, then works by index, and p is not touched once
// RenameProfile has run. The same row is selected again afterwards.
void CCompileDialog::RenameCurrentProfile() {
    const CompileProfile* p = Current();
    if (!p)
        return;
    const auto name = AskName("Rename Profile", Q(p->name));
    if (!name)
        return;
    const int index = current_;
    const std::string problem = RenameProfile(set_, index, S(name->trimmed()));
    SetProblem(problem);
    if (problem.empty())
        FillList(index);
}

// Selects the same index again, which is now the profile that followed the deleted one, or the new
// last one after FillList's clamp.
void CCompileDialog::DeleteCurrentProfile() {
    const int index = current_;
    const std::string problem = DeleteProfile(set_, index);
    SetProblem(problem);
    if (problem.empty())
        FillList(index);
}

// Changes the profile first and redraws from it; the new row has no program yet, so the cursor is
// put on that cell.
void CCompileDialog::AddStep() {
    CompileProfile* p = Current();
    if (!p)
        return;
    p->steps.push_back({"", "${BSP}", "", true});
    ShowProfile(current_);
    steps_->setCurrentCell(steps_->rowCount() - 1, kProgram);
}

// The current row is -1 when none is chosen, which ends here without a change.
void CCompileDialog::RemoveStep() {
    CompileProfile* p = Current();
    const int row = steps_->currentRow();
    if (!p || row < 0 || row >= static_cast<int>(p->steps.size()))
        return;
    p->steps.erase(p->steps.begin() + row);
    ShowProfile(current_);
    // Stays at the same position or goes to the new last row: removing row 2 of three gives min(2,
    // 1) = 1. With no step left it is -1, which means no current cell.
    steps_->setCurrentCell(std::min(row, steps_->rowCount() - 1), kProgram);
}

// Swaps the current step with the one by rows away, -1 for up and 1 for down. A target outside the
// list changes nothing: with three steps, row 2 moved down gives 3 and returns. The cursor follows
// the step, so repeated clicks keep moving it.
void CCompileDialog::MoveStep(int by) {
    CompileProfile* p = Current();
    const int row = steps_->currentRow(), to = row + by;
    const int n = p ? static_cast<int>(p->steps.size()) : 0;
    if (row < 0 || row >= n || to < 0 || to >= n)
        return;
    std::swap(p->steps[static_cast<size_t>(row)], p->steps[static_cast<size_t>(to)]);
    ShowProfile(current_);
    steps_->setCurrentCell(to, kProgram);
}

void CCompileDialog::BrowseFolder(QLineEdit* edit) {
    const QString folder = QFileDialog::getExistingDirectory(this, "Choose a Folder", edit->text());
    if (folder.isEmpty())
        return;
    edit->setText(folder);
    StoreFields();
}

// Needs a current row, since the chosen file goes into that row's program cell. Cancelling gives
// an empty name and leaves the cell alone.
void CCompileDialog::BrowseProgram() {
    const int row = steps_->currentRow();
    if (row < 0)
        return;
    const QTableWidgetItem* item = steps_->item(row, kProgram);
    const QString program =
        QFileDialog::getOpenFileName(this, "Choose the Program", item ? item->text() : "");
    if (!program.isEmpty())
        steps_->setItem(row, kProgram, new QTableWidgetItem(program)); // stored through itemChanged
}

} // namespace keldo
