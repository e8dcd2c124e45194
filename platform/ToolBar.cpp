#include "platform/ToolBar.h"

#include "platform/ImageList.h"

namespace platform {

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
    setIcon(QIcon(images->image(m_imageIndex)));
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
