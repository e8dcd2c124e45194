#include "platform/ImageList.h"

namespace platform {

QPixmap ImageList::fitted(const QPixmap& image) const {
    return image.size() == m_size || image.isNull()
               ? image
               : image.scaled(m_size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

int ImageList::add(const QPixmap& image) {
    m_entries << Entry{QString(), fitted(image), true};
    return count() - 1;
}

int ImageList::addFile(const QString& fileName) {
    m_entries << Entry{fileName, QPixmap(), false};
    return count() - 1;
}

QPixmap ImageList::image(int index) const {
    if (index < 0 || index >= count()) {
        return {};
    }
    Entry& entry = m_entries[index];
    if (!entry.read) {
        entry.image = fitted(QPixmap(entry.fileName));
        entry.read = true;
    }
    return entry.image;
}

}  // namespace platform
