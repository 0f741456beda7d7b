// SPDX-License-Identifier: GPL-2.0-or-later
#include "textures/ui/TextureView.h"

#include "platform/CFormat.h"
#include "qtgui/QtImages.h"
#include "textures/Texture.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>

namespace keldo {

namespace {

// Draws the texture grid, scrolls it and answers the mouse, and puts a filter bar around it.
// CTextureBrowser::ApplyFilter turns the bar into a TextureFilter and passes it to
// CTextureView::SetFilter, which lists the matching textures, lays them out and repaints.
// Positions live in the textures themselves (browseX, browseY) and the list holds indices into the
// shared set, so a layout for the current list must come before painting or hit testing. Layout
// and painting both take their label height from TextureLabelHeight, so rows and labels agree only
// while both start from the same font.
QFont LabelFont(const QFont& base) {
    QFont f = base;
    f.setPointSizeF(std::max(6.0, base.pointSizeF() * 0.8));
    return f;
}

} // namespace

CTextureView::CTextureView(CTextureSet& textures, PickHandler onPick, QWidget* parent)
    : QAbstractScrollArea(parent), textures_(textures), onPick_(std::move(onPick)) {
    setObjectName("textureView");
    viewport()->setAutoFillBackground(false);
    viewport()->setMouseTracking(true);
    setWindowTitle("-Texture Browser-");
    Refilter();
}

int CTextureView::LabelHeight() const {
    return TextureLabelHeight(font());
}

// Stores indices rather than pointers, so the list stays usable when the vector of textures grows
// and moves. The size noted here is what Layout and paintEvent compare to find out that textures
// were added. The tallest height gives the painter an upper bound for a row when it looks for the
// rows in the window.
void CTextureView::Refilter() {
    shown_ = filter_.Shown(textures_);
    filteredCount_ = textures_.textures.size();
    tallest_ = 0;
    for (int i : shown_)
        tallest_ = std::max(tallest_, textures_.textures[static_cast<size_t>(i)].height);
}

// The order matters: Layout places the entries of shown_, so the list has to be rebuilt from the
// new filter first.
void CTextureView::SetFilter(TextureFilter filter) {
    filter_ = std::move(filter);
    Refilter();
    Layout();
    viewport()->update();
}

void CTextureView::Layout() {
    if (filteredCount_ != textures_.textures.size())
        Refilter(); // the level read more WADs
    const Size total = TextureBrowserLayout::Layout(textures_, shown_, viewport()->width(), LabelHeight());
    scrollSize_ = QSize(total.width, total.height);
    const QSize page = viewport()->size();
    // The range is what does not fit: a grid 1000 high in a page of 300 scrolls from 0 to 700. A
    // grid smaller than the page would give a negative maximum, so it is held at 0.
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

// Turns a viewport point into a grid point by adding the scroll offsets: with the vertical bar at
// 200, a click at y 10 lands on grid y 210. Painting, tooltips and clicks all go through here, so
// they agree on what is under the mouse.
QPoint CTextureView::Logical(QPoint p) const {
    return p + QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

// Two lines of the reduced font and 2 pixels of air: a line height of 12 gives 26.
int TextureLabelHeight(const QFont& base) {
    return 2 * QFontMetrics(LabelFont(base)).height() + 2;
}

void PaintTextureGrid(QPainter& p, const CTextureSet& set, const std::vector<int>& shown, int tallest,
                      const QRect& window, int selected, const std::string& current, const QFont& base) {
    const int labelHeight = TextureLabelHeight(base);
    const QFont labelFont = LabelFont(base);
    const QFontMetrics metrics(labelFont);
    p.setFont(labelFont);
    // Only the rows that reach the window are drawn: thousands of textures stay quick.
    const auto [first, last] = TextureBrowserLayout::RowsBetween(set, shown, window.top(), window.bottom() + 1,
                                                                 tallest + TextureBrowserLayout::kGap + labelHeight);
    // The range is half open, last not included. k counts within the shown list, while index is
    // the texture's place in the whole set, which is what selected refers to.
    for (size_t k = first; k < last; ++k) {
        const int index = shown[k];
        const CTexture& t = set.textures[static_cast<size_t>(index)];
        // The image is built from width times height bytes, so a texture with fewer pixels than
        // that would be read past its end. The cast comes before the multiplication so that the
        // product is computed as size_t and not as int.
        if (t.width <= 0 || t.height <= 0 || t.pixels.size() < static_cast<size_t>(t.width) * t.height)
            continue;
        if (t.browseX > window.right() || t.browseX + t.width + TextureBrowserLayout::kGap < window.left())
            continue;
        p.drawImage(t.browseX, t.browseY, IndexedImage(t.pixels.data(), t.width, t.height, set.paletteEntries.data()));
        // A name may run into the gap on the right but stops 4 pixels short of its end; longer
        // names are cut with an ellipsis.
        const int labelWidth = t.width + TextureBrowserLayout::kGap - 4;
        // At baselines, unclipped: underscores reach below the line's box in small fonts.
        const int baseline = t.browseY + t.height + 1 + metrics.ascent();
        p.setPen(QColor(220, 220, 220));
        p.drawText(t.browseX, baseline,
                   metrics.elidedText(QString::fromStdString(t.name), Qt::ElideRight, labelWidth));
        p.setPen(QColor(150, 150, 150));
        p.drawText(t.browseX, baseline + metrics.height(), QString("%1 x %2").arg(t.width).arg(t.height));
        // The current texture is matched by name, ignoring case, so textures sharing a name are
        // all marked, while the selection is a single index.
        if (!current.empty() && EqualsNoCase(t.name, current)) {
            p.setPen(QPen(QColor(255, 255, 0), 2));
            p.setBrush(Qt::NoBrush);
            // This frame lies outside the picture and the red one on its border pixels, so both
            // can be seen on one texture. For x 10 and width 64 the picture covers 10 to 73, the
            // yellow rectangle runs from 8 to 75 and the red one from 10 to 73.
            p.drawRect(t.browseX - 2, t.browseY - 2, t.width + 3, t.height + 3);
        }
        if (index == selected) {
            p.setPen(QPen(QColor(255, 0, 0), 1));
            p.setBrush(Qt::NoBrush);
            p.drawRect(t.browseX, t.browseY, t.width - 1, t.height - 1);
        }
    }
}

void CTextureView::paintEvent(QPaintEvent*) {
    // Textures may have been added since the last layout and would have no place yet, so the grid
    // is laid out again before anything is drawn.
    if (filteredCount_ != textures_.textures.size())
        Layout();
    QPainter p(viewport());
    p.fillRect(viewport()->rect(), Qt::black);
    if (shown_.empty())
        return;
    const QPoint origin = Logical({0, 0});
    // From here on the painter works in grid coordinates; the window passed below is the visible
    // part in those same coordinates.
    p.translate(-origin);
    PaintTextureGrid(p, textures_, shown_, tallest_, QRect(origin, viewport()->size()), selected_,
                     current_ ? current_() : std::string(), font());
}

bool CTextureView::viewportEvent(QEvent* e) {
    if (e->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(e);
        const QPoint logical = Logical(help->pos());
        const int hit = TextureBrowserLayout::HitTest(textures_, shown_, {logical.x(), logical.y()});
        if (hit < 0) {
            QToolTip::hideText();
            e->ignore();
            return true;
        }
        const CTexture& t = textures_.textures[static_cast<size_t>(hit)];
        const std::string& wad = textures_.WadOf(t);
        QToolTip::showText(help->globalPos(), QString("%1\n%2 x %3\nfrom %4")
                                                  .arg(QString::fromStdString(t.name))
                                                  .arg(t.width)
                                                  .arg(t.height)
                                                  .arg(wad.empty() ? QString("no file")
                                                                   : QString::fromStdString(wad)),
                           viewport());
        return true;
    }
    return QAbstractScrollArea::viewportEvent(e);
}

void CTextureView::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton)
        return;
    const QPoint logical = Logical(e->position().toPoint());
    const int hit = TextureBrowserLayout::HitTest(textures_, shown_, {logical.x(), logical.y()});
    if (hit < 0)
        return;
    // An index into the whole set, not into shown_, so it still means the same texture after the
    // filter changes.
    selected_ = hit;
    // repaint draws at once where update only schedules, so the red frame appears before the
    // handler runs, however long that takes.
    viewport()->repaint();
    if (onPick_)
        onPick_(textures_.textures[static_cast<size_t>(hit)].name);
    viewport()->update(); // the current mark follows the pick
}

CTextureBrowser::CTextureBrowser(CTextureSet& textures, CTextureView::PickHandler onPick,
                                 CTextureView::NameSource current, UsedSource used, QWidget* parent)
    : QWidget(parent), textures_(textures), used_(std::move(used)) {
    setObjectName("textureBrowser");
    filter_ = new QLineEdit(this);
    filter_->setObjectName("textureFilter");
    filter_->setPlaceholderText(tr("Filter names"));
    filter_->setClearButtonEnabled(true);
    choice_ = new QComboBox(this);
    choice_->setObjectName("textureChoice");
    choice_->addItem(tr("All textures"));
    choice_->addItem(tr("Used in the level"));
    count_ = new QLabel(this);
    count_->setObjectName("textureCount");
    view_ = new CTextureView(textures, std::move(onPick), this);
    view_->SetCurrentName(std::move(current));
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(4, 4, 4, 0);
    bar->addWidget(filter_, 1);
    bar->addWidget(choice_);
    bar->addWidget(count_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addLayout(bar);
    layout->addWidget(view_, 1);
    setFocusProxy(filter_);
    // Connected only once view_ exists, since ApplyFilter uses it and adding the choices above
    // already changes the current index. The direct call below then fills the grid and the count
    // for the first time.
    connect(filter_, &QLineEdit::textChanged, this, &CTextureBrowser::ApplyFilter);
    connect(choice_, &QComboBox::currentIndexChanged, this, &CTextureBrowser::ApplyFilter);
    ApplyFilter();
}

void CTextureBrowser::ApplyFilter() {
    TextureFilter filter;
    filter.text = filter_->text().toStdString();
    // Index 1 is the second choice added in the constructor; reordering the choices there means
    // changing this test.
    filter.usedOnly = choice_->currentIndex() == 1;
    // The names are asked for anew at each filter change and put in lower case for the filter's
    // set.
    if (filter.usedOnly && used_)
        for (const std::string& name : used_())
            filter.used.insert(LowerCase(name));
    view_->SetFilter(std::move(filter));
    // Has to follow SetFilter, as shown() still holds the previous list until then.
    count_->setText(tr("%1 of %2").arg(view_->shown().size()).arg(textures_.textureCount()));
}

} // namespace keldo
