#include "app/MainFrame.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMenuBar>
#include <QStatusBar>

namespace keldo {

CMainFrame::CMainFrame(QWidget* parent) : QMainWindow(parent), mdi_(new QMdiArea(this)) {
    setWindowTitle("KELDO");
    setObjectName("mainFrame");
    setCentralWidget(mdi_);

    QMenu* file = menuBar()->addMenu("&File");
    QAction* exit = file->addAction("E&xit");
    exit->setObjectName("actionExit");
    connect(exit, &QAction::triggered, this, &QWidget::close);

    statusBar()->showMessage("Ready");
    resize(1024, 768);
}

} // namespace keldo
