#include "platform/ui/BitButton.h"

#include <QBitmap>
#include <QKeyEvent>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <utility>

#include "platform/ui/Form.h"
#include "platform/ui/Glyphs.h"

namespace platform {

ButtonContentRects buttonContentRects(const QRect& client, const QSize& glyphSize,
                                      const QSize& textSize, BitButton::ButtonLayout layout,
                                      int margin, int spacing) {
    const QSize glyph = glyphSize.isEmpty() ? QSize(0, 0) : glyphSize;
    const QSize text = textSize.isEmpty() ? QSize(0, 0) : textSize;
    if (glyph.isEmpty() || text.isEmpty()) {
        spacing = 0;
    }

    // Work along the axis on which glyph and caption follow each other, and centre both across it.
    const bool horizontal = layout == BitButton::GlyphLeft || layout == BitButton::GlyphRight;
    const auto along = [horizontal](const QSize& size) {
        return horizontal ? size.width() : size.height();
    };
    const auto across = [horizontal](const QSize& size) {
        return horizontal ? size.height() : size.width();
    };
    const int room = along(client.size());

    if (margin < 0) {
        if (spacing < 0) {
            margin = (room - along(glyph) - along(text)) / 3;
            spacing = margin;
        } else {
            margin = (room - along(glyph) - spacing - along(text) + 1) / 2;
        }
    } else if (spacing < 0) {
        // A fixed margin with a negative spacing centres the caption in the room left of it.
        spacing = (room - margin - along(glyph) - along(text)) / 2;
    }

    int glyphAlong = 0;
    int textAlong = 0;
    if (layout == BitButton::GlyphLeft || layout == BitButton::GlyphTop) {
        glyphAlong = margin;
        textAlong = glyphAlong + along(glyph) + spacing;
    } else {
        glyphAlong = room - margin - along(glyph);
        textAlong = glyphAlong - spacing - along(text);
    }
    const int glyphAcross = (across(client.size()) - across(glyph) + 1) / 2;
    const int textAcross = (across(client.size()) - across(text) + 1) / 2;

    const auto place = [&](int alongPos, int acrossPos, const QSize& size) {
        const QPoint offset =
            horizontal ? QPoint(alongPos, acrossPos) : QPoint(acrossPos, alongPos);
        return QRect(client.topLeft() + offset, size);
    };
    return {place(glyphAlong, glyphAcross, glyph), place(textAlong, textAcross, text)};
}

BitButton::BitButton(QWidget* parent) : QPushButton(parent) {
    // Connected first, so the form has its result before any click handler of the program runs.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_modalResult == 0) {
            return;
        }
        if (auto* form = qobject_cast<Form*>(window())) {
            form->setModalResult(m_modalResult);
        }
    });
}

BitButton::~BitButton() {
    if (m_watchedWindow) {
        m_watchedWindow->removeEventFilter(this);
    }
}

void BitButton::setCaption(const QString& caption) {
    setText(caption);
    updateGeometry();
    update();
}

void BitButton::setHint(const QString& hint) {
    setToolTip(hint);
}

QPixmap BitButton::glyph() const {
    readPendingGlyph();
    return m_glyph;
}

void BitButton::setGlyph(const QPixmap& glyph) {
    m_pendingGlyph.clear();
    takeGlyph(glyph);
    updateGeometry();
    update();
}

void BitButton::setGlyphName(const QString& name) {
    takeGlyph({});
    m_pendingGlyph = name;
    updateGeometry();
    update();
}

void BitButton::readPendingGlyph() const {
    if (!m_pendingGlyph.isEmpty()) {
        takeGlyph(loadGlyph(std::exchange(m_pendingGlyph, QString())));
    }
}

void BitButton::takeGlyph(const QPixmap& glyph) const {
    m_glyph = glyph;
    m_drawnGlyph = glyph;
    if (!glyph.isNull() && !glyph.hasAlphaChannel()) {
        const QImage image = glyph.toImage();
        const QColor transparent = image.pixelColor(0, image.height() - 1);
        m_drawnGlyph.setMask(glyph.createMaskFromColor(transparent, Qt::MaskInColor));
    }
}

