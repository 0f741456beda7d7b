// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "compile/CompileProfile.h"

#include <QDialog>
#include <functional>
#include <optional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace keldo {

// "Compile": the user's profiles, added, copied, renamed and deleted on the left, the chosen
// one's steps, folders and game on the right. Every edit goes straight into the dialog's copy
// of the profiles; Save keeps them, Compile keeps them and runs the chosen profile, Cancel
// drops them.
class CCompileDialog : public QDialog {
    Q_OBJECT
public:
    enum Result { Cancelled = 0, Saved, CompileChosen };
    // Step table columns.
    enum Column { kOn = 0, kProgram, kArguments, kFolder };

    CCompileDialog(ProfileSet profiles, const QString& selected, QWidget* parent = nullptr);

    const ProfileSet& profiles() const { return set_; }
    int currentProfile() const { return current_; }
    // Asks for a profile name (title, suggested text); nothing when cancelled. Replaced by tests.
    void SetNamePrompt(std::function<std::optional<QString>(const QString&, const QString&)> ask) {
        askName_ = std::move(ask);
    }

    QListWidget* profileList() const { return list_; }
    QTableWidget* stepTable() const { return steps_; }
    QLabel* problemLabel() const { return problem_; }
    QLineEdit* outputFolderEdit() const { return output_; }
    QLineEdit* copyBspEdit() const { return copyTo_; }
    QLineEdit* gameFolderEdit() const { return gameFolder_; }
    QGroupBox* gameBox() const { return game_; }
    QLineEdit* gameProgramEdit() const { return gameProgram_; }
    QLineEdit* gameArgumentsEdit() const { return gameArguments_; }
    QLineEdit* gameWorkingFolderEdit() const { return gameFolderOfGame_; }

    // The buttons' work, for the buttons and for tests.
    void AddProfileAsked();
    void CopyCurrentProfile();
    void RenameCurrentProfile();
    void DeleteCurrentProfile();
    void AddStep();
    void RemoveStep();
    void MoveStep(int by);

private:
    QWidget* BuildProfileColumn();
    QWidget* BuildProfileEditor();
    void FillList(int select);
    void ShowProfile(int index);
    void StoreSteps();
    void StoreFields();
    void SetProblem(const std::string& problem);
    CompileProfile* Current();
    std::optional<QString> AskName(const QString& title, const QString& suggested);
    void BrowseFolder(QLineEdit* edit);
    void BrowseProgram();

    ProfileSet set_;
    int current_ = -1;
    bool loading_ = false;
    std::function<std::optional<QString>(const QString&, const QString&)> askName_;

    QListWidget* list_ = nullptr;
    QPushButton* delete_ = nullptr;
    QLabel* problem_ = nullptr;
    QTableWidget* steps_ = nullptr;
    QLineEdit* output_ = nullptr;
    QLineEdit* copyTo_ = nullptr;
    QLineEdit* gameFolder_ = nullptr;
    QGroupBox* game_ = nullptr;
    QLineEdit* gameProgram_ = nullptr;
    QLineEdit* gameArguments_ = nullptr;
    QLineEdit* gameFolderOfGame_ = nullptr;
};

} // namespace keldo
