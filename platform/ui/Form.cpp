#include "platform/ui/Form.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QWindow>

#include "platform/ui/Dispatch.h"

namespace platform {
namespace {

// The frame the window manager gave the last form it framed. Until a window is framed its
// platform reports no frame at all, which would make every outer size the client size.
QMargins& lastSeenFrame() {
    static QMargins frame;
    return frame;
}

}  // namespace

Form::Form(QWidget* parent) : QDialog(parent) {
    setSizeGripEnabled(false);
    applyWindowFlags();
}

Form::~Form() = default;

QMargins Form::frameMargins() const {
    // The platform knows the frame once the window exists; a hidden form gets its window early.
    winId();
    const QWindow* window = windowHandle();
    const QMargins frame = window ? window->frameMargins() : QMargins();
    m_frameUsed = frame.isNull() && !isVisible() ? lastSeenFrame() : frame;
    return m_frameUsed;
}

bool Form::hasFixedSize() const {
    return minimumSize() == maximumSize();
}

void Form::setClientSize(int width, int height) {
    if (hasFixedSize()) {
        setFixedSize(width, height);
    } else {
        resize(width, height);
    }
}

QSize Form::outerSize() const {
    return size().grownBy(frameMargins());
}

void Form::setOuterSize(const QSize& size) {
    const QSize client = size.shrunkBy(frameMargins());
    setClientSize(client.width(), client.height());
}

bool Form::event(QEvent* event) {
    const bool result = QDialog::event(event);
    switch (event->type()) {
        case QEvent::Show:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::WindowActivate:
            if (const QWindow* window = windowHandle(); window && isVisible()) {
                const QMargins frame = window->frameMargins();
                if (!frame.isNull()) {
                    lastSeenFrame() = frame;
                }
                // Only a size worked out with another frame than the real one is fitted again.
                if (!frame.isNull() && frame != m_frameUsed) {
                    m_frameUsed = frame;
                    dispatch([this] { frameMarginsChanged(); });
                }
            }
            break;
        default:
            break;
    }
    return result;
}

void Form::setBorderStyle(BorderStyle style) {
    m_borderStyle = style;
    applyWindowFlags();
}

void Form::setBorderIcons(BorderIcons icons) {
    m_borderIcons = icons;
    applyWindowFlags();
}

void Form::setMainForm(bool main) {
    m_mainForm = main;
    applyWindowFlags();
}

void Form::applyWindowFlags() {
    const bool wasVisible = isVisible();
    Qt::WindowFlags flags = m_mainForm ? Qt::Window : Qt::Dialog;
    switch (m_borderStyle) {
        case BorderStyle::None:
            flags |= Qt::FramelessWindowHint;
            break;
        case BorderStyle::ToolWindow:
        case BorderStyle::SizeToolWin:
            flags = Qt::Tool;
            break;
        default:
            break;
    }
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (m_borderIcons.testFlag(BorderIcon::SystemMenu)) {
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        // A dialog border never carries the minimise and maximise buttons.
        if (m_borderStyle == BorderStyle::Single || m_borderStyle == BorderStyle::Sizeable) {
            if (m_borderIcons.testFlag(BorderIcon::Minimize)) {
                flags |= Qt::WindowMinimizeButtonHint;
            }
            if (m_borderIcons.testFlag(BorderIcon::Maximize)) {
                flags |= Qt::WindowMaximizeButtonHint;
            }
        }
        if (m_borderIcons.testFlag(BorderIcon::Help)) {
            flags |= Qt::WindowContextHelpButtonHint;
        }
    }
    setWindowFlags(flags);
    if (wasVisible) {
        show();
    }
}

void Form::previewKeyDown(int& key, Qt::KeyboardModifiers shift) {
    if (m_onKeyDown) {
        dispatch([&] { m_onKeyDown(key, shift); });
    }
}

void Form::setActiveControl(QWidget* control) {
    m_activeControl = control;
    if (control && isVisible()) {
        control->setFocus();
    }
}

int Form::showModal() {
    m_modalResult = mr::None;
    m_inModalLoop = true;
    exec();
    m_inModalLoop = false;
    return m_modalResult;
}

void Form::setModalResult(int result) {
    m_modalResult = result;
    if (result != mr::None && m_inModalLoop) {
        done(result);
    }
}

void Form::done(int result) {
    // Closing the window of a modal form without a result cancels it.
    if (m_inModalLoop && m_modalResult == mr::None) {
        m_modalResult = result == QDialog::Accepted ? mr::Ok : mr::Cancel;
    }
    if (m_onClose) {
        dispatch(m_onClose);
    }
    QDialog::done(result);
    Q_EMIT formClosed();
}

void Form::keyPressEvent(QKeyEvent* event) {
    // Forms decide for themselves what Esc and Enter do: skip the dialog's own handling.
    QWidget::keyPressEvent(event);
}

void Form::showEvent(QShowEvent* event) {
    const bool fixed =
        m_borderStyle != BorderStyle::Sizeable && m_borderStyle != BorderStyle::SizeToolWin;
    if (fixed) {
        setFixedSize(size());
    }
    if (!m_placed) {
        placeOnScreen();
        m_placed = true;
    }
    QDialog::showEvent(event);
    if (m_activeControl) {
        m_activeControl->setFocus();
    }
}

void Form::placeOnScreen() {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || m_position == Position::Designed) {
        return;
    }
    const QRect area =
        m_position == Position::DesktopCenter ? screen->virtualGeometry() : screen->geometry();
    QRect frame = frameGeometry();
    frame.moveCenter(area.center());
    move(frame.topLeft());
}

}  // namespace platform
