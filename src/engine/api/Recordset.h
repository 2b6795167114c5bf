#pragma once
// Recordset: the read-only snapshot a query opens.

#include <cstdint>
#include <memory>

#include "engine/fields/Field.h"

namespace tavrix::engine {

struct RecordsetState;  // internals of a recordset (statement, rows reached)

// A read-only snapshot, standing on its first row when opened. Rows are fetched as
// they are read; the rows already reached are kept so MoveFirst can go back.
class Recordset {
  public:
    explicit Recordset(std::unique_ptr<RecordsetState> state);
    ~Recordset();
    // Named after the classic members EOF and BOF (which the C library claims as macros).
    bool Eof() const;
    bool Bof() const;
    void MoveFirst();             // 3021 on an empty recordset
    void MoveNext();              // 3021 past the end
    int64_t RecordCount() const;  // records reached so far
    FieldCollection& Fields();
    void Close();

  private:
    std::unique_ptr<RecordsetState> state_;
};

}  // namespace tavrix::engine
