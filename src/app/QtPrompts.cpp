// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/QtPrompts.h"

#include "brushes/ui/BoxDialogWidget.h"
#include "brushes/ui/CylinderDialogWidget.h"
#include "brushes/ui/SpheroidDialogWidget.h"
#include "brushes/ui/StaircaseDialogWidget.h"
#include "csg/ui/BspManagerDialogWidget.h"
#include "document/ui/BrushAttributesDialogWidget.h"
#include "document/ui/GroupDialogWidget.h"
#include "entities/ui/EntityEditorWidget.h"
#include "textures/ui/GlobalSettingsDialogWidget.h"
#include "views/ui/GridSettingsDialogWidget.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QStringList>

namespace keldo {

// Puts the editor's questions to the user through Qt, as modal boxes and dialogs over one parent
// widget. Text crosses between std::string and QString here, so callers need no Qt types. The file
// choosers share RunFileDialog, which translates the filter with QtFileFilter and passes the
// chosen path through WithDefaultExtension. The editor's own dialogs are forwarded to their widget
// functions with the caller's value object; a few also receive this object, so that they can raise
// prompts of their own. A cancelled file or colour choice comes back as nullopt.
QString QtFileFilter(const std::string& filter) {
    const QStringList parts = QString::fromStdString(filter).split('|', Qt::SkipEmptyParts);
    QStringList out;
    // Names and patterns alternate. "Maps (*.map)|*.map;*.kld||" splits into two parts, since the
    // empty ones are skipped, and gives "Maps (*.map *.kld)". A last name without patterns is
    // dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString name = parts[i];
        // "*.*" means every file; on this system that is "*".
        QString patterns = parts[i + 1].split(';', Qt::SkipEmptyParts).replaceInStrings("*.*", "*").join(' ');
        // Qt takes the patterns from the parentheses, so the name's own bracketed part is cut off
        // before the new one is added.
        const qsizetype open = name.indexOf('(');
        if (open >= 0)
            name = name.left(open).trimmed();
        out << QString("%1 (%2)").arg(name, patterns);
    }
    return out.join(";;");
}

std::string WithDefaultExtension(const std::string& path, const std::string& extension) {
    if (extension.empty() || path.empty())
        return path;
    // Only what follows the last dot of the file name counts: with "kld", "e1m1" becomes
    // "e1m1.kld", while "e1m1.old" stays as it is. Dots in folder names do not matter. The
    // extension is given without its dot.
    if (!QFileInfo(QString::fromStdString(path)).suffix().isEmpty())
        return path;
    return path + "." + extension;
}

void QtPrompts::MessageBox(const std::string& text) {
    QMessageBox::information(parent_, "KELDO", QString::fromStdString(text));
}

void QtPrompts::MessageWithDetails(const std::string& text, const std::string& details) {
    QMessageBox box(QMessageBox::Warning, "KELDO", QString::fromStdString(text), QMessageBox::Ok, parent_);
    // Qt keeps the details folded away behind a button, so long text does not swell the box.
    box.setDetailedText(QString::fromStdString(details));
    box.exec();
}

bool QtPrompts::RunBoxDialog(BoxValues& v) {
    return RunBoxDialogQt(parent_, v);
}
bool QtPrompts::RunSpheroidDialog(SpheroidValues& v) {
    return RunSpheroidDialogQt(parent_, v);
}
bool QtPrompts::RunCylinderDialog(CylinderValues& v) {
    return RunCylinderDialogQt(parent_, v);
}
bool QtPrompts::RunStaircaseDialog(StaircaseValues& v) {
    return RunStaircaseDialogQt(parent_, v);
}
bool QtPrompts::RunGridSettingsDialog(CGridSettingsDialog& v) {
    return RunGridSettingsDialogQt(parent_, v);
}
bool QtPrompts::RunBspManager(CBspManagerDialog& v) {
    return RunBspManagerQt(parent_, v);
}
bool QtPrompts::RunAttributesDialog(CBrushAttributesDialog& v) {
    return RunAttributesDialogQt(parent_, v);
}
bool QtPrompts::RunGroupDialog(CGroupDialog& v) {
    return RunGroupDialogQt(parent_, v, *this);
}
bool QtPrompts::RunEntityEditor(CEntityDialog& v) {
    return RunEntityEditorQt(parent_, v, *this);
}
bool QtPrompts::RunClassnameDialog(CClassnameDialog& v) {
    return RunClassnameDialogQt(parent_, v);
}
bool QtPrompts::RunGlobalSettingsDialog(CGlobalSettingsDialog& v) {
    return RunGlobalSettingsDialogQt(parent_, v, *this);
}

std::optional<std::string> QtPrompts::RunFileDialog(const FileDialogOptions& options, bool save) {
    QFileDialog dialog(parent_);
    if (!options.title.empty())
        dialog.setWindowTitle(QString::fromStdString(options.title));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving may name a file that does not exist yet; opening may not.
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!options.filter.empty())
        dialog.setNameFilter(QtFileFilter(options.filter));
    if (!options.defaultExtension.empty())
        dialog.setDefaultSuffix(QString::fromStdString(options.defaultExtension));
    if (!options.initialName.empty())
        dialog.selectFile(QString::fromStdString(options.initialName));
    // The option is the reverse of Qt's: Qt asks before overwriting unless told not to.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !options.overwritePrompt);
    // Wide enough that the size, type and date columns are readable.
    dialog.resize(dialog.sizeHint().expandedTo(QSize(760, 460)));
    // The second test guards first() below, which must not be called on an empty list.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return WithDefaultExtension(dialog.selectedFiles().first().toStdString(), options.defaultExtension);
}

std::optional<std::string> QtPrompts::OpenFile(const FileDialogOptions& options) {
    return RunFileDialog(options, false);
}

std::optional<std::string> QtPrompts::SaveFile(const FileDialogOptions& options) {
    return RunFileDialog(options, true);
}

std::optional<Colour> QtPrompts::ChooseColour(Colour initial) {
    const QColor chosen =
        QColorDialog::getColor(QColor(RedOf(initial), GreenOf(initial), BlueOf(initial)), parent_);
    // Qt reports a cancelled colour dialog as an invalid colour; black is a valid one and passes.
    if (!chosen.isValid())
        return std::nullopt;
    return MakeColour(chosen.red(), chosen.green(), chosen.blue());
}

} // namespace keldo
