/*
 * Chart style dialog: six toggle tool buttons pick the style, and a checkbox plus two buttons
 * confirm or cancel. The result goes into file-level globals (EstiloGraf1 to EstiloGraf6,
 * SomenteGraf, ConfirmaGraf) that the caller reads after the form closes. The constructor takes
 * the widgets from the generated ui, gives the three toolbars one shared image list and connects
 * every button. FormCreate is passed to platform::dispatch and sets MultipGraf to false; while it
 * stays false, clicking a style releases the others, so at most one stays down.
 */
#include "forms/chart/utiConfGrafico.h"

#include "components/ebotoes2.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Dispatch.h"
#include "platform/ui/GroupBox.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Panel.h"
#include "platform/ui/ToolBar.h"
#include "ui_utiConfGrafico.h"

TfrmNewConfGrafico* frmNewConfGrafico = nullptr;

// EstiloGraf1 to EstiloGraf6 follow ToolButton1 to ToolButton6. Only CriaGrafico writes them, on
// confirm, so a cancelled dialog leaves the previous choice.
bool EstiloGraf1 = false;
bool EstiloGraf2 = false;
bool EstiloGraf3 = false;
bool EstiloGraf4 = false;
bool EstiloGraf5 = false;
bool EstiloGraf6 = false;
// Checkbox state, written only on confirm.
bool SomenteGraf = false;
// True after the confirm button and false after the cancel one. Escape closes the form without
// touching it, so it keeps its previous value.
bool ConfirmaGraf = false;

TfrmNewConfGrafico::TfrmNewConfGrafico(QWidget* parent)
    : platform::Form(parent), ui(std::make_unique<Ui::TfrmNewConfGrafico>()) {
    ui->setupUi(this);
    // Copies the generated widgets into members, so the rest of the code never goes through `ui`.
    cxGroupBox1 = ui->cxGroupBox1;
    ToolBar1 = ui->ToolBar1;
    ToolBar2 = ui->ToolBar2;
    ToolBar3 = ui->ToolBar3;
    ToolButton1 = ui->ToolButton1;
    ToolButton2 = ui->ToolButton2;
    ToolButton3 = ui->ToolButton3;
    ToolButton4 = ui->ToolButton4;
    ToolButton5 = ui->ToolButton5;
    ToolButton6 = ui->ToolButton6;
    chkgrafico = ui->chkgrafico;
    btn2 = ui->btn2;
    btn1 = ui->btn1;

    // Line, point, vertical bars, horizontal bars, area, pie.
    ImageList1 = new platform::ImageList(QSize(27, 27), this);
    // Image index n is the n-th name in this list.
    for (const char* nome :
         {"linhas", "pontos", "barrasVerticais", "barrasHorizontais", "area", "pizza"}) {
        ImageList1->addFile(QStringLiteral(":/charts/%1.png").arg(QLatin1String(nome)));
    }
    // All three toolbars share one image list, which the form owns as its parent.
    for (platform::ToolBar* barra : {ToolBar1, ToolBar2, ToolBar3}) {
        barra->setImages(ImageList1);
    }

    setBorderStyle(platform::BorderStyle::Single);
    setBorderIcons(platform::BorderIcon::SystemMenu);
    setPosition(platform::Position::DesktopCenter);
    // With key preview the form sees keys before the focused control, so Escape closes it from any
    // field.
    setKeyPreview(true);
    setOnKeyDown([this](int& key, Qt::KeyboardModifiers shift) { FormKeyDown(key, shift); });

    connect(btn2, &QPushButton::clicked, this,
            platform::handler(this, &TfrmNewConfGrafico::btn2Click));
    connect(btn1, &QPushButton::clicked, this,
            platform::handler(this, &TfrmNewConfGrafico::btn1Click));
    using Handler = void (TfrmNewConfGrafico::*)();
    // Pairs each style button with its handler, so one loop can connect all six.
    const std::array<std::pair<platform::ToolButton*, Handler>, 6> estilos{{
        {ToolButton1, &TfrmNewConfGrafico::ToolButton1Click},
        {ToolButton2, &TfrmNewConfGrafico::ToolButton2Click},
        {ToolButton3, &TfrmNewConfGrafico::ToolButton3Click},
        {ToolButton4, &TfrmNewConfGrafico::ToolButton4Click},
        {ToolButton5, &TfrmNewConfGrafico::ToolButton5Click},
        {ToolButton6, &TfrmNewConfGrafico::ToolButton6Click},
    }};
    for (const auto& [botao, metodo] : estilos) {
        connect(botao, &QToolButton::clicked, this, platform::handler(this, metodo));
    }
    // FormCreate is handed to platform::dispatch instead of being called from the constructor.
    platform::dispatch([this] { FormCreate(); });
}

TfrmNewConfGrafico::~TfrmNewConfGrafico() = default;

std::array<platform::ToolButton*, 6> TfrmNewConfGrafico::botoesEstilo() const {
    return {ToolButton1, ToolButton2, ToolButton3, ToolButton4, ToolButton5, ToolButton6};
}

void TfrmNewConfGrafico::CriaGrafico() {
    // With MultipGraf false at most one of these is true, and none when the last click released
    // the only button down.
    EstiloGraf1 = ToolButton1->isDownState();
    EstiloGraf2 = ToolButton2->isDownState();
    EstiloGraf3 = ToolButton3->isDownState();
    EstiloGraf4 = ToolButton4->isDownState();
    EstiloGraf5 = ToolButton5->isDownState();
    EstiloGraf6 = ToolButton6->isDownState();
}

void TfrmNewConfGrafico::fechaform() {
    // Only the confirm path sets mConfirma.
    mConfirma = 1;
    close();
}

void TfrmNewConfGrafico::FormCreate() {
    MultipGraf = false;
}

void TfrmNewConfGrafico::FormKeyDown(int& key, Qt::KeyboardModifiers) {
    if (key == platform::vk::Escape) {
        close();
    }
}

// The styles and the checkbox are read before closing, while the widgets still hold the user's
// choice.
void TfrmNewConfGrafico::btn2Click() {
    CriaGrafico();
    SomenteGraf = chkgrafico->isChecked();
    ConfirmaGraf = true;
    fechaform();
}

void TfrmNewConfGrafico::btn1Click() {
    // Leaves EstiloGraf1 to EstiloGraf6 and SomenteGraf as they were.
    ConfirmaGraf = false;
    close();
}

void TfrmNewConfGrafico::estiloClicado(platform::ToolButton* clicado) {
    // The clicked button has already gone down or up by itself.
    if (MultipGraf) {
        return;
    }
    for (platform::ToolButton* botao : botoesEstilo()) {
        // The clicked button is skipped, so its new state stays. For example, clicking ToolButton3
        // while ToolButton1 is down releases ToolButton1 and leaves ToolButton3 down; clicking
        // ToolButton3 again releases it, leaving none.
        if (botao != clicado) {
            botao->setDownState(false);
        }
    }
}

// Each handler passes its own button to the shared logic.
void TfrmNewConfGrafico::ToolButton1Click() {
    estiloClicado(ToolButton1);
}

void TfrmNewConfGrafico::ToolButton2Click() {
    estiloClicado(ToolButton2);
}

void TfrmNewConfGrafico::ToolButton3Click() {
    estiloClicado(ToolButton3);
}

void TfrmNewConfGrafico::ToolButton4Click() {
    estiloClicado(ToolButton4);
}

void TfrmNewConfGrafico::ToolButton5Click() {
    estiloClicado(ToolButton5);
}

void TfrmNewConfGrafico::ToolButton6Click() {
    estiloClicado(ToolButton6);
}
