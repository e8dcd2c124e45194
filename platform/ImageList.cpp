#include "platform/ImageList.h"

namespace platform {

int ImageList::add(const QPixmap& image) {
    m_images << (image.size() == m_size || image.isNull()
                     ? image
                     : image.scaled(m_size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    return count() - 1;
}

QPixmap ImageList::image(int index) const {
    return index >= 0 && index < count() ? m_images[index] : QPixmap();
}

}  // namespace platform
