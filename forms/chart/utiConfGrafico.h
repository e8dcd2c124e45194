#pragma once

#include <QString>
#include <QtGlobal>
#include <array>
#include <memory>

#include "platform/ui/Form.h"

namespace Ui {
class TfrmNewConfGrafico;
}
namespace platform {
class CheckBox;
class GroupBox;
class ImageList;
class ToolBar;
class ToolButton;
}  // namespace platform
class TeBitBtn2;

// The choice of the last confirmation (or close) of the chart options form, for the code that
// builds the chart. All false at program start.
extern bool EstiloGraf1;  // line
extern bool EstiloGraf2;  // area
extern bool EstiloGraf3;  // point
extern bool EstiloGraf4;  // vertical bars
extern bool EstiloGraf5;  // horizontal bars
extern bool EstiloGraf6;  // pie
extern bool SomenteGraf;
extern bool ConfirmaGraf;

// Lets the user pick a chart style (several when MultipGraf) and whether only the chart is
// wanted; the choice is copied into the flags above on confirmation.
class TfrmNewConfGrafico final : public platform::Form {
    Q_OBJECT

public:
    explicit TfrmNewConfGrafico(QWidget* parent = nullptr);
    ~TfrmNewConfGrafico() override;

    void CriaGrafico();
    void fechaform();

    void FormCreate();
    void FormKeyDown(int& key, Qt::KeyboardModifiers shift);
    void btn2Click();
    void btn1Click();
    void ToolButton1Click();
    void ToolButton2Click();
    void ToolButton3Click();
    void ToolButton4Click();
    void ToolButton5Click();
    void ToolButton6Click();

    bool MultipGraf = false;
    QObject* Grafico = nullptr;  // the caller's chart; the form does not touch it
    quint8 mConfirma = 0;
    QString Texto;
    QString Cab1;
    QString Cab2;
    QString Cab3;
    QString Cab4;

    platform::GroupBox* cxGroupBox1;
    platform::ToolBar* ToolBar1;
    platform::ToolBar* ToolBar2;
    platform::ToolBar* ToolBar3;
    platform::ToolButton* ToolButton1;
    platform::ToolButton* ToolButton2;
    platform::ToolButton* ToolButton3;
    platform::ToolButton* ToolButton4;
    platform::ToolButton* ToolButton5;
    platform::ToolButton* ToolButton6;
    platform::CheckBox* chkgrafico;
    TeBitBtn2* btn2;
    TeBitBtn2* btn1;
    platform::ImageList* ImageList1;

private:
    std::array<platform::ToolButton*, 6> botoesEstilo() const;
    void estiloClicado(platform::ToolButton* clicado);

    std::unique_ptr<Ui::TfrmNewConfGrafico> ui;
};

extern TfrmNewConfGrafico* frmNewConfGrafico;
