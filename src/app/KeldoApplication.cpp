// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/KeldoApplication.h"

#include "platform/ExceptionText.h"

#include <QMessageBox>
#include <QTimer>
#include <cstdio>

namespace keldo {

CKELDOApplication::CKELDOApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool CKELDOApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        const std::string text = "The operation failed: " + CurrentExceptionText() + ".";
        std::fprintf(stderr, "keldo: %s\n", text.c_str());
        // Shown once the event is over: the handler that threw may have been painting.
        QTimer::singleShot(0, this, [text] {
            QMessageBox::warning(QApplication::activeWindow(), "KELDO", QString::fromStdString(text));
        });
        return true;
    }
}

} // namespace keldo
