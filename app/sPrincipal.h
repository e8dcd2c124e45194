#pragma once

#include <QString>
#include <memory>

#include "platform/ui/Form.h"

namespace Ui {
class TfrmPrincipal;
}
namespace platform {
class ButtonEdit;
class RadioGroup;
class TextEdit;
}  // namespace platform
class TeBitBtn2;
class TMREnter;

// The issuing program's operations, in the order of the launcher's radio group.
enum class OperacaoCTe { Envio = 0, Consulta = 1, Impressao = 2, Cancelamento = 3 };

// The issuing program's parameter line for the operation at `indice` of the radio group; any
// index beyond the list is a cancellation. The texts travel exactly as typed.
QString LinhaParametrosCTe(int indice, const QString& diretorio, const QString& numero,
                           const QString& serie, const QString& prefixoDrive);

// The launcher: number, series, the two paths and the operation, handed to the issuing program.
class TfrmPrincipal final : public platform::Form {
    Q_OBJECT

public:
    explicit TfrmPrincipal(QWidget* parent = nullptr);
    ~TfrmPrincipal() override;

    void btnConfirmaClick();
    void btnFecharClick();
    void FormKeyDown(int& key, Qt::KeyboardModifiers shift);

    platform::ButtonEdit* edtPesqNF;
    platform::TextEdit* edtSerie;
    platform::TextEdit* edtDiretorio;
    platform::TextEdit* edtDirCTe;
    platform::RadioGroup* rgOpcoes;
    TeBitBtn2* btnConfirma;
    TeBitBtn2* btnFechar;
    TMREnter* MREnter1;

private:
    std::unique_ptr<Ui::TfrmPrincipal> ui;
};

extern TfrmPrincipal* frmPrincipal;
