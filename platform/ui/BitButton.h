#pragma once

#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QRect>

namespace platform {

// A push button that shows a glyph beside its caption and paints both itself, so that glyph
// and caption sit where layout, spacing and margin put them on every style.
class BitButton : public QPushButton {
    Q_OBJECT
    Q_CLASSINFO("ClassName", "TBitBtn")
    Q_PROPERTY(QString Caption READ caption WRITE setCaption)
    Q_PROPERTY(QString Hint READ hint WRITE setHint)
    Q_PROPERTY(QPixmap Glyph READ glyph WRITE setGlyph)
    Q_PROPERTY(int NumGlyphs READ numGlyphs WRITE setNumGlyphs)
    Q_PROPERTY(ButtonLayout Layout READ layout WRITE setLayout)
    Q_PROPERTY(int Spacing READ spacing WRITE setSpacing)
    Q_PROPERTY(int Margin READ margin WRITE setMargin)
    Q_PROPERTY(int ModalResult READ modalResult WRITE setModalResult)
    Q_PROPERTY(bool Cancel READ cancel WRITE setCancel)

public:
    enum ButtonLayout { GlyphLeft, GlyphRight, GlyphTop, GlyphBottom };
    Q_ENUM(ButtonLayout)

    explicit BitButton(QWidget* parent = nullptr);
    ~BitButton() override;

    // The caption marks its accelerator letter with "&".
    QString caption() const { return text(); }
    virtual void setCaption(const QString& caption);
    QString hint() const { return toolTip(); }
    virtual void setHint(const QString& hint);

    // A glyph without an alpha channel is drawn with the colour of its bottom-left pixel left
    // out, as glyph bitmaps have always been made.
    QPixmap glyph() const;
    void setGlyph(const QPixmap& glyph);
    // The glyph of that name (platform::loadGlyph), read when it is first needed, so that
    // buttons of forms created hidden read none at start-up.
    void setGlyphName(const QString& name);
    // The glyph bitmap may hold up to four images side by side: normal, disabled, pressed, down.
    int numGlyphs() const { return m_numGlyphs; }
    void setNumGlyphs(int count);

    ButtonLayout layout() const { return m_layout; }
    void setLayout(ButtonLayout layout);
    // With the automatic margin, a negative spacing spreads glyph and caption evenly.
    int spacing() const { return m_spacing; }
    void setSpacing(int spacing);
    // -1 centres the content.
    int margin() const { return m_margin; }
    void setMargin(int margin);

    // A non-zero result is handed to the button's form when the button is clicked.
    int modalResult() const { return m_modalResult; }
    void setModalResult(int result) { m_modalResult = result; }

    // A cancel button is clicked by Esc pressed anywhere in its window that no control and no
    // key preview took for itself.
    bool cancel() const { return m_cancel; }
    void setCancel(bool on);

    QSize sizeHint() const override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QSize imageSize() const;
    QPixmap currentImage() const;
    void watchWindow();
    void readPendingGlyph() const;
    void takeGlyph(const QPixmap& glyph) const;

    mutable QPixmap m_glyph;
    mutable QPixmap m_drawnGlyph;  // the glyph with its transparent colour taken out
    mutable QString m_pendingGlyph;
    int m_numGlyphs = 1;
    ButtonLayout m_layout = GlyphLeft;
    int m_spacing = 4;
    int m_margin = -1;
    int m_modalResult = 0;
    bool m_cancel = false;
    QPointer<QWidget> m_watchedWindow;
};

// Where glyph and caption go inside `client` (the area within the button's bevel).
struct ButtonContentRects {
    QRect glyph;
    QRect text;
};
ButtonContentRects buttonContentRects(const QRect& client, const QSize& glyphSize,
                                      const QSize& textSize, BitButton::ButtonLayout layout,
                                      int margin, int spacing);

}  // namespace platform
