#pragma once

#include <QAbstractScrollArea>
#include <functional>
#include <string>

namespace keldo {

class CTextureSet;

// The texture browser: every texture of a level at its own size, packed in rows, the selected
// one framed in red; a click picks a texture and hands its name on.
class CTextureView : public QAbstractScrollArea {
    Q_OBJECT
public:
    using PickHandler = std::function<void(const std::string& name)>;
    CTextureView(CTextureSet& textures, PickHandler onPick, QWidget* parent = nullptr);

    int selected() const { return selected_; }
    // Places the textures for the viewport's width and sets the scroll range.
    void Layout();
    QSize scrollSize() const { return scrollSize_; }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void showEvent(QShowEvent*) override;

private:
    CTextureSet& textures_;
    PickHandler onPick_;
    int selected_ = 0;
    QSize scrollSize_;
};

} // namespace keldo
