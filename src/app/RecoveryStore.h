// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>
#include <memory>
#include <string>
#include <vector>

class QLockFile;

namespace keldo {

class CLevel;

// The recovery files of unsaved levels. Every running editor keeps its own folder under the
// root, with a lock file held for as long as it runs; it makes the folder at its first write
// and removes it when it ends cleanly. A folder whose lock nobody holds was left by an editor
// that did not end cleanly (a crash, a kill): its levels are what the next start offers back.
class RecoveryStore {
public:
    // A level left behind by an editor that ended without cleaning up.
    struct Orphan {
        QString file;         // the recovery file
        QString title;        // the level's name as its windows showed it ("LEVEL.kld")
        QString originalPath; // the file the level was opened from or saved to; empty if never
        QDateTime written;    // when it was last written
    };

    // <the user's data folder>/<application>/recovery: ~/.local/share/KELDO/recovery.
    static QString DefaultRoot();

    explicit RecoveryStore(QString root);
    ~RecoveryStore(); // a clean end: this editor's folder goes
    RecoveryStore(const RecoveryStore&) = delete;
    RecoveryStore& operator=(const RecoveryStore&) = delete;

    const QString& root() const { return root_; }
    // Moves to another root; what this editor wrote under the old one goes.
    void SetRoot(QString root);

    // Writes the level's text as its recovery file (through the atomic write), named after the
    // level's title; false with the reason when it cannot.
    bool Write(const CLevel* level, const QString& title, const std::string& originalPath,
               const std::string& text, std::string* error);
    bool Has(const CLevel* level) const { return files_.contains(level); }
    QString FileOf(const CLevel* level) const { return files_.value(level); }
    void Remove(const CLevel* level);

    // The levels of every editor that ended without cleaning up, oldest folder first. Their
    // folders stay locked by this editor until it ends or lets them go, so that an editor
    // starting meanwhile does not offer them too.
    std::vector<Orphan> FindOrphans();
    // Deletes an orphan's files (recovered, or declined).
    void Discard(const Orphan& orphan);
    // Lets the orphans' folders go: the empty ones are removed, the others are offered again
    // at the next start.
    void ReleaseOrphans();

private:
    bool EnsureSession(std::string* error);
    QString NameFor(const QString& title) const;

    QString root_;
    QString session_; // this editor's folder, made at the first write
    std::unique_ptr<QLockFile> lock_;
    QHash<const CLevel*, QString> files_;
    std::vector<std::unique_ptr<QLockFile>> orphanLocks_;
    std::vector<QString> orphanFolders_;
};

} // namespace keldo
