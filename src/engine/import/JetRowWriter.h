#pragma once
// Writing a table's rows into the new database: the engine compiles its INSERT once, and the
// statement is stepped once per row on the file's connection, inside the import's transaction.
// Executing a QueryDef per row would also take a savepoint, look for catalogue changes and
// date the table for every row; here a row is a single SQLite statement, which SQLite undoes
// by itself when it fails, so a refused row still leaves nothing behind and the next goes on,
// and the table is dated once.

#include <vector>

#include "engine/api/Engine.h"
#include "engine/jetformat/JetModel.h"
#include "engine/storage/Connection.h"

namespace tavrix::engine {
struct DatabaseState;
}

namespace tavrix::engine::jet {

class JetRowWriter {
  public:
    // Compiles the table's INSERT; throws the engine's EngineError when it does not compile.
    JetRowWriter(DatabaseState& database, const JetTable& table);

    // Writes one row, a value per column of the table; throws the EngineError of a value the
    // column's parameter cannot take or a row the table refuses, as the QueryDef would.
    void write(const std::vector<Value>& row);

    // Gives the table the date of its last change, once its rows are written.
    void dateTable();

  private:
    DatabaseState& database_;
    const JetTable& table_;
    std::vector<Parameter> parameters_;
    StatementLease insert_;
};

}  // namespace tavrix::engine::jet
