// SPDX-License-Identifier: GPL-2.0-or-later
// Writes the program's icons for the install, as a desktop's icon theme lays them out:
// OUT/hicolor/NxN/apps/keldo.png and OUT/hicolor/NxN/mimetypes/application-x-keldo-level.png.

#include "qtgui/AppIcon.h"

#include <QDir>
#include <QImage>
#include <QString>
#include <cstdio>

// Draws the application and level file icons at every listed size and saves them as PNG files
// below the folder given. Exit code 2 means wrong usage, and 1 means that a folder or file could
// not be written, which ends the run at once.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: keldo-make-icons OUT\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    for (int size : keldo::IconSizes()) {
        const QString folder = QString("%1/hicolor/%2x%2").arg(out).arg(size);
        const std::pair<const char*, QImage> icons[] = {
            {"apps/keldo.png", keldo::DrawAppIcon(size)},
            {"mimetypes/application-x-keldo-level.png", keldo::DrawLevelFileIcon(size)},
        };
        for (const auto& [name, image] : icons) {
            const QString path = folder + "/" + name;
            // The section up to -2 drops the file name, leaving the folder to create.
            if (!QDir().mkpath(path.section('/', 0, -2)) || !image.save(path, "PNG")) {
                std::fprintf(stderr, "keldo-make-icons: cannot write %s\n", qPrintable(path));
                return 1;
            }
        }
    }
    return 0;
}
