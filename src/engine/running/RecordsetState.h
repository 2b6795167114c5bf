#pragma once
// The internals of a snapshot: the running statement, the rows reached so far and the
// position among them.

#include <deque>
#include <memory>
#include <vector>

#include "engine/contract/CompiledQuery.h"
#include "engine/fields/Field.h"
#include "engine/storage/Connection.h"

namespace tavrix::engine {

struct DatabaseState;

struct RecordsetState {
    // Holds the database so its connection outlives the statement (declared after it, so
    // the lease goes back to the pool first).
    std::shared_ptr<DatabaseState> database;
    StatementLease statement;
    std::vector<sql::OutputColumn> columns;
    // Every row reached, so MoveFirst can go back: row r's field i is at
    // values[r * columns.size() + i], in chunks that grow without moving what they hold.
    std::deque<Value> values;
    size_t rowCount = 0;
    size_t position = 0;     // rowCount when past the last row
    bool exhausted = false;  // the statement has no more rows
    bool closed = false;
    FieldCollection fields;

    // Reads one more row into `values`; false at the end.
    bool fetchRow();
    // Puts the current row's values (Null past the end) into the fields.
    void showCurrentRow();
};

}  // namespace tavrix::engine
