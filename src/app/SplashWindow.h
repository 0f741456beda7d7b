// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <QImage>
#include <QTimer>
#include <QWidget>

class QEvent;

namespace keldo {

// The start-up picture: centred, gone after two seconds or at the first key or mouse press,
// which it swallows. At most one exists at a time.
class CSplashWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 520;
    static constexpr int kHeight = 317;
    static constexpr int kTimeoutMs = 2000;

    static void EnableSplash(bool enable);
    static void ShowSplash(QWidget* parent);
    // Hides the splash for a key or button press and answers true (the event is consumed).
    static bool HideOnInput(QEvent* event);
    static void HideSplash();
    static CSplashWindow* Instance();

    // The picture, drawn rather than loaded.
    static QImage Picture();

    ~CSplashWindow() override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    explicit CSplashWindow(QWidget* parent);

    QImage picture_;
    QTimer timer_;
};

} // namespace keldo
