// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QMdiSubWindow>
#include <functional>

namespace keldo {

// The MDI child holding one level view or a texture browser. Its title belongs to the view:
// only titles starting with "-" ("-Top View-") are taken; any other is refused and the old
// one stays.
class CChildFrame : public QMdiSubWindow {
    Q_OBJECT
public:
    explicit CChildFrame(QWidget* parent = nullptr);

    // Asked before the window closes; answering false keeps it open.
    void SetCloseGuard(std::function<bool()> guard) { closeGuard_ = std::move(guard); }

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QString title_;
    bool restoring_ = false;
    std::function<bool()> closeGuard_;
};

} // namespace keldo
