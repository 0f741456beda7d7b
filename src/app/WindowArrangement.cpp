// SPDX-License-Identifier: GPL-2.0-or-later
// The main frame's window arrangement: the four-view layout, Tile and Cascade per level, new
// windows kept inside the area, and a level's windows saved with it and placed again.

#include "app/MainFrame.h"

#include "app/Level.h"
#include "document/CommandIds.h"
#include "document/Document.h"
#include "platform/Prompts.h"
#include "views/ui/KeldoView.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <algorithm>

namespace keldo {

using namespace cmd;

void CMainFrame::KeepInsideArea(QMdiSubWindow* frame, QMdiSubWindow* previous) {
    if (!mdi_->isVisible())
        return;
    const QRect area = mdi_->viewport()->rect();
    if (area.contains(frame->geometry()))
        return;
    // Cascaded one title bar down and right from the window active before, or at the top left
    // when that would not fit either: every new window shows its title bar and buttons.
    const int step = frame->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, frame);
    QPoint at(0, 0);
    if (previous && previous != frame && !previous->isMinimized()) {
        const QPoint next = previous->pos() + QPoint(step, step);
        if (area.contains(QRect(next, frame->size())))
            at = next;
    }
    frame->move(at);
}

void CMainFrame::OpenFourViews() {
    QMdiSubWindow* active = mdi_->activeSubWindow();
    if (!active)
        return;
    CLevel* level = levelOf(active);
    if (!level) {
        prompts_->MessageBox("Failed to execute the requested command.");
        return;
    }
    ArrangeFourViews(level);
}

QList<CKELDOView*> CMainFrame::ArrangeFourViews(CLevel* level) {
    // Side and top above, front and a perspective view below, as the four windows are tiled.
    static constexpr int kTypes[] = {kViewSide, kViewTop, kViewFront, kViewSolid};
    auto fits = [](const CKELDOView* v, int slot) {
        return slot == 3 ? IsPerspectiveView(v->viewType()) : v->viewType() == kTypes[slot];
    };
    QList<CKELDOView*> spare = viewsOf(level);
    CKELDOView* chosen[4] = {};
    // The open views keep their types where they fit a place (any perspective view fits the
    // fourth, so a textured view stays textured); the others take the places left; only what is
    // still missing is opened.
    for (int slot = 0; slot < 4; ++slot)
        for (CKELDOView* v : spare)
            if (fits(v, slot)) {
                chosen[slot] = v;
                spare.removeOne(v);
                break;
            }
    for (int slot = 0; slot < 4; ++slot) {
        if (chosen[slot])
            continue;
        chosen[slot] = spare.isEmpty() ? CreateLevelWindow(level) : spare.takeFirst();
        if (chosen[slot]->viewType() != kTypes[slot])
            chosen[slot]->SetViewType(kTypes[slot]);
    }
    QList<QMdiSubWindow*> four;
    for (CKELDOView* v : chosen)
        four << qobject_cast<QMdiSubWindow*>(v->parentWidget());
    // Everything else steps aside as an icon, so the four share the whole area.
    for (QMdiSubWindow* w : mdi_->subWindowList(QMdiArea::CreationOrder))
        if (!four.contains(w) && w->isVisible() && !w->isMinimized())
            w->showMinimized();
    for (QMdiSubWindow* w : four)
        if (w->isMinimized() || w->isMaximized())
            w->showNormal();
    TileFrames(four, LineUpIcons());
    mdi_->setActiveSubWindow(four[3]);
    return {chosen[0], chosen[1], chosen[2], chosen[3]};
}

QList<QMdiSubWindow*> CMainFrame::OpenFramesOfActiveLevel() {
    QMdiSubWindow* active = mdi_->activeSubWindow();
    CLevel* level = levelOf(active);
    QList<QMdiSubWindow*> open;
    for (QMdiSubWindow* w : mdi_->subWindowList(QMdiArea::CreationOrder)) {
        if (!w->isVisible() || w->isMinimized())
            continue;
        // With several levels open, the others' windows step aside as icons.
        if (level && levelOf(w) != level)
            w->showMinimized();
        else
            open << w;
    }
    // Minimising may hand the activation on; the window that was active stays so.
    if (active && open.contains(active))
        mdi_->setActiveSubWindow(active);
    return open;
}

QRect CMainFrame::LineUpIcons() {
    QRect area = mdi_->viewport()->rect();
    int x = area.left(), height = 0;
    for (QMdiSubWindow* w : mdi_->subWindowList(QMdiArea::CreationOrder)) {
        if (!w->isVisible() || !w->isMinimized())
            continue;
        const QSize size = w->size();
        w->move(x, area.bottom() + 1 - size.height());
        x += size.width();
        height = std::max(height, size.height());
    }
    area.setBottom(area.bottom() - height);
    return area;
}

