#pragma once
// Where the writing of an import takes what it writes: the schema of a Jet file, and then
// each table's rows in turn, handed on one at a time. An open file reads them as they are
// asked for (JetFile); a model already in memory hands on the rows it holds.

#include <functional>
#include <vector>

#include "engine/jetformat/JetModel.h"

namespace tavrix::engine::jet {

// Takes one row, a value per column of the table; the vector may be reused for the next.
using RowTaker = std::function<void(std::vector<Value>&)>;

class JetSource {
  public:
    virtual ~JetSource() = default;

    // Every table with its columns and indexes; the rows come through readRows.
    virtual const JetDatabase& schema() const = 0;

    // Hands on the rows of schema().tables[table] in the file's order.
    virtual void readRows(size_t table, const RowTaker& take) = 0;

    // Once every table's rows are read: places the notes on what reading the rows found
    // among `notes`, which begin with the schema's notes.
    virtual void finishReading(std::vector<JetImportNote>& notes) = 0;
};

// A model read (or made) whole, rows included.
class JetModelSource : public JetSource {
  public:
    explicit JetModelSource(const JetDatabase& model) : model_(model) {}
    const JetDatabase& schema() const override { return model_; }
    void readRows(size_t table, const RowTaker& take) override {
        std::vector<Value> row;
        for (const std::vector<Value>& held : model_.tables.at(table).rows) {
            row = held;
            take(row);
        }
    }
    void finishReading(std::vector<JetImportNote>&) override {}

  private:
    const JetDatabase& model_;
};

}  // namespace tavrix::engine::jet
