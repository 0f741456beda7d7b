// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/SplashWindow.h"

#include <QEvent>
#include <QFont>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QScreen>

namespace keldo {

namespace {

// Shows one splash picture at start-up and takes it away on a timeout, on the first input, or when
// a caller asks. The state lives in file-level variables: whether splashes are allowed, the window
// now shown, and a key still to be swallowed. ShowSplash creates the window, HideOnInput is given
// events and says whether to consume them, and the ways of hiding meet in HideSplash. EnableSplash
// must come before ShowSplash to have an effect on it.
bool g_enabled = true;
// Becomes null by itself when the window is destroyed some other way, for instance along with its
// parent.
QPointer<CSplashWindow> g_splash;
// The key whose shortcut check hid the splash: its key press that follows is swallowed too.
int g_swallowedKey = -1;

} // namespace

void CSplashWindow::EnableSplash(bool enable) {
    g_enabled = enable;
}

CSplashWindow* CSplashWindow::Instance() {
    return g_splash.data();
}

CSplashWindow::CSplashWindow(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      picture_(Picture()) {
    setObjectName("splash");
    // Closing also deletes the window, so nobody else may own or delete it.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(picture_.size());
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [] { HideSplash(); });
    timer_.start(kTimeoutMs);
}

CSplashWindow::~CSplashWindow() = default;

void CSplashWindow::ShowSplash(QWidget* parent) {
    if (!g_enabled || g_splash)
        return;
    g_splash = new CSplashWindow(parent);
    g_splash->show();
    // Paints at once, so the picture is seen even while start-up keeps the event loop waiting.
    g_splash->repaint();
}

bool CSplashWindow::HideOnInput(QEvent* event) {
    // Tested before g_splash, because the splash is already gone when this press arrives. With F1,
    // the shortcut check hides the splash and stores the key, and the F1 press is then consumed.
    // Any key press clears the memory, so a different key goes through.
    if (event->type() == QEvent::KeyPress && g_swallowedKey >= 0) {
        const bool same = static_cast<QKeyEvent*>(event)->key() == g_swallowedKey;
        g_swallowedKey = -1;
        if (same)
            return true;
    }
    if (!g_splash)
        return false;
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Accepted, so that no shortcut runs; the key press itself comes next.
        g_swallowedKey = static_cast<QKeyEvent*>(event)->key();
        event->accept();
        HideSplash();
        return true;
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonDblClick:
        HideSplash();
        return true;
    default:
        return false;
    }
}

void CSplashWindow::HideSplash() {
    if (!g_splash)
        return;
    // Read before close, while the window is certain to exist; the parent then repaints the area
    // that was covered.
    QWidget* parent = g_splash->parentWidget();
    g_splash->close();
    g_splash = nullptr;
    if (parent)
        parent->repaint();
}

void CSplashWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, picture_);
}

QImage CSplashWindow::Picture() {
    // The new image holds undefined pixels; the gradient fill below covers all of them.
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, kHeight);
    sky.setColorAt(0, QColor(40, 20, 10));
    sky.setColorAt(1, QColor(120, 60, 20));
    p.fillRect(image.rect(), sky);
    // A receding floor grid, the editor's plan views seen in perspective.
    p.setPen(QColor(200, 120, 40, 160));
    const QPointF vanish(kWidth / 2.0, 120);
    for (int i = -10; i <= 10; ++i)
        p.drawLine(vanish, QPointF(kWidth / 2.0 + i * 60, kHeight));
    for (int j = 1; j < 9; ++j) {
        // Squaring j widens the gaps towards the viewer: j = 4 lies a quarter of the way down from
        // the horizon at 120, and j = 8 reaches the bottom edge.
        const double y = 120 + (kHeight - 120) * (j * j) / 64.0;
        p.drawLine(QPointF(0, y), QPointF(kWidth, y));
    }
    // A brush outline over the grid.
    p.setPen(QPen(QColor(255, 60, 60), 2));
    const QPolygonF front({{200, 170}, {320, 170}, {320, 270}, {200, 270}});
    // The back face is the front one moved right and up; joining equal corners, such as (200,170)
    // to (240,135), makes the box.
    const QPolygonF back = front.translated(40, -35);
    p.drawPolygon(front);
    p.drawPolygon(back);
    for (int i = 0; i < 4; ++i)
        p.drawLine(front[i], back[i]);
    QFont title("Sans Serif");
    title.setPixelSize(72);
    title.setBold(true);
    p.setFont(title);
    p.setPen(QColor(240, 200, 120));
    p.drawText(QRect(0, 20, kWidth, 90), Qt::AlignCenter, "KELDO");
    QFont small("Sans Serif");
    small.setPixelSize(16);
    p.setFont(small);
    p.setPen(QColor(250, 230, 200));
    p.drawText(QRect(0, 95, kWidth, 24), Qt::AlignCenter, "Level editor for Quake");
    small.setPixelSize(12);
    p.setFont(small);
    p.drawText(QRect(0, kHeight - 26, kWidth - 12, 20), Qt::AlignRight | Qt::AlignVCenter,
               QString("Version %1").arg(KELDO_VERSION));
    p.setPen(QColor(0, 0, 0));
    p.setBrush(Qt::NoBrush);
    // An outline reaches one pixel beyond its rectangle's width and height, so it is shrunk by one
    // to keep the right and bottom edges inside the image.
    p.drawRect(image.rect().adjusted(0, 0, -1, -1));
    return image;
}

} // namespace keldo
