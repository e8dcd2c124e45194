/*
 * Gives toolbar buttons icons drawn from the toolbar's shared image list. A ToolButton looks up
 * its parent ToolBar's list in updateImage, and ToolBar::setImages calls updateImage on each
 * direct child button. A button must therefore already be parented to the bar for its picture to
 * show.
 */
#include "platform/ui/ToolBar.h"

#include <QIconEngine>
#include <QPainter>

#include "platform/ui/ImageList.h"

namespace platform {
namespace {

// Draws a picture of an image list, read from the list only when the button is painted.
class ImageListIcon final : public QIconEngine {
public:
    ImageListIcon(ImageList* images, int index) : m_images(images), m_index(index) {}

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
        const QPixmap image = m_images ? m_images->image(m_index) : QPixmap();
        // Normal and active modes return the picture as is, or scaled to the size. The disabled
        // mode is produced by QIcon from the picture.
        if (image.isNull() || mode != QIcon::Disabled) {
            return image.size() == size || image.isNull() ? image : image.scaled(size);
        }
        return QIcon(image).pixmap(size, mode);
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        // A list of 16 by 16 images asked for 24 by 24 reports 16 by 16; asked for 12 by 12, it
        // reports 12 by 12.
        return m_images ? m_images->imageSize().boundedTo(size) : QSize();
    }

    QIconEngine* clone() const override { return new ImageListIcon(m_images, m_index); }
    bool isNull() override { return !m_images || m_index < 0 || m_index >= m_images->count(); }

private:
    // Guarded pointer: once the list is deleted, the icon draws nothing instead of touching it.
    QPointer<ImageList> m_images;
    int m_index;
};

}  // namespace

ToolButton::ToolButton(QWidget* parent) : QToolButton(parent) {
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
}

void ToolButton::setButtonStyle(ButtonStyle style) {
    m_style = style;
    setCheckable(style == Check);
}

void ToolButton::setImageIndex(int index) {
    m_imageIndex = index;
    updateImage();
}

void ToolButton::updateImage() {
    auto* bar = qobject_cast<ToolBar*>(parentWidget());
    ImageList* images = bar ? bar->images() : nullptr;
    if (!images) {
        setIcon(QIcon());
        return;
    }
    setIconSize(images->imageSize());
    setIcon(QIcon(new ImageListIcon(images, m_imageIndex)));
}

ToolBar::ToolBar(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
}

void ToolBar::setImages(ImageList* images) {
    m_images = images;
    const auto buttons = findChildren<ToolButton*>(Qt::FindDirectChildrenOnly);
    for (ToolButton* button : buttons) {
        button->updateImage();
    }
}

}  // namespace platform
