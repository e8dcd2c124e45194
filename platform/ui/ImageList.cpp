#include "platform/ui/ImageList.h"

namespace platform {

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
        const QPixmap image(entry.fileName);
        entry.image = image.size() == m_size || image.isNull()
                          ? image
                          : image.scaled(m_size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        entry.read = true;
    }
    return entry.image;
}

}  // namespace platform
