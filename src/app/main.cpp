// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/KeldoApp.h"
#include "app/KeldoApplication.h"
#include "app/Manual.h"
#include "app/StartUp.h"
#include "app/ToolIcons.h"
#include "settings/GlobalSettings.h"

#include <QApplication>
#include <cstdio>
#include <memory>
#include <string>

// Takes the editor from its command line to Qt's event loop. Whatever can be settled without a
// display comes first, and help wins over version, which wins over an unknown option. It exits
// with 0 for help or version, 2 for an unknown option, 1 when there is no display or InitInstance
// fails, and otherwise with the event loop's result.
int main(int argc, char** argv) {
    const keldo::EditorCommandLine line = keldo::ReadEditorCommandLine(argc, argv);
    if (line.help) {
        std::fputs(keldo::EditorHelp(keldo::FindManual(keldo::ProgramDir())).c_str(), stdout);
        return 0;
    }
    if (line.version) {
        std::printf("keldo %s\n", KELDO_VERSION);
        return 0;
    }
    if (!line.unknownOption.empty()) {
        std::fprintf(stderr, "keldo: unknown option %s (keldo --help lists the options)\n",
                     line.unknownOption.c_str());
        return 2;
    }
    if (const auto missing = keldo::MissingDisplay(argc, argv)) {
        std::fprintf(stderr, "%s\n", missing->c_str());
        return 1;
    }
    std::unique_ptr<QApplication> app;
    {
        // The block ends the guard as soon as the application exists, so later messages take their
        // usual way. app is declared outside it to live on, and outlives keldoApp.
        const keldo::PlatformStartGuard guard;
        app = std::make_unique<keldo::CKELDOApplication>(argc, argv);
    }
    if (const std::string problem = keldo::ApplyEnvironment(keldo::Globals()); !problem.empty())
        std::fprintf(stderr, "keldo: warning: %s\n", problem.c_str());
    QApplication::setApplicationName("KELDO");
    QApplication::setOrganizationName("KELDO");
    // The desktop entry's name, so that window systems show the entry's name and icon.
    QGuiApplication::setDesktopFileName("keldo");
    QApplication::setWindowIcon(keldo::ApplicationIcon());
    keldo::CKELDOApp keldoApp;
    if (!keldoApp.InitInstance(QApplication::arguments().mid(1)))
        return 1;
    return app->exec();
}
