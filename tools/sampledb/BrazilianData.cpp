/*
 * Holds fixed Brazilian reference lists (cities, states, first names, surnames, places, streets
 * and districts) and turns them, with the caller's Random, into the names, addresses, phones,
 * e-mails and document numbers of the sample data. Every generator draws from the Random it is
 * handed, so how many draws one call makes shifts every value that later calls produce. The CPF,
 * CNPJ and invoice key generators append check digits computed modulo 11, while the state
 * registration and plate carry none. The list functions return views of static arrays that live as
 * long as the program.
 */
#include "tools/sampledb/BrazilianData.h"

namespace sampledb {

namespace {

// The order of entries matters: homeCity() returns the first one, and pickCity() favours the first
// kHomeStateCities (18) entries, which are all MG; cep() reads each city's cepPrefix and phone()
// its areaCode.
constexpr City kCities[] = {
    {"Uberaba", "MG", 3170107, 38000, 34},
    {"Uberlândia", "MG", 3170206, 38400, 34},
    {"Araxá", "MG", 3104007, 38180, 34},
    {"Patos de Minas", "MG", 3148004, 38700, 34},
    {"Ituiutaba", "MG", 3134202, 38300, 34},
    {"Frutal", "MG", 3127107, 38200, 34},
    {"Conceição das Alagoas", "MG", 3117306, 38120, 34},
    {"Belo Horizonte", "MG", 3106200, 30100, 31},
    {"Contagem", "MG", 3118601, 32000, 31},
    {"Betim", "MG", 3106705, 32600, 31},
    {"Sete Lagoas", "MG", 3167202, 35700, 31},
    {"Ipatinga", "MG", 3131307, 35160, 31},
    {"Montes Claros", "MG", 3143302, 39400, 38},
    {"Juiz de Fora", "MG", 3136702, 36010, 32},
    {"Divinópolis", "MG", 3122306, 35500, 37},
    {"Governador Valadares", "MG", 3127701, 35000, 33},
    {"Poços de Caldas", "MG", 3151800, 37700, 35},
    {"Varginha", "MG", 3170701, 37000, 35},
    {"São Paulo", "SP", 3550308, 1000, 11},
    {"Guarulhos", "SP", 3518800, 7000, 11},
    {"Jundiaí", "SP", 3525904, 13200, 11},
    {"Campinas", "SP", 3509502, 13000, 19},
    {"Piracicaba", "SP", 3538709, 13400, 19},
    {"Ribeirão Preto", "SP", 3543402, 14000, 16},
    {"Franca", "SP", 3516200, 14400, 16},
    {"São José do Rio Preto", "SP", 3549805, 15000, 17},
    {"Santos", "SP", 3548500, 11000, 13},
    {"Sorocaba", "SP", 3552205, 18000, 15},
    {"Bauru", "SP", 3506003, 17000, 14},
    {"São José dos Campos", "SP", 3549904, 12200, 12},
    {"Presidente Prudente", "SP", 3541406, 19000, 18},
    {"Rio de Janeiro", "RJ", 3304557, 20000, 21},
    {"Niterói", "RJ", 3303302, 24000, 21},
    {"Campos dos Goytacazes", "RJ", 3301009, 28000, 22},
    {"Volta Redonda", "RJ", 3306305, 27200, 24},
    {"Vitória", "ES", 3205309, 29000, 27},
    {"Vila Velha", "ES", 3205200, 29100, 27},
    {"Curitiba", "PR", 4106902, 80000, 41},
    {"Ponta Grossa", "PR", 4119905, 84000, 42},
    {"Londrina", "PR", 4113700, 86000, 43},
    {"Maringá", "PR", 4115200, 87000, 44},
    {"Cascavel", "PR", 4104808, 85800, 45},
    {"Foz do Iguaçu", "PR", 4108304, 85850, 45},
    {"Florianópolis", "SC", 4205407, 88000, 48},
    {"Itajaí", "SC", 4208203, 88300, 47},
    {"Joinville", "SC", 4209102, 89200, 47},
    {"Blumenau", "SC", 4202404, 89000, 47},
    {"Chapecó", "SC", 4204202, 89800, 49},
    {"Porto Alegre", "RS", 4314902, 90000, 51},
    {"Caxias do Sul", "RS", 4305108, 95000, 54},
    {"Passo Fundo", "RS", 4314100, 99000, 54},
    {"Pelotas", "RS", 4314407, 96000, 53},
    {"Santa Maria", "RS", 4316907, 97000, 55},
    {"Goiânia", "GO", 5208707, 74000, 62},
    {"Anápolis", "GO", 5201108, 75000, 62},
    {"Rio Verde", "GO", 5218805, 75900, 64},
    {"Catalão", "GO", 5205109, 75700, 64},
    {"Brasília", "DF", 5300108, 70000, 61},
    {"Campo Grande", "MS", 5002704, 79000, 67},
    {"Dourados", "MS", 5003702, 79800, 67},
    {"Cuiabá", "MT", 5103403, 78000, 65},
    {"Rondonópolis", "MT", 5107602, 78700, 66},
    {"Sinop", "MT", 5107909, 78550, 66},
    {"Salvador", "BA", 2927408, 40000, 71},
    {"Feira de Santana", "BA", 2910800, 44000, 75},
    {"Vitória da Conquista", "BA", 2933307, 45000, 77},
    {"Recife", "PE", 2611606, 50000, 81},
    {"Fortaleza", "CE", 2304400, 60000, 85},
    {"Natal", "RN", 2408102, 59000, 84},
    {"João Pessoa", "PB", 2507507, 58000, 83},
    {"Maceió", "AL", 2704302, 57000, 82},
    {"Aracaju", "SE", 2800308, 49000, 79},
    {"Teresina", "PI", 2211001, 64000, 86},
    {"São Luís", "MA", 2111300, 65000, 98},
    {"Belém", "PA", 1501402, 66000, 91},
    {"Manaus", "AM", 1302603, 69000, 92},
    {"Porto Velho", "RO", 1100205, 76800, 69},
    {"Palmas", "TO", 1721000, 77000, 63},
};

// The cities of the company's own state come first in kCities.
constexpr int kHomeStateCities = 18;

// All 27 units, sorted by full name; states() hands the array out, and nothing in the code shown
// here reads its fields.
constexpr State kStates[] = {
    {"AC", "Acre", 12, 19},
    {"AL", "Alagoas", 27, 19},
    {"AP", "Amapá", 16, 18},
    {"AM", "Amazonas", 13, 20},
    {"BA", "Bahia", 29, 19},
    {"CE", "Ceará", 23, 18},
    {"DF", "Distrito Federal", 53, 18},
    {"ES", "Espírito Santo", 32, 17},
    {"GO", "Goiás", 52, 17},
    {"MA", "Maranhão", 21, 22},
    {"MT", "Mato Grosso", 51, 17},
    {"MS", "Mato Grosso do Sul", 50, 17},
    {"MG", "Minas Gerais", 31, 18},
    {"PA", "Pará", 15, 19},
    {"PB", "Paraíba", 25, 18},
    {"PR", "Paraná", 41, 19},
    {"PE", "Pernambuco", 26, 20},
    {"PI", "Piauí", 22, 21},
    {"RJ", "Rio de Janeiro", 33, 20},
    {"RN", "Rio Grande do Norte", 24, 18},
    {"RS", "Rio Grande do Sul", 43, 17},
    {"RO", "Rondônia", 11, 19},
    {"RR", "Roraima", 14, 20},
    {"SC", "Santa Catarina", 42, 17},
    {"SP", "São Paulo", 35, 18},
    {"SE", "Sergipe", 28, 19},
    {"TO", "Tocantins", 17, 20},
};

const char* const kFirstNames[] = {
    "João",     "José",    "Antônio",  "Francisco", "Carlos",    "Paulo",     "Pedro",    "Lucas",
    "Luiz",     "Marcos",  "Luís",     "Gabriel",   "Rafael",    "Daniel",    "Marcelo",  "Bruno",
    "Eduardo",  "Felipe",  "Raimundo", "Rodrigo",   "Sebastião", "Fábio",     "Vinícius", "Márcio",
    "Otávio",   "Cláudio", "Sérgio",   "Maria",     "Ana",       "Francisca", "Antônia",  "Adriana",
    "Juliana",  "Márcia",  "Fernanda", "Patrícia",  "Aline",     "Conceição", "Luíza",    "Letícia",
    "Cecília",  "Beatriz", "Mônica",   "Lúcia",     "Débora",    "Vitória",   "Júlia",    "Inês",
    "Gabriela", "Tânia",   "Célia",    "Flávia",    "Renata",    "Simone",    "Regina",   "Helena",
};

const char* const kSurnames[] = {
    "Silva",     "Santos",    "Oliveira",  "Souza",   "Rodrigues", "Ferreira",  "Alves",
    "Pereira",   "Lima",      "Gomes",     "Ribeiro", "Carvalho",  "Almeida",   "Lopes",
    "Soares",    "Fernandes", "Vieira",    "Barbosa", "Rocha",     "Dias",      "Nascimento",
    "Andrade",   "Moreira",   "Nunes",     "Marques", "Machado",   "Mendes",    "Freitas",
    "Cardoso",   "Ramos",     "Gonçalves", "Santana", "Teixeira",  "Araújo",    "Conceição",
    "Magalhães", "Brandão",   "Galvão",    "Simões",  "Assunção",  "Guimarães", "Falcão",
    "Peçanha",   "Leão",      "Camargo",   "Prado",   "Borges",    "Queiroz",   "Resende",
};

// Used by companyName() for the posto, agro and logística names; multi-word entries keep their
// spaces in trade names, and plainWord() later squeezes those spaces out for e-mail domains.
const char* const kPlaces[] = {
    "São João",    "Santa Luzia",  "Boa Vista",     "Bela Vista",
    "Três Marias", "São Benedito", "Triângulo",     "Cerrado",
    "Planalto",    "Vale Verde",   "Santo Antônio", "Água Limpa",
    "Ipê Amarelo", "Rio Grande",   "Serra Azul",    "Nossa Senhora Aparecida",
};

// Returned as they stand, with no house number; the highway entry ends in "km" and so reads as
// unfinished without one.
const char* const kStreets[] = {
    "Rua Sete de Setembro",
    "Rua XV de Novembro",
    "Avenida Brasil",
    "Rua Tiradentes",
    "Avenida Getúlio Vargas",
    "Rua Dom Pedro II",
    "Rua São Benedito",
    "Avenida Santos Dumont",
    "Rua Marechal Deodoro",
    "Rua Coronel Antônio Rios",
    "Avenida Leopoldino de Oliveira",
    "Rua Padre Anchieta",
    "Rua Barão do Rio Branco",
    "Avenida João Pinheiro",
    "Rua Governador Valadares",
    "Rodovia BR-050, km",
    "Avenida dos Bandeirantes",
    "Rua Conceição das Alagoas",
    "Rua Açaí",
    "Avenida Guilherme Ferreira",
    "Rua José Bonifácio",
};

const char* const kDistricts[] = {
    "Centro",
    "Jardim América",
    "Vila Nova",
    "Santa Mônica",
    "São Benedito",
    "Jardim Brasília",
    "Mercês",
    "Fabrício",
    "Distrito Industrial",
    "Boa Vista",
    "Abadia",
    "Vila São Cristóvão",
    "Parque das Américas",
    "Jardim Induberaba",
    "Conjunto Alexandre Campos",
    "Olinda",
    "Estados Unidos",
    "Santa Maria",
};

// Each digit is a separate below(10) draw, so leading zeros are kept and count draws are consumed;
// a count of 0 gives an empty string.
QString digits(Random& random, int count) {
    QString text;
    text.reserve(count);
    for (int i = 0; i < count; ++i) {
        text += QChar(u'0' + int(random.below(10)));
    }
    return text;
}

// Check digit of the CPF and CNPJ kind: weights from `weights`, modulo 11.
int mod11Digit(const QString& number, std::initializer_list<int> weights) {
    int sum = 0;
    int i = 0;
    // The size of the weight list decides how many leading digits are read, so number must hold at
    // least that many digits.
    for (int weight : weights) {
        sum += number.at(i++).digitValue() * weight;
    }
    // For CPF 111444777 the sum is 162 and the rest is 8, giving 3; with 1114447773 the second sum
    // is 204 and the rest is 6, giving 5. A rest of 0 or 1 gives 0 because 11 or 10 would not fit
    // in one digit.
    const int rest = sum % 11;
    return rest < 2 ? 0 : 11 - rest;
}

}  // namespace

// Both list functions return spans over the static arrays, so the views stay valid for the whole
// run.
std::span<const City> cities() {
    return kCities;
}

std::span<const State> states() {
    return kStates;
}

// Always the first entry of kCities, Uberaba; reordering the table changes the home city.
const City& homeCity() {
    return kCities[0];
}

// One branch picks only among the first 18 MG cities, and the other picks from the whole table,
// which also contains those cities, so they come up far more often than the rest.
const City& pickCity(Random& random) {
    return random.chance(50) ? kCities[random.below(kHomeStateCities)] : random.pick(kCities);
}

QString firstName(Random& random) {
    return QString::fromUtf8(random.pick(kFirstNames));
}

QString surname(Random& random) {
    return QString::fromUtf8(random.pick(kSurnames));
}

// Gives three or four words: one or two first names, then two surnames that are drawn
// independently and may repeat, for example "Ana Júlia Silva Silva".
QString personName(Random& random) {
    QString name = firstName(random);
    if (random.chance(40)) {
        name += u' ' + firstName(random);
    }
    return name + u' ' + surname(random) + u' ' + surname(random);
}

// tradeName must point to a QString, and every case writes it. Cases 0 and 7 draw a second surname
// that may equal the first, and case 7 is the default branch for the eighth value of below(8).
QString companyName(Random& random, QString* tradeName) {
    const QString family = surname(random);
    const QString place = QString::fromUtf8(random.pick(kPlaces));
    switch (random.below(8)) {
        case 0:
            *tradeName = QStringLiteral("Transportes ") + family;
            return QStringLiteral("Transportadora %1 & %2 Ltda").arg(family, surname(random));
        case 1:
            *tradeName = family + QStringLiteral(" Pneus");
            return family + QStringLiteral(" Comércio de Pneus Ltda");
        case 2:
            *tradeName = QStringLiteral("Posto ") + place;
            return QStringLiteral("Auto Posto ") + place + QStringLiteral(" Ltda");
        case 3:
            *tradeName = QStringLiteral("Agro ") + place;
            return QStringLiteral("Agropecuária ") + place + QStringLiteral(" S.A.");
        case 4:
            *tradeName = QStringLiteral("Recap ") + family;
            return QStringLiteral("Recapadora ") + family + QStringLiteral(" Eireli");
        case 5:
            *tradeName = QStringLiteral("Borracharia ") + family;
            return QStringLiteral("Borracharia e Auto Peças %1 Ltda").arg(family);
        case 6:
            *tradeName = QStringLiteral("Cerealista ") + family;
            return QStringLiteral("Cerealista %1 e Filhos Ltda").arg(family);
        default:
            *tradeName = QStringLiteral("Logística ") + place;
            return QStringLiteral("%1 %2 Logística e Transportes Ltda")
                .arg(family, surname(random));
    }
}

QString streetAddress(Random& random) {
    return QString::fromUtf8(random.pick(kStreets));
}

QString district(Random& random) {
    return QString::fromUtf8(random.pick(kDistricts));
}

// A random offset below 50 is added to the city's prefix, then the sum is zero-padded to five
// digits. São Paulo's prefix 1000 with an offset of 7 and a suffix of 42 gives "01007-042".
QString cep(Random& random, const City& city) {
    return QStringLiteral("%1-%2")
        .arg(city.cepPrefix + random.below(50), 5, 10, QLatin1Char('0'))
        .arg(random.below(1000), 3, 10, QLatin1Char('0'));
}

// The chained .arg calls fill %1 with the area code and then %2 and %3 with the two digit groups.
// Mobiles get 9 plus 4+4 digits, while landlines get 3 plus 3+4 digits, as in "(34) 3123-4567".
QString phone(Random& random, const City& city) {
    if (random.chance(60)) {
        return QStringLiteral("(%1) 9%2-%3")
            .arg(city.areaCode)
            .arg(digits(random, 4), digits(random, 4));
    }
    return QStringLiteral("(%1) 3%2-%3")
        .arg(city.areaCode)
        .arg(digits(random, 3), digits(random, 4));
}

// NFD decomposition splits an accented letter into its base letter and a combining mark, and the
// mark is dropped because it is neither a letter nor a number. Anything else at or above 128 is
// dropped too, as are spaces and "&", so "Posto Água Limpa" becomes "postoagualimpa".
QString plainWord(const QString& text) {
    QString plain;
    for (QChar c : text.normalized(QString::NormalizationForm_D)) {
        if (c.isLetterOrNumber() && c.unicode() < 128) {
            plain += c.toLower();
        }
    }
    return plain;
}

// Takes the first and last words of the name, so "José Carlos Silva Souza" gives "jose.souza@"
// followed by a drawn domain. The name must contain at least one word.
QString email(Random& random, const QString& personName) {
    const QStringList words = personName.split(u' ', Qt::SkipEmptyParts);
    static const char* const kDomains[] = {"gmail.com", "hotmail.com", "yahoo.com.br", "uol.com.br",
                                           "terra.com.br"};
    return plainWord(words.first()) + u'.' + plainWord(words.last()) + u'@' +
           QLatin1String(random.pick(kDomains));
}

QString companyEmail(Random& random, const QString& tradeName) {
    static const char* const kBoxes[] = {"contato", "financeiro", "comercial", "compras"};
    return QLatin1String(random.pick(kBoxes)) + u'@' + plainWord(tradeName) +
           QStringLiteral(".com.br");
}

// Nine random digits and then two check digits, each computed over all the digits before it,
// formatted as 3.3.3-2, for example "111.444.777-35".
QString cpf(Random& random) {
    QString number = digits(random, 9);
    number += QChar(u'0' + mod11Digit(number, {10, 9, 8, 7, 6, 5, 4, 3, 2}));
    number += QChar(u'0' + mod11Digit(number, {11, 10, 9, 8, 7, 6, 5, 4, 3, 2}));
    return QStringLiteral("%1.%2.%3-%4")
        .arg(number.mid(0, 3), number.mid(3, 3), number.mid(6, 3), number.mid(9, 2));
}

// Only the last 8 digits of base are kept, then the branch is zero-padded to 4. Base 12345678 with
// branch 1 gives 123456780001, with check digits 9 and 5, that is "12.345.678/0001-95".
QString cnpjOf(qint64 base, int branch) {
    QString number = QStringLiteral("%1%2")
                         .arg(base % 100000000, 8, 10, QLatin1Char('0'))
                         .arg(branch, 4, 10, QLatin1Char('0'));
    number += QChar(u'0' + mod11Digit(number, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}));
    number += QChar(u'0' + mod11Digit(number, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}));
    return QStringLiteral("%1.%2.%3/%4-%5")
        .arg(number.mid(0, 2), number.mid(2, 3), number.mid(5, 3), number.mid(8, 4),
             number.mid(12, 2));
}

