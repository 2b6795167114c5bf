#pragma once
// Reading a real Jet 3 / Jet 4 database file: user tables (system tables excepted) with
// their rows and indexes, the relationships, and every saved query with its SQL text rebuilt
// by our code.

#include <memory>
#include <string>
#include <vector>

#include "engine/jetfile/JetSource.h"

namespace tavrix::engine::jet {

class JetFileReader;

// An open Jet file. Opening it reads everything but the user tables' rows; the rows are read
// table by table and handed on one at a time, so a reader that writes them elsewhere as they
// come holds a single row, however large the file.
//
// Throws EngineError: 3024 missing file, 3343 not a Jet 3 / Jet 4 file (or an encrypted
// one), 3031 password-protected, 3049 damaged (also while rows are read). Objects that cannot
// be brought over (linked tables, a query whose definition is broken, ...) do not stop the
// read; they are listed in the schema's notes.
class JetFile : public JetSource {
  public:
    explicit JetFile(const std::string& path);
    ~JetFile() override;
    JetFile(const JetFile&) = delete;
    JetFile& operator=(const JetFile&) = delete;

    // Every table with its columns and indexes, but with no rows.
    const JetDatabase& schema() const override { return schema_; }

    void readRows(size_t table, const RowTaker& take) override;

    // Also tells the listener of the reader's progress that the file is read. A table's
    // count of damaged rows goes where a read of the whole file lists it, among that
    // table's notes.
    void finishReading(std::vector<JetImportNote>& notes) override;

  private:
    std::string path_;
    std::unique_ptr<JetFileReader> reader_;
    JetDatabase schema_;
};

// The whole file at once, rows included.
JetDatabase readJetFile(const std::string& path);

}  // namespace tavrix::engine::jet
