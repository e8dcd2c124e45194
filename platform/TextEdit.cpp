#include "platform/TextEdit.h"

#include <QHBoxLayout>

namespace platform {
namespace {

constexpr int kDefaultHeight = 21;
constexpr int kUnlimited = 32767;  // QLineEdit's own "no limit"

}  // namespace

int InnerTextEdit::limit() const {
    const int length = maxLength();
    return length >= kUnlimited ? 0 : length;
}

void InnerTextEdit::setLimit(int length) {
    setMaxLength(length > 0 ? length : kUnlimited);
}

TextEdit::TextEdit(QWidget* parent) : QWidget(parent), m_inner(new InnerTextEdit(this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_inner);
    setFocusProxy(m_inner);
    setFocusPolicy(Qt::StrongFocus);
    resize(121, kDefaultHeight);
    connect(m_inner, &QLineEdit::textChanged, this, &TextEdit::textChanged);
}

QString TextEdit::text() const {
    return m_inner->text();
}

void TextEdit::setText(const QString& text) {
    m_inner->setText(text);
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

QSize TextEdit::sizeHint() const {
    return {121, kDefaultHeight};
}

}  // namespace platform
