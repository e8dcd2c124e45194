#pragma once

#include <QList>
#include <QObject>
#include <QPixmap>
#include <QSize>

namespace platform {

// Pictures of one size, reached by their index.
class ImageList : public QObject {
    Q_OBJECT

public:
    explicit ImageList(QSize size, QObject* parent = nullptr) : QObject(parent), m_size(size) {}

    QSize imageSize() const { return m_size; }
    int count() const { return int(m_images.size()); }
    // A picture of another size is scaled to the list's size.
    int add(const QPixmap& image);
    // A null pixmap for an index outside the list.
    QPixmap image(int index) const;

private:
    QSize m_size;
    QList<QPixmap> m_images;
};

}  // namespace platform
