#include "engine/import/JetRowWriter.h"

#include "engine/import/JetDdl.h"
#include "engine/jetformat/JetImportSource.h"
#include "engine/running/DatabaseState.h"
#include "engine/running/QueryRunner.h"
#include "engine/value/JetDate.h"

namespace tavrix::engine::jet {

JetRowWriter::JetRowWriter(DatabaseState& database, const JetTable& table)
    : database_(database), table_(table) {
    auto compiled = compileQuery(database, insertRowSql(table), kSourceJetImport);
    // Declared in column order, so parameter i takes column i.
    for (const sql::ParameterInfo& info : compiled->parameters)
        parameters_.emplace_back(info.name, info.type);
    insert_ = database.connection->lease(compiled->statements.front(), kSourceJetImport);
}

void JetRowWriter::write(const std::vector<Value>& row) {
    for (size_t i = 0; i < parameters_.size(); ++i) parameters_[i].SetValue(row[i]);
    insert_->reset();
    // Parameter i is ?<i+1>; the statement names only the ones it uses, up to the largest.
    const int count = sqlite3_bind_parameter_count(insert_->handle());
    for (int i = 0; i < count && i < static_cast<int>(parameters_.size()); ++i)
        insert_->bindValue(i + 1, parameters_[static_cast<size_t>(i)].Value());
    while (insert_->step()) {
    }
}

void JetRowWriter::dateTable() { database_.catalogue.touchTable(table_.name, Date{currentDate()}); }

}  // namespace tavrix::engine::jet