QString cnpj(Random& random) {
    // Most numbers get branch 0001, and the rest get a branch drawn by between(2, 9).
    return cnpjOf(random.below(100000000), random.chance(85) ? 1 : int(random.between(2, 9)));
}

// Thirteen random digits grouped 3.3.3/4, with no check digit.
QString stateRegistration(Random& random) {
    return QStringLiteral("%1.%2.%3/%4")
        .arg(digits(random, 3), digits(random, 3), digits(random, 3), digits(random, 4));
}

// Three letters, a digit, a letter and two digits, seven characters in all, as in "ABC1D23".
QString plate(Random& random) {
    QString text;
    for (int i = 0; i < 3; ++i) {
        text += QChar(u'A' + int(random.below(26)));
    }
    text += QChar(u'0' + int(random.below(10)));
    text += QChar(u'A' + int(random.below(26)));
    return text + digits(random, 2);
}

// Joins a two-digit state code, the year and month as yyMM, the digits of the issuer CNPJ, the
// fixed "55", a series padded to 3 digits, the number reduced to 9 digits, a "1" and 8 random
// digits. With a 14-digit CNPJ and a series below 1000, this gives 43 digits before the check
// digit.
QString invoiceKey(int stateCode, QDate date, const QString& issuerCnpj, int series, qint64 number,
                   Random& random) {
    QString key = QStringLiteral("%1%2")
                      .arg(stateCode, 2, 10, QLatin1Char('0'))
                      .arg(date.toString(QStringLiteral("yyMM")));
    for (QChar c : issuerCnpj) {
        if (c.isDigit()) {
            key += c;
        }
    }
    key += QStringLiteral("55%1%2")
               .arg(series, 3, 10, QLatin1Char('0'))
               .arg(number % 1000000000, 9, 10, QLatin1Char('0'));
    key += u'1' + digits(random, 8);
    int sum = 0;
    int weight = 2;
    // Weights run 2, 3, …, 9 from the rightmost digit and then restart at 2, so the 9th digit from
    // the right gets weight 2 again.
    for (qsizetype i = key.size() - 1; i >= 0; --i) {
        sum += key.at(i).digitValue() * weight;
        weight = weight == 9 ? 2 : weight + 1;
    }
    // Same mapping as mod11Digit: a rest of 0 or 1 gives 0, and any other rest r gives 11 − r.
    const int rest = sum % 11;
    return key + QChar(u'0' + (rest < 2 ? 0 : 11 - rest));
}

}  // namespace sampledb