void BitButton::setNumGlyphs(int count) {
    m_numGlyphs = qBound(1, count, 4);
    updateGeometry();
    update();
}

void BitButton::setLayout(ButtonLayout layout) {
    m_layout = layout;
    updateGeometry();
    update();
}

void BitButton::setSpacing(int spacing) {
    m_spacing = spacing;
    updateGeometry();
    update();
}

void BitButton::setMargin(int margin) {
    m_margin = margin;
    updateGeometry();
    update();
}

void BitButton::setCancel(bool on) {
    m_cancel = on;
    watchWindow();
}

QSize BitButton::imageSize() const {
    readPendingGlyph();
    if (m_glyph.isNull()) {
        return {};
    }
    return {m_glyph.width() / m_numGlyphs, m_glyph.height()};
}

QPixmap BitButton::currentImage() const {
    const QSize size = imageSize();
    if (size.isEmpty()) {
        return {};
    }
    int index = 0;
    if (!isEnabled()) {
        index = 1;
    } else if (isDown()) {
        index = 2;
    } else if (isChecked()) {
        index = 3;
    }
    const bool ownImage = index < m_numGlyphs;
    QPixmap image =
        m_drawnGlyph.copy(ownImage ? index * size.width() : 0, 0, size.width(), size.height());
    if (!isEnabled() && !ownImage) {
        QStyleOptionButton option;
        initStyleOption(&option);
        image = style()->generatedIconPixmap(QIcon::Disabled, image, &option);
    }
    return image;
}

QSize BitButton::sizeHint() const {
    ensurePolished();
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear();
    option.icon = QIcon();
    const QSize glyph = imageSize();
    const QSize text =
        caption().isEmpty() ? QSize() : fontMetrics().size(Qt::TextShowMnemonic, caption());
    const int gap = glyph.isEmpty() || text.isEmpty() ? 0 : qMax(m_spacing, 0);
    const int edges = 2 * qMax(m_margin, 0);
    QSize content;
    if (m_layout == GlyphLeft || m_layout == GlyphRight) {
        content =
            QSize(glyph.width() + gap + text.width() + edges, qMax(glyph.height(), text.height()));
    } else {
        content =
            QSize(qMax(glyph.width(), text.width()), glyph.height() + gap + text.height() + edges);
    }
    return style()->sizeFromContents(QStyle::CT_PushButton, &option, content, this);
}

bool BitButton::event(QEvent* event) {
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show) {
        watchWindow();
    }
    return QPushButton::event(event);
}

void BitButton::watchWindow() {
    QWidget* target = m_cancel ? window() : nullptr;
    if (target == m_watchedWindow) {
        return;
    }
    if (m_watchedWindow) {
        m_watchedWindow->removeEventFilter(this);
    }
    m_watchedWindow = target;
    if (target) {
        target->installEventFilter(this);
    }
}

bool BitButton::eventFilter(QObject* watched, QEvent* event) {
    // Esc reaches the window only after the message hook, the form's key preview and the focused
    // control have all let it pass, which is when a cancel button may take it.
    if (watched == m_watchedWindow && event->type() == QEvent::KeyPress && m_cancel) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        if (key->key() == Qt::Key_Escape && plain && isVisible() && isEnabled()) {
            click();
            return true;
        }
    }
    return QPushButton::eventFilter(watched, event);
}

void BitButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear();
    option.icon = QIcon();
    painter.drawControl(QStyle::CE_PushButton, option);

    QRect client = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    if (option.state & (QStyle::State_Sunken | QStyle::State_On)) {
        client.translate(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                         style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));
    }
    const QString text = caption();
    const QSize textSize =
        text.isEmpty() ? QSize() : fontMetrics().size(Qt::TextShowMnemonic, text);
    const ButtonContentRects rects =
        buttonContentRects(client, imageSize(), textSize, m_layout, m_margin, m_spacing);

    const QPixmap image = currentImage();
    if (!image.isNull()) {
        painter.drawPixmap(rects.glyph.topLeft(), image);
    }
    if (!text.isEmpty()) {
        style()->drawItemText(&painter, rects.text, Qt::AlignCenter | Qt::TextShowMnemonic,
                              option.palette, isEnabled(), text, QPalette::ButtonText);
    }
}

}  // namespace platform
