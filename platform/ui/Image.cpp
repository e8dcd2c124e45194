#include "platform/ui/Image.h"

#include <QMouseEvent>
#include <QPainter>

namespace platform {

Image::Image(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
}

void Image::setPicture(const QPixmap& picture) {
    m_picture = picture;
    update();
}

void Image::setStretch(bool on) {
    m_stretch = on;
    update();
}

void Image::setCenter(bool on) {
    m_center = on;
    update();
}

void Image::paintEvent(QPaintEvent*) {
    if (m_picture.isNull()) {
        return;
    }
    QPainter painter(this);
    if (m_stretch) {
        painter.drawPixmap(rect(), m_picture);
        return;
    }
    QRect target(QPoint(0, 0), m_picture.size() / m_picture.devicePixelRatio());
    if (m_center) {
        target.moveCenter(rect().center());
    }
    painter.drawPixmap(target, m_picture);
}

void Image::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit clicked();
    }
}

}  // namespace platform
