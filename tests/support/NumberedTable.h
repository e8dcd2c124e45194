#pragma once

#include <QString>
#include <memory>

#include "platform/data/DataSet.h"

namespace testing_support {

// A table named "tabela" of numbered rows, the first current: "n" (integer, 1 to `rows`) and
// "nome" (text of at most 5 characters, empty).
inline std::unique_ptr<platform::MemTable> numberedTable(int rows) {
    auto table = std::make_unique<platform::MemTable>();
    table->setObjectName(QStringLiteral("tabela"));
    table->addFieldDef(QStringLiteral("n"), platform::FieldType::Integer);
    table->addFieldDef(QStringLiteral("nome"), platform::FieldType::String, 5);
    table->createDataSet();
    for (int i = 1; i <= rows; ++i) {
        table->append();
        table->fieldByName(QStringLiteral("n"))->setAsInteger(i);
        table->post();
    }
    table->first();
    return table;
}

}  // namespace testing_support
