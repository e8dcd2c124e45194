#include "forms/dialogs/UMessage.h"

#include <QKeyEvent>

#include "platform/ui/BitButton.h"
#include "platform/ui/Dispatch.h"
#include "platform/ui/Focus.h"
#include "platform/ui/Label.h"
#include "platform/ui/Panel.h"
#include "ui_UMessage.h"

TfrmMensagemQV* frmMensagemQV = nullptr;
int FocoMensagem = 0;

namespace {

constexpr int kAlturaFaixa = 46;
constexpr int kMargemFaixa = 3;
constexpr int kEspacoBotoes = 6;  // between "Sim" and "Não"

}  // namespace

TfrmMensagemQV::TfrmMensagemQV(QWidget* parent)
    : platform::Form(parent), ui(std::make_unique<Ui::TfrmMensagemQV>()) {
    ui->setupUi(this);
    cxtbcntrl1 = ui->cxtbcntrl1;
    lblMsg = ui->lblMsg;
    grp1 = ui->grp1;
    btnOk = ui->btnOk;
    btnSim = ui->btnSim;
    btnNao = ui->btnNao;
    m_tamanhoProjetado = size();
    for (platform::BitButton* botao : {btnOk, btnSim, btnNao}) {
        m_esquerdaProjetada.push_back({botao, botao->x()});
    }

    setBorderStyle(platform::BorderStyle::Dialog);
    setBorderIcons(platform::BorderIcon::SystemMenu);
    setPosition(platform::Position::DesktopCenter);
    for (platform::BitButton* botao : {btnOk, btnSim, btnNao}) {
        // Enter presses the focused button; no button is the default one.
        botao->setAutoDefault(true);
        botao->setDefault(false);
    }
    btnSim->installEventFilter(this);
    btnNao->installEventFilter(this);
    platform::dispatch([this] { FormCreate(); });
}

TfrmMensagemQV::~TfrmMensagemQV() = default;

bool TfrmMensagemQV::Mensagem(const QString& texto, int tipo) {
    return mostra(nullptr, texto, tipo, nullptr);
}

bool TfrmMensagemQV::Mensagem(const QString& titulo, const QString& texto, int tipo) {
    return mostra(&titulo, texto, tipo, nullptr);
}

bool TfrmMensagemQV::Mensagem(const QString& titulo, const QString& texto, int tipo, int foco) {
    return mostra(&titulo, texto, tipo, &foco);
}

bool TfrmMensagemQV::mostra(const QString* titulo, const QString& texto, int tipo,
                            const int* foco) {
    // Freed when the call ends, however it ends.
    const auto form = std::make_unique<TfrmMensagemQV>();
    if (titulo) {
        form->setCaption(*titulo);
    }
    // A carriage return breaks the line, alone or before a line feed, as callers write it.
    QString linhas = texto;
    linhas.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
    form->lblMsg->setText(linhas);
    form->lblMsg->adjustSize();
    form->m_tipo = tipo;
    form->ajustaTamanho();

    if (tipo == 1) {
        form->btnSim->setVisible(false);
        form->btnNao->setVisible(false);
        form->btnOk->setVisible(true);
    } else if (tipo == 2) {
        form->btnSim->setVisible(true);
        form->btnNao->setVisible(true);
        form->btnOk->setVisible(false);
        if (foco) {
            FocoMensagem = *foco;
        }
    }

    const int resultado = form->showModal();
    return resultado == platform::mr::Yes || resultado == platform::mr::Ok;
}

void TfrmMensagemQV::ajustaTamanho() {
    // From the designed size, so that fitting again once the frame is known gives the same;
    // the window is resized once.
    const QMargins moldura = frameMargins();
    QSize externo = m_tamanhoProjetado.grownBy(moldura);
    const int altura = lblMsg->height() + btnSim->height() + 32;
    if (altura >= externo.height()) {
        externo.setHeight(altura + btnSim->height());
    }
    const int largura = lblMsg->width() + btnSim->width() + 12;
    if (largura >= externo.width()) {
        externo.setWidth(largura);
    }
    const QSize cliente = externo.shrunkBy(moldura);
    setClientSize(cliente.width(), cliente.height());
    alinhaControles();
}

void TfrmMensagemQV::frameMarginsChanged() {
    ajustaTamanho();
}

void TfrmMensagemQV::FormCreate() {
    FocoMensagem = 0;
}

void TfrmMensagemQV::FormShow() {
    if (FocoMensagem == 2) {
        btnNao->setEnabled(true);
        btnNao->setFocus();
        return;
    }
    for (platform::BitButton* botao : {btnOk, btnSim, btnNao}) {
        if (!botao->isHidden() && botao->isEnabled()) {
            botao->setFocus();
            return;
        }
    }
}

void TfrmMensagemQV::btnSimKeyPress(QChar& key) {
    moveFoco(key);
}

void TfrmMensagemQV::btnNaoKeyPress(QChar& key) {
    moveFoco(key);
}

void TfrmMensagemQV::moveFoco(QChar& key) {
    if (key == QLatin1Char('+')) {
        key = QChar();
        platform::nextDialogControl(this, false);
    } else if (key == QLatin1Char('-')) {
        key = QChar();
        platform::nextDialogControl(this, true);
    }
}

bool TfrmMensagemQV::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && (watched == btnSim || watched == btnNao)) {
        const QString text = static_cast<QKeyEvent*>(event)->text();
        if (text.size() == 1) {
            QChar key = text.front();
            platform::dispatch([&] {
                if (watched == btnSim) {
                    btnSimKeyPress(key);
                } else {
                    btnNaoKeyPress(key);
                }
            });
            if (key.isNull()) {
                return true;
            }
        }
    }
    return platform::Form::eventFilter(watched, event);
}

void TfrmMensagemQV::alinhaControles() {
    // The background fills the form and the button strip runs along its bottom. "Ok", or "Não"
    // with "Sim" beside it, stand at the strip's right edge; all three keep their designed
    // distance from it.
    cxtbcntrl1->setGeometry(rect());
    grp1->setGeometry(0, cxtbcntrl1->height() - kAlturaFaixa, cxtbcntrl1->width(), kAlturaFaixa);
    const int direita = grp1->width() - kMargemFaixa;
    if (m_tipo == 1) {
        btnOk->move(direita - btnOk->width(), btnOk->y());
    } else if (m_tipo == 2) {
        btnNao->move(direita - btnNao->width(), btnNao->y());
        btnSim->move(btnNao->x() - kEspacoBotoes - btnSim->width(), btnSim->y());
    } else {
        const int deslocamento = grp1->width() - m_tamanhoProjetado.width();
        for (const auto& [botao, esquerda] : m_esquerdaProjetada) {
            botao->move(esquerda + deslocamento, botao->y());
        }
    }
}

void TfrmMensagemQV::resizeEvent(QResizeEvent* event) {
    platform::Form::resizeEvent(event);
    alinhaControles();
}

void TfrmMensagemQV::showEvent(QShowEvent* event) {
    platform::Form::showEvent(event);
    platform::dispatch([this] { FormShow(); });
}
