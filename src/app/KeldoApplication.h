// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QApplication>

namespace keldo {

// The editor's Qt application. Menu and tool bar commands report their own failures; this
// catches what an event handler throws elsewhere (a key or mouse operation in a view, a
// repaint), which Qt cannot carry through its event loop, and reports it in a message box.
class CKELDOApplication : public QApplication {
public:
    CKELDOApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace keldo
