#pragma once

#include <QString>
#include <memory>
#include <utility>
#include <vector>

#include "platform/ui/Form.h"

namespace Ui {
class TfrmMensagemQV;
}
namespace platform {
class BitButton;
class Label;
class Panel;
}  // namespace platform

// The requested initial focus of the message dialog: 2 puts it on "Não". Every new dialog
// instance sets it back to 0.
extern int FocoMensagem;

// The program's own message box: a bold text and either "Ok" or "Sim"/"Não".
class TfrmMensagemQV final : public platform::Form {
    Q_OBJECT

public:
    explicit TfrmMensagemQV(QWidget* parent = nullptr);
    ~TfrmMensagemQV() override;

    // Each call shows a fresh dialog modally and frees it. `tipo` 1 shows "Ok", 2 "Sim" and
    // "Não"; with `tipo` 2 `foco` becomes FocoMensagem. True for "Sim" or "Ok".
    static bool Mensagem(const QString& texto, int tipo);
    static bool Mensagem(const QString& titulo, const QString& texto, int tipo);
    static bool Mensagem(const QString& titulo, const QString& texto, int tipo, int foco);

    void FormCreate();
    void FormShow();
    // Set `key` to 0 to swallow it.
    void btnSimKeyPress(QChar& key);
    void btnNaoKeyPress(QChar& key);

    platform::Panel* cxtbcntrl1;
    platform::Label* lblMsg;
    platform::Panel* grp1;
    platform::BitButton* btnOk;
    platform::BitButton* btnSim;
    platform::BitButton* btnNao;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void frameMarginsChanged() override;

private:
    static bool mostra(const QString* titulo, const QString& texto, int tipo, const int* foco);
    // Fits the window to the text, counting the window manager's frame.
    void ajustaTamanho();
    void alinhaControles();
    void moveFoco(QChar& key);

    std::unique_ptr<Ui::TfrmMensagemQV> ui;
    int m_tipo = 0;
    QSize m_tamanhoProjetado;
    std::vector<std::pair<platform::BitButton*, int>> m_esquerdaProjetada;
};

extern TfrmMensagemQV* frmMensagemQV;
