#pragma once

#include <QMainWindow>

class QMdiArea;

namespace keldo {

// The editor's main window: a multiple-document area, the menus and the status bar.
class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    explicit CMainFrame(QWidget* parent = nullptr);

    QMdiArea* mdiArea() const { return mdi_; }

private:
    QMdiArea* mdi_;
};

} // namespace keldo
