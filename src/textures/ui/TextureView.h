// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "textures/TextureBrowserLayout.h"

#include <QAbstractScrollArea>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

class QComboBox;
class QFont;
class QPainter;
class QLabel;
class QLineEdit;

namespace keldo {

class CTextureSet;

// The height of the labels under a row of the grid: two lines, name and size, in a font a
// little smaller than base.
int TextureLabelHeight(const QFont& base);
// Draws the textures shown (laid out with that label height) that reach the window, a
// rectangle of the grid's logical space, with their labels; the texture at index `selected`
// framed in red and those named `current` in yellow. tallest: the tallest texture shown.
void PaintTextureGrid(QPainter& p, const CTextureSet& set, const std::vector<int>& shown, int tallest,
                      const QRect& window, int selected, const std::string& current, const QFont& base);

// The texture browser's grid: the textures its filter shows at their own size, packed in rows
// with each one's name and size under it, the selected one framed in red and the current
// texture (the one the edit would give) in yellow; a click picks a texture and hands its name on.
class CTextureView : public QAbstractScrollArea {
    Q_OBJECT
public:
    using PickHandler = std::function<void(const std::string& name)>;
    using NameSource = std::function<std::string()>;
    CTextureView(CTextureSet& textures, PickHandler onPick, QWidget* parent = nullptr);

    int selected() const { return selected_; }
    // Places the textures shown for the viewport's width and sets the scroll range.
    void Layout();
    QSize scrollSize() const { return scrollSize_; }
    // Shows only the textures the filter lets through, laid out again.
    void SetFilter(TextureFilter filter);
    const std::vector<int>& shown() const { return shown_; }
    // Where the current texture's name comes from (none: nothing marked).
    void SetCurrentName(NameSource current) { current_ = std::move(current); }
    // The height of the band of labels under each row.
    int LabelHeight() const;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void showEvent(QShowEvent*) override;
    bool viewportEvent(QEvent*) override;

private:
    QPoint Logical(QPoint viewportPoint) const;
    void Refilter();

    CTextureSet& textures_;
    PickHandler onPick_;
    NameSource current_;
    TextureFilter filter_;
    std::vector<int> shown_;
    size_t filteredCount_ = 0; // the set's size when shown_ was made
    int tallest_ = 0;
    int selected_ = 0;
    QSize scrollSize_;
};

// The texture browser window: a filter box (names holding the text, ignoring case, narrowed as
// one types), a choice between every texture and those the level uses, a count, and the grid.
class CTextureBrowser : public QWidget {
    Q_OBJECT
public:
    using UsedSource = std::function<std::vector<std::string>()>;
    CTextureBrowser(CTextureSet& textures, CTextureView::PickHandler onPick, CTextureView::NameSource current,
                    UsedSource used, QWidget* parent = nullptr);
    CTextureView* view() const { return view_; }
    QLineEdit* filterBox() const { return filter_; }
    QComboBox* choice() const { return choice_; }

private:
    void ApplyFilter();

    CTextureSet& textures_;
    UsedSource used_;
    QLineEdit* filter_;
    QComboBox* choice_;
    QLabel* count_;
    CTextureView* view_;
};

} // namespace keldo
