#pragma once

#include <QPixmap>
#include <QWidget>

namespace platform {

// A picture control: draws its picture at its own size, stretched to the control or centred in it.
class Image : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QPixmap Picture READ picture WRITE setPicture)
    Q_PROPERTY(bool Stretch READ stretch WRITE setStretch)
    Q_PROPERTY(bool Center READ center WRITE setCenter)

public:
    explicit Image(QWidget* parent = nullptr);

    QPixmap picture() const { return m_picture; }
    void setPicture(const QPixmap& picture);
    bool stretch() const { return m_stretch; }
    void setStretch(bool on);
    bool center() const { return m_center; }
    void setCenter(bool on);

Q_SIGNALS:
    // The left button was pressed and released over the picture.
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPixmap m_picture;
    bool m_stretch = false;
    bool m_center = false;
};

}  // namespace platform