void CMainFrame::TileFrames(const QList<QMdiSubWindow*>& frames, const QRect& area) {
    if (frames.isEmpty())
        return;
    const int n = static_cast<int>(frames.size());
    int cols = 1;
    while (cols * cols < n)
        ++cols;
    const int rows = (n + cols - 1) / cols;
    for (int i = 0; i < n; ++i) {
        const int r = i / cols, c = i % cols;
        // The last row shares its width among the windows left.
        const int inRow = r == rows - 1 ? n - r * cols : cols;
        const int left = area.left() + area.width() * c / inRow;
        const int right = area.left() + area.width() * (c + 1) / inRow;
        const int top = area.top() + area.height() * r / rows;
        const int bottom = area.top() + area.height() * (r + 1) / rows;
        frames[i]->setGeometry(left, top, right - left, bottom - top);
        frames[i]->raise();
    }
}

void CMainFrame::TileWindows() {
    const QList<QMdiSubWindow*> open = OpenFramesOfActiveLevel();
    TileFrames(open, LineUpIcons());
}

void CMainFrame::CascadeWindows() {
    const QList<QMdiSubWindow*> open = OpenFramesOfActiveLevel();
    const QRect area = LineUpIcons();
    if (open.isEmpty())
        return;
    // Each window one title bar down and right of the one before, all of the same size, the
    // active one on top.
    const int step = open.first()->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, open.first()) + 4;
    const int n = static_cast<int>(open.size());
    const QSize size(std::max(200, area.width() - step * (n - 1)), std::max(150, area.height() - step * (n - 1)));
    QMdiSubWindow* active = mdi_->activeSubWindow();
    for (int i = 0; i < n; ++i) {
        open[i]->setGeometry(QRect(area.topLeft() + QPoint(step * i, step * i), size));
        open[i]->raise();
    }
    if (active && open.contains(active))
        active->raise();
}

ViewLayout CMainFrame::CaptureLayout(const CLevel* level) const {
    ViewLayout layout;
    const QSize area = mdi_->viewport()->size();
    layout.areaWidth = area.width();
    layout.areaHeight = area.height();
    for (QMdiSubWindow* w : framesOf(level)) {
        auto* view = qobject_cast<CKELDOView*>(w->widget());
        if (!view)
            continue; // the texture browser is no view of the level
        const ViewState& state = view->state();
        SavedView v;
        v.viewType = state.viewType;
        v.eye = state.renderer.eye;
        v.yaw = state.renderer.yaw;
        v.pitch = state.renderer.pitch;
        v.roll = state.renderer.roll;
        v.zoom = state.zoom;
        v.axisMask = state.axisMask;
        // A minimised or maximised frame has no size of its own to keep: it opens at the usual
        // size, and then as it was.
        v.state = w->isMinimized() ? SavedView::Minimised : w->isMaximized() ? SavedView::Maximised : SavedView::Normal;
        v.x = w->x();
        v.y = w->y();
        if (v.state == SavedView::Normal) {
            v.width = w->width();
            v.height = w->height();
        }
        if (w == mdi_->activeSubWindow())
            layout.active = static_cast<int>(layout.views.size());
        layout.views.push_back(v);
    }
    return layout;
}

void CMainFrame::RestoreLayout(CLevel* level, const ViewLayout& layout) {
    for (const SavedView& saved : layout.views) {
        CKELDOView* view = CreateLevelWindow(level);
        ViewState& state = view->state();
        state.zoom = saved.zoom;
        state.axisMask = saved.axisMask;
        state.renderer.eye = saved.eye;
        state.renderer.yaw = saved.yaw;
        state.renderer.pitch = saved.pitch;
        state.renderer.roll = saved.roll;
        if (saved.viewType != view->viewType())
            view->SetViewType(saved.viewType);
    }
    if (mdi_->isVisible())
        PlaceSavedFrames(level, layout);
    else
        pendingPlacement_ << level;
}

void CMainFrame::PlaceSavedFrames(CLevel* level, const ViewLayout& layout) {
    QList<QMdiSubWindow*> frames;
    for (QMdiSubWindow* w : framesOf(level))
        if (qobject_cast<CKELDOView*>(w->widget()))
            frames << w;
    // Scaled from the area the level was saved in to this one, and kept inside it.
    const QRect area = mdi_->viewport()->rect();
    const double sx = layout.areaWidth > 0 ? double(area.width()) / layout.areaWidth : 1.0;
    const double sy = layout.areaHeight > 0 ? double(area.height()) / layout.areaHeight : 1.0;
    for (int i = 0; i < frames.size() && i < static_cast<int>(layout.views.size()); ++i) {
        const SavedView& saved = layout.views[static_cast<size_t>(i)];
        QMdiSubWindow* w = frames[i];
        if (saved.width > 0 && saved.height > 0) {
            QRect r(int(saved.x * sx), int(saved.y * sy), std::max(160, int(saved.width * sx)),
                    std::max(120, int(saved.height * sy)));
            r.setSize(r.size().boundedTo(area.size()));
            r.moveLeft(std::clamp(r.left(), 0, std::max(0, area.width() - r.width())));
            r.moveTop(std::clamp(r.top(), 0, std::max(0, area.height() - r.height())));
            w->setGeometry(r);
        }
        if (saved.state == SavedView::Minimised)
            w->showMinimized();
        else if (saved.state == SavedView::Maximised)
            w->showMaximized();
    }
    if (layout.active >= 0 && layout.active < frames.size())
        mdi_->setActiveSubWindow(frames[layout.active]);
    LineUpIcons();
}

} // namespace keldo
