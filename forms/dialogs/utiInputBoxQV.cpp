#include "forms/dialogs/utiInputBoxQV.h"

#include "platform/ui/BitButton.h"
#include "platform/ui/Dispatch.h"
#include "platform/ui/Keys.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextEdit.h"
#include "ui_utiInputBoxQV.h"

TfrmInputBoxQV* frmInputBoxQV = nullptr;

TfrmInputBoxQV::TfrmInputBoxQV(QWidget* parent)
    : platform::Form(parent), ui(std::make_unique<Ui::TfrmInputBoxQV>()) {
    ui->setupUi(this);
    lbl1 = ui->lbl1;
    edtValor = ui->edtValor;
    cxButton1 = ui->cxButton1;
    cxButton2 = ui->cxButton2;

    setBorderStyle(platform::BorderStyle::Single);
    setBorderIcons(platform::BorderIcon::SystemMenu);
    setPosition(platform::Position::DesktopCenter);
    setKeyPreview(true);
    setOnKeyDown([this](int& key, Qt::KeyboardModifiers shift) { FormKeyDown(key, shift); });

    cxButton1->setGlyphName(QStringLiteral("eConfirma2"));
    cxButton2->setGlyphName(QStringLiteral("eCancelar2"));
    // Neither button is a default button: Enter in the field confirms nothing.
    for (platform::BitButton* botao : {cxButton1, cxButton2}) {
        botao->setDefault(false);
    }
    connect(cxButton1, &QPushButton::clicked, this,
            platform::handler(this, &TfrmInputBoxQV::cxButton1Click));
    connect(cxButton2, &QPushButton::clicked, this,
            platform::handler(this, &TfrmInputBoxQV::cxButton2Click));
    setActiveControl(edtValor);
}

TfrmInputBoxQV::~TfrmInputBoxQV() = default;

void TfrmInputBoxQV::cxButton1Click() {
    setModalResult(platform::mr::Ok);
}

void TfrmInputBoxQV::cxButton2Click() {
    setModalResult(platform::mr::Cancel);
}

void TfrmInputBoxQV::FormKeyDown(int& key, Qt::KeyboardModifiers) {
    if (key == platform::vk::Escape) {
        setModalResult(platform::mr::Close);
    }
}

void TfrmInputBoxQV::FormShow() {
    // The caret goes after a preset value.
    edtValor->innerEdit()->setCursorPosition(edtValor->text().size());
}

void TfrmInputBoxQV::setVisible(bool visible) {
    platform::Form::setVisible(visible);
    // After the dialog has handed the focus to the field, which selects all of its text.
    if (visible) {
        platform::dispatch([this] { FormShow(); });
    }
}
