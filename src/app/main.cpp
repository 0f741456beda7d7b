#include "app/KeldoApp.h"

#include <QApplication>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("keldo %s\n", KELDO_VERSION);
            return 0;
        }
        if (std::strcmp(argv[i], "--help") == 0) {
            std::printf("usage: keldo [--no-splash] [LEVEL.kld]\n\nThe KELDO level editor for Quake.\n");
            return 0;
        }
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName("KELDO");
    QApplication::setOrganizationName("KELDO");
    keldo::CKELDOApp keldoApp;
    if (!keldoApp.InitInstance(QApplication::arguments().mid(1)))
        return 1;
    return app.exec();
}
