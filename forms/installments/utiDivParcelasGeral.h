#pragma once

#include <array>
#include <memory>

#include "platform/ui/Form.h"

namespace Ui {
class TfrmUtiDivideParcelas;
}
namespace platform {
class CurrencyEdit;
class DataSource;
class DateEdit;
class DBCurrencyEdit;
class DBDateEdit;
class DBTableView;
class Field;
class Grid;
class Label;
class MemTable;
class Panel;
class SpinEdit;
}  // namespace platform
class TeBitBtn2;

// Splits a document total into 1 to 12 installments due 30 days apart. The caller fills
// `edtDTemiss` and `edtVrTotal` (and may preset `spinNroParcelas`), shows the form modally and,
// with `confirma` true, reads slots 1…N of `VetVencimento` and `VetValor`; slots N+1…12 hold 0.
class TfrmUtiDivideParcelas final : public platform::Form {
    Q_OBJECT

public:
    explicit TfrmUtiDivideParcelas(QWidget* parent = nullptr);
    ~TfrmUtiDivideParcelas() override;

    // Opens the edit panel on the current installment.
    void editaParcela();

    void FormCreate();
    void spinNroParcelasExit();
    void spinNroParcelasKeyPress(QChar& key);
    void spinNroParcelasPropertiesChange();
    void gridParcelasDBTableView1DblClick();
    void gridParcelasDBTableView1KeyDown(int& key, Qt::KeyboardModifiers shift);
    void edtVectoExit();
    void edtVectoKeyPress(QChar& key);
    void edtValorParcKeyPress(QChar& key);
    void eBitBtn21Click();
    void eBitBtn22Click();
    void eBitBtn23Click();
    void eBitBtn24Click();
    void cdsParcelasAfterInsert();

    // Slots 1 to 12 (slot 0 is not used): due dates as platform date-times, and amounts.
    std::array<double, 13> VetVencimento{};
    std::array<double, 13> VetValor{};
    bool confirma = false;

    platform::Label* lblVrTotal;
    platform::Label* lblDTemiss;
    platform::Label* lblNroParcelas;
    platform::Label* lblInstrucao;
    platform::CurrencyEdit* edtVrTotal;
    platform::DateEdit* edtDTemiss;
    platform::SpinEdit* spinNroParcelas;
    platform::Grid* gridParcelas;
    platform::DBTableView* gridParcelasDBTableView1;
    platform::Panel* tabDadParcela;
    platform::Label* lblVecto;
    platform::Label* lblValorParc;
    platform::DBDateEdit* edtVecto;
    platform::DBCurrencyEdit* edtValorParc;
    TeBitBtn2* eBitBtn21;
    TeBitBtn2* eBitBtn22;
    TeBitBtn2* eBitBtn23;
    TeBitBtn2* eBitBtn24;

    platform::MemTable* cdsParcelas;
    platform::DataSource* dsParcelas;
    platform::Field* cdsParcelasposicao = nullptr;
    platform::Field* cdsParcelasVECTO = nullptr;
    platform::Field* cdsParcelasVALOR = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The controls that leave the tab order, and the buttons that rest, while an installment
    // is being edited.
    void setListControlsActive(bool on);

    std::unique_ptr<Ui::TfrmUtiDivideParcelas> ui;
};

extern TfrmUtiDivideParcelas* frmUtiDivideParcelas;
