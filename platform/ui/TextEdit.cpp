#include "platform/ui/TextEdit.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>

#include "platform/ui/Dispatch.h"
#include "platform/ui/Focus.h"

namespace platform {
namespace {

constexpr int kDefaultHeight = 21;
constexpr int kUnlimited = 32767;  // QLineEdit's own "no limit"
constexpr char16_t kDeleteCharacter = 0x7F;

}  // namespace

// Parented by its field once the field is built: a field of another kind makes its inner
// editor before its own base is ready.
InnerTextEdit::InnerTextEdit(TextEdit* owner) : m_owner(owner) {}

int InnerTextEdit::limit() const {
    const int length = maxLength();
    return length >= kUnlimited ? 0 : length;
}

void InnerTextEdit::setLimit(int length) {
    setMaxLength(length > 0 ? length : kUnlimited);
}

void InnerTextEdit::keyPressEvent(QKeyEvent* event) {
    QString text = event->text();
    if (m_owner && !m_owner->filterKey(event, text)) {
        event->accept();
        return;
    }
    if (text == event->text()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    QKeyEvent replaced(event->type(), event->key(), event->modifiers(), text, event->isAutoRepeat(),
                       ushort(event->count()));
    QLineEdit::keyPressEvent(&replaced);
    event->setAccepted(replaced.isAccepted());
}

void InnerTextEdit::focusInEvent(QFocusEvent* event) {
    if (m_owner && event->reason() != Qt::ActiveWindowFocusReason &&
        event->reason() != Qt::PopupFocusReason) {
        dispatch([this] { m_owner->enterEditing(); });
    }
    QLineEdit::focusInEvent(event);
}

void InnerTextEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (m_owner) {
        m_owner->focusLeft(event->reason());
    }
}

TextEdit::TextEdit(QWidget* parent) : QWidget(parent), m_inner(new InnerTextEdit(this)) {
    construct();
}

TextEdit::~TextEdit() {
    // The inner editor outlives the field's own parts and loses the focus as it goes.
    m_inner->m_owner = nullptr;
}

TextEdit::TextEdit(InnerTextEdit* inner, QWidget* parent) : QWidget(parent), m_inner(inner) {
    construct();
}

void TextEdit::construct() {
    m_inner->setParent(this);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_inner);
    setFocusProxy(m_inner);
    setFocusPolicy(Qt::StrongFocus);
    resize(121, kDefaultHeight);
    connect(m_inner, &QLineEdit::textChanged, this, &TextEdit::textChanged);
    connect(m_inner, &QLineEdit::textEdited, this, [this] { m_textEdited = true; });
}

QString TextEdit::text() const {
    return m_inner->text();
}

void TextEdit::setText(const QString& text) {
    m_inner->setText(text);
}

void TextEdit::showText(const QString& text) {
    m_inner->setText(text);
    m_textEdited = false;
}

int TextEdit::maxLength() const {
    return m_inner->limit();
}

void TextEdit::setMaxLength(int length) {
    m_inner->setLimit(length);
}

void TextEdit::setOffice2003Look(bool on) {
    m_office2003 = on;
    // The flat look: a thin blue frame instead of the sunken one.
    m_inner->setStyleSheet(
        on ? QStringLiteral("QLineEdit { border: 1px solid #7f9db9; padding: 1px; }") : QString());
}

bool TextEdit::readOnly() const {
    return m_inner->isReadOnly();
}

void TextEdit::setReadOnly(bool on) {
    m_inner->setReadOnly(on);
}

bool TextEdit::tabStop() const {
    return isTabStop(this);
}

void TextEdit::setTabStop(bool on) {
    platform::setTabStop(this, on);
}

void TextEdit::setFaceColor(const QColor& color) {
    QPalette palette = m_inner->palette();
    palette.setColor(QPalette::Base,
                     color.isValid() ? color : QApplication::palette().base().color());
    m_inner->setPalette(palette);
}

QSize TextEdit::sizeHint() const {
    return {121, kDefaultHeight};
}

bool TextEdit::filterKey(QKeyEvent* event, QString& text) {
    // Characters only: keys that type nothing (arrows, Delete) never reach key-press handlers.
    if (text.size() != 1 || text.front() == QChar(kDeleteCharacter) ||
        event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) {
        return true;
    }
    QChar key = text.front();
    if (m_onKeyPress) {
        dispatch([&] { m_onKeyPress(key); });
    }
    if (key.isNull() || (key.unicode() >= 32 && !acceptsCharacter(key))) {
        return false;
    }
    text = key;
    return true;
}

void TextEdit::focusLeft(Qt::FocusReason reason) {
    // Another window taking the focus, or a popup, is no exit from the field.
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) {
        return;
    }
    // Nor is a part of the field itself, its drop-down window included.
    for (QWidget* now = QApplication::focusWidget(); now; now = now->parentWidget()) {
        if (now == this) {
            return;
        }
    }
    dispatch([this] { commitEditing(); });
    emit exited();
}

}  // namespace platform
