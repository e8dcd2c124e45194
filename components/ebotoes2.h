#pragma once

#include <QString>

#include "platform/ui/BitButton.h"

// The command button of every form: choosing a kind fills in caption, hint, glyph and placement
// in one step, so that the same action looks the same everywhere.
class TeBitBtn2 : public platform::BitButton {
    Q_OBJECT
    Q_PROPERTY(QString About READ about WRITE setAbout STORED false)
    Q_PROPERTY(TKindPersonalizado KindPersonalizado READ kindPersonalizado WRITE
                   setKindPersonalizado STORED true)
    Q_PROPERTY(QString Caption READ caption WRITE setCaption)
    Q_PROPERTY(QString Hint READ hint WRITE setHint)
    Q_PROPERTY(QPixmap Glyph READ glyph WRITE setGlyph)
    // A predefined kind supplies caption, hint and glyph, so a form file keeps only the kind.
    Q_CLASSINFO("stored:Caption", "storesContent")
    Q_CLASSINFO("stored:Hint", "storesContent")
    Q_CLASSINFO("stored:Glyph", "storesContent")

public:
    enum TKindPersonalizado : quint8 {
        eCustom,
        eIncluir,
        eAlterar,
        eCancelar,
        eGravar,
        eExcluir,
        ePrimeiro,
        eAnterior,
        eProximo,
        eUltimo,
        ePesquisar,
        eAtualizar,
        eFechar,
        eVoltar,
        eConfirmar,
        eSair,
        eImprimir,
        eVisualiza,
        ePreview,
        eGrafico,
        ePrintSetup,
        eCalculadora,
        eCalcFita,
        eCD,
        eNovo,
    };
    Q_ENUM(TKindPersonalizado)

    explicit TeBitBtn2(QWidget* parent = nullptr);

    QString about() const { return FAbout; }
    void setAbout(const QString& about) { FAbout = about; }

    TKindPersonalizado kindPersonalizado() const { return fKindPersonalizado; }
    void setKindPersonalizado(TKindPersonalizado kind);

    // Written from outside, caption and hint make the button a custom one.
    void setCaption(const QString& caption) override;
    void setHint(const QString& hint) override;

    Q_INVOKABLE bool storesContent() const { return fKindPersonalizado == eCustom; }

private:
    TKindPersonalizado fKindPersonalizado = eCustom;
    QString FAbout;
};
