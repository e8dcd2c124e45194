#pragma once

#include <QPointer>
#include <QToolButton>
#include <QWidget>

#include "platform/ui/ImageList.h"

namespace platform {

// A button of a toolbar that shows a picture of its toolbar's image list. A check-style button
// goes down when clicked and comes up when clicked again.
class ToolButton : public QToolButton {
    Q_OBJECT
    Q_PROPERTY(ButtonStyle Style READ buttonStyle WRITE setButtonStyle)
    Q_PROPERTY(bool Down READ isDownState WRITE setDownState)
    Q_PROPERTY(int ImageIndex READ imageIndex WRITE setImageIndex)

public:
    enum ButtonStyle { Button, Check };
    Q_ENUM(ButtonStyle)

    explicit ToolButton(QWidget* parent = nullptr);

    ButtonStyle buttonStyle() const { return m_style; }
    void setButtonStyle(ButtonStyle style);
    // For a check-style button: whether it stays down (QAbstractButton's "down" is the moment a
    // button is being pressed).
    bool isDownState() const { return isChecked(); }
    void setDownState(bool down) { setChecked(down); }
    int imageIndex() const { return m_imageIndex; }
    void setImageIndex(int index);

    void updateImage();

private:
    ButtonStyle m_style = Button;
    int m_imageIndex = -1;
};

// A row of tool buttons sharing one image list.
class ToolBar : public QWidget {
    Q_OBJECT

public:
    explicit ToolBar(QWidget* parent = nullptr);

    ImageList* images() const { return m_images; }
    void setImages(ImageList* images);

private:
    QPointer<ImageList> m_images;
};

}  // namespace platform
