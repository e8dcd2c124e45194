#pragma once

#include <QDate>
#include <QString>
#include <span>

#include "tools/sampledb/Random.h"

namespace sampledb {

struct City {
    const char* name;
    const char* state;
    int ibgeCode;
    int cepPrefix;  // first five digits of the city's postal codes
    int areaCode;
};

struct State {
    const char* code;
    const char* name;
    int ibgeCode;
    int icmsRate;  // internal ICMS rate, per cent
};

std::span<const City> cities();
std::span<const State> states();
// The city the company itself is in; customers and suppliers lean towards its state.
const City& homeCity();
const City& pickCity(Random& random);

QString personName(Random& random);
QString surname(Random& random);
QString firstName(Random& random);
QString companyName(Random& random, QString* tradeName);
QString streetAddress(Random& random);
QString district(Random& random);
QString cep(Random& random, const City& city);
QString phone(Random& random, const City& city);
QString email(Random& random, const QString& personName);
QString companyEmail(Random& random, const QString& tradeName);
QString cpf(Random& random);
QString cnpj(Random& random);
QString cnpjOf(qint64 base, int branch);
QString stateRegistration(Random& random);
QString plate(Random& random);
// The 44-digit access key of an electronic invoice, with its check digit.
QString invoiceKey(int stateCode, QDate date, const QString& issuerCnpj, int series, qint64 number,
                   Random& random);
// Lower case, no accents, letters and digits only.
QString plainWord(const QString& text);

}  // namespace sampledb
