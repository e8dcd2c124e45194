#pragma once

#include <QDialog>
#include <QPointer>
#include <functional>

#include "platform/ui/Events.h"
#include "platform/ui/ModalResult.h"

namespace platform {

enum class BorderStyle { None, Single, Sizeable, Dialog, ToolWindow, SizeToolWin };

enum class BorderIcon { SystemMenu = 0x1, Minimize = 0x2, Maximize = 0x4, Help = 0x8 };
Q_DECLARE_FLAGS(BorderIcons, BorderIcon)
Q_DECLARE_OPERATORS_FOR_FLAGS(BorderIcons)

enum class Position { Designed, ScreenCenter, DesktopCenter };

// The base of every form: a window with a caption, a client size, a border, a position rule,
// key preview and modal showing with modal results.
class Form : public QDialog {
    Q_OBJECT

public:
    explicit Form(QWidget* parent = nullptr);
    ~Form() override;

    QString caption() const { return windowTitle(); }
    void setCaption(const QString& caption) { setWindowTitle(caption); }
    // A form with a fixed border keeps the size set here, also once it is showing.
    void setClientSize(int width, int height);
    // The size of the whole window, title bar and borders included. Before the window manager
    // has framed this window, the frame it gave the last framed form stands in for it.
    QSize outerSize() const;
    void setOuterSize(const QSize& size);
    QMargins frameMargins() const;

    BorderStyle borderStyle() const { return m_borderStyle; }
    void setBorderStyle(BorderStyle style);
    BorderIcons borderIcons() const { return m_borderIcons; }
    void setBorderIcons(BorderIcons icons);
    Position position() const { return m_position; }
    void setPosition(Position position) { m_position = position; }

    // With key preview the form's key-down handler sees every key before the focused control;
    // setting the key to 0 there keeps it from the control.
    bool keyPreview() const { return m_keyPreview; }
    void setKeyPreview(bool on) { m_keyPreview = on; }
    void setOnKeyDown(KeyEvent handler) { m_onKeyDown = std::move(handler); }
    void previewKeyDown(int& key, Qt::KeyboardModifiers shift);

    // The control that gets the focus when the form is shown.
    QWidget* activeControl() const { return m_activeControl; }
    void setActiveControl(QWidget* control);

    // Called when the form closes, by any means.
    void setOnClose(CloseEvent handler) { m_onClose = std::move(handler); }

    // Shows the form modally and returns its modal result; closing the window gives mr::Cancel.
    int showModal();
    int modalResult() const { return m_modalResult; }
    // A non-zero result ends a modal showing.
    void setModalResult(int result);

    // Main forms own the taskbar button; the application marks the first form created.
    void setMainForm(bool main);
    bool isMainForm() const { return m_mainForm; }

Q_SIGNALS:
    void formClosed();

protected:
    // The window manager has framed the showing form otherwise than frameMargins() last
    // answered: sizes that count the frame can be fitted again.
    virtual void frameMarginsChanged() {}

    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    bool hasFixedSize() const;
    void applyWindowFlags();
    void placeOnScreen();

    BorderStyle m_borderStyle = BorderStyle::Sizeable;
    BorderIcons m_borderIcons =
        BorderIcon::SystemMenu | BorderIcon::Minimize | BorderIcon::Maximize;
    Position m_position = Position::Designed;
    bool m_keyPreview = false;
    bool m_mainForm = false;
    bool m_placed = false;
    bool m_inModalLoop = false;
    int m_modalResult = mr::None;
    mutable QMargins m_frameUsed;  // what frameMargins() last answered
    QPointer<QWidget> m_activeControl;
    KeyEvent m_onKeyDown;
    CloseEvent m_onClose;
};

}  // namespace platform
