// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>
#include <cstdint>
#include <functional>

namespace keldo {

class CLevel;
class RecoveryStore;

// Writes every level with unsaved changes to its recovery file at a steady interval, without
// touching the level's own file or its modified flag; a level with nothing unsaved has no
// recovery file. A failure is reported once (until a write succeeds again) and never stops
// the editing.
class CAutosave : public QObject {
    Q_OBJECT
public:
    using Levels = std::function<QList<CLevel*>()>;
    using Report = std::function<void(const QString&)>;

    CAutosave(RecoveryStore& store, Levels levels, Report report, QObject* parent = nullptr);

    // Minutes between rounds; 0 writes none.
    void SetMinutes(int minutes);
    void SetInterval(std::chrono::milliseconds interval);
    bool active() const { return timer_.isActive(); }
    // One round now: each level changed since its last write is written again.
    void WriteAll();
    // Writes that level now, whatever it last wrote (a recovered level, so that a second crash
    // still finds it).
    bool Write(CLevel* level);
    // The level closes: its recovery file goes.
    void Forget(CLevel* level);

signals:
    void written(const QString& file);

private:
    static constexpr std::chrono::milliseconds kRetryAfterLongCommand{1000};
    RecoveryStore& store_;
    Levels levels_;
    Report report_;
    QTimer timer_;
    QHash<const CLevel*, uint64_t> writtenAt_; // the change count each level was written at
    bool failing_ = false;
};

} // namespace keldo
