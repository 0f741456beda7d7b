#include "textures/ui/TextureView.h"

#include "qtgui/QtImages.h"
#include "textures/Texture.h"
#include "textures/TextureBrowserLayout.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace keldo {

CTextureView::CTextureView(CTextureSet& textures, PickHandler onPick, QWidget* parent)
    : QAbstractScrollArea(parent), textures_(textures), onPick_(std::move(onPick)) {
    setObjectName("textureView");
    viewport()->setAutoFillBackground(false);
    setWindowTitle("-Texture Browser-");
}

void CTextureView::Layout() {
    const Size total = TextureBrowserLayout::Layout(textures_, viewport()->width());
    scrollSize_ = QSize(total.width, total.height);
    const QSize page = viewport()->size();
    horizontalScrollBar()->setRange(0, std::max(0, total.width - page.width()));
    verticalScrollBar()->setRange(0, std::max(0, total.height - page.height()));
    horizontalScrollBar()->setPageStep(std::max(1, page.width()));
    verticalScrollBar()->setPageStep(std::max(1, page.height()));
    horizontalScrollBar()->setSingleStep(16);
    verticalScrollBar()->setSingleStep(16);
}

void CTextureView::showEvent(QShowEvent* e) {
    QAbstractScrollArea::showEvent(e);
    Layout();
    viewport()->update();
}

void CTextureView::resizeEvent(QResizeEvent* e) {
    QAbstractScrollArea::resizeEvent(e);
    Layout();
}

void CTextureView::paintEvent(QPaintEvent*) {
    QPainter p(viewport());
    p.fillRect(viewport()->rect(), Qt::black);
    if (textures_.textureCount() == 0)
        return;
    p.translate(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
    for (const CTexture& t : textures_.textures) {
        if (t.width <= 0 || t.height <= 0 || t.pixels.size() < static_cast<size_t>(t.width) * t.height)
            continue;
        p.drawImage(t.browseX, t.browseY,
                    IndexedImage(t.pixels.data(), t.width, t.height, textures_.paletteEntries.data()));
    }
    if (selected_ >= 0 && selected_ < textures_.textureCount()) {
        const CTexture& t = textures_.textures[static_cast<size_t>(selected_)];
        p.setPen(QPen(QColor(255, 0, 0), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(t.browseX, t.browseY, t.width - 1, t.height - 1);
    }
}

void CTextureView::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton)
        return;
    const QPoint logical =
        e->position().toPoint() + QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
    const int hit = TextureBrowserLayout::HitTest(textures_, {logical.x(), logical.y()});
    if (hit < 0)
        return;
    selected_ = hit;
    viewport()->repaint();
    if (onPick_)
        onPick_(textures_.textures[static_cast<size_t>(hit)].name);
}

} // namespace keldo
