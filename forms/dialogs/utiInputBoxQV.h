#pragma once

#include <memory>

#include "platform/ui/Form.h"

namespace Ui {
class TfrmInputBoxQV;
}
namespace platform {
class BitButton;
class Label;
class TextEdit;
}  // namespace platform

// Asks for one value. The caller presets `edtValor`, shows the form modally and reads the text
// when the modal result is 1; 2 comes from "Cancelar", 8 from Esc.
class TfrmInputBoxQV final : public platform::Form {
    Q_OBJECT

public:
    explicit TfrmInputBoxQV(QWidget* parent = nullptr);
    ~TfrmInputBoxQV() override;

    void cxButton1Click();
    void cxButton2Click();
    void FormKeyDown(int& key, Qt::KeyboardModifiers shift);
    void FormShow();

    platform::Label* lbl1;
    platform::TextEdit* edtValor;
    platform::BitButton* cxButton1;
    platform::BitButton* cxButton2;

    void setVisible(bool visible) override;

private:
    std::unique_ptr<Ui::TfrmInputBoxQV> ui;
};

extern TfrmInputBoxQV* frmInputBoxQV;
