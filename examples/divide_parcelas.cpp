// Splits an amount into installments with the installment form and prints them, one a line
// (number, due date, amount): divide_parcelas [--confirmar] [VALOR [PARCELAS]]
// VALOR with a decimal comma ("1000,00"), 1000,00 when not given; PARCELAS, 1 to 12,
// 3 when not given. The document is dated today.
#include <QDate>
#include <cstdio>

#include "ConfirmaSozinho.h"
#include "components/ebotoes2.h"
#include "forms/FormulariosCompartilhados.h"
#include "forms/installments/utiDivParcelasGeral.h"
#include "platform/core/DateTime.h"
#include "platform/core/Exception.h"
#include "platform/core/NumberFormat.h"
#include "platform/data/DataSet.h"
#include "platform/ui/Application.h"
#include "platform/ui/NumericEdits.h"

int main(int argc, char** argv) {
    platform::Application app(argc, argv);
    CriaFormulariosCompartilhados(app);

    QStringList valores;
    for (int i = 1; i < argc; ++i) {
        if (!QByteArray(argv[i]).startsWith("--")) {
            valores << QString::fromLocal8Bit(argv[i]);
        }
    }
    double total = 1000.0;
    int parcelas = 3;
    try {
        if (!valores.isEmpty()) {
            total = double(platform::strToFloat(valores.at(0)));
        }
        if (valores.size() > 1) {
            parcelas = valores.at(1).toInt();
        }
    } catch (const platform::Exception& erro) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(erro.message()));
        return 1;
    }
    if (parcelas < 1 || parcelas > 12) {
        std::fputs("O número de parcelas vai de 1 a 12.\n", stderr);
        return 1;
    }

    frmUtiDivideParcelas->edtDTemiss->setDate(QDate::currentDate());
    frmUtiDivideParcelas->edtVrTotal->setValue(total);
    frmUtiDivideParcelas->spinNroParcelas->setValue(parcelas);
    // Enter in the number of installments lists them; then the Confirm button.
    confirmaSozinhoSePedido(
        argc, argv,
        {{[] { return frmUtiDivideParcelas->isVisible(); },
          [] { teclaEnter(frmUtiDivideParcelas->spinNroParcelas->innerEdit()); }},
         {[parcelas] { return frmUtiDivideParcelas->cdsParcelas->recordCount() == parcelas; },
          [] { frmUtiDivideParcelas->eBitBtn23->click(); }}});
    frmUtiDivideParcelas->showModal();

    if (!frmUtiDivideParcelas->confirma) {
        std::fputs("As parcelas não foram confirmadas.\n", stderr);
        return 1;
    }
    for (int i = 1; i <= 12 && frmUtiDivideParcelas->VetVencimento[i] != 0; ++i) {
        std::printf("%d %s %s\n", i,
                    qUtf8Printable(platform::formatDateTime(frmUtiDivideParcelas->VetVencimento[i])),
                    qUtf8Printable(platform::formatAmount(frmUtiDivideParcelas->VetValor[i])));
    }
    return 0;
}
