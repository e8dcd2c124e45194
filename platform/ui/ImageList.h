#pragma once

#include <QList>
#include <QObject>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace platform {

// Pictures of one size, reached by their index.
class ImageList : public QObject {
    Q_OBJECT

public:
    explicit ImageList(QSize size, QObject* parent = nullptr) : QObject(parent), m_size(size) {}

    QSize imageSize() const { return m_size; }
    int count() const { return int(m_entries.size()); }
    // A picture read from `fileName` when it is first asked for, so that forms created hidden
    // at start-up read none; one of another size is scaled to the list's size.
    int addFile(const QString& fileName);
    // A null pixmap for an index outside the list.
    QPixmap image(int index) const;

private:
    struct Entry {
        QString fileName;
        QPixmap image;
        bool read = false;
    };

    QSize m_size;
    mutable QList<Entry> m_entries;
};

}  // namespace platform
