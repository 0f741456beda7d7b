// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "csg/BspManagerDialog.h"

#include <QDialog>

class QCheckBox;
class QProgressBar;
class QPushButton;

namespace keldo {

// "BSP Manager": the world's statistics, "Build Water Brushes", and the two rebuilds, which run
// inside the dialog with its progress bar stepping and then close it with OK.
class CBspManagerDialogWidget : public QDialog {
    Q_OBJECT
public:
    CBspManagerDialogWidget(CBspManagerDialog& dialog, QWidget* parent = nullptr);

    QProgressBar* progressBar() const { return progress_; }
    bool rebuilding() const { return rebuilding_; }

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Rebuild(CBspManagerDialog::Rebuild kind);

    CBspManagerDialog& dialog_;
    QProgressBar* progress_;
    QCheckBox* water_;
    QPushButton* quick_;
    QPushButton* optimal_;
    QPushButton* ok_;
    QPushButton* cancel_;
    bool rebuilding_ = false;
};

bool RunBspManagerQt(QWidget* parent, CBspManagerDialog& dialog);

} // namespace keldo
