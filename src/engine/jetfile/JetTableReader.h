#pragma once
// One table of an open Jet file: its definition (columns through libmdb,
// indexes parsed from the table definition pages) and its rows, cracked and
// converted by our own code from the raw page bytes.

#include <memory>
#include <vector>

#include "engine/jetfile/JetSource.h"
#include "engine/jetfile/LibMdb.h"
#include "engine/jetformat/JetFileHeader.h"
#include "engine/jetformat/JetModel.h"

namespace tavrix::engine::jet {

class JetTableReader {
  public:
    // Throws JetDamage when the table definition cannot be read.
    JetTableReader(MdbCatalogEntry* entry, const JetHeaderInfo& header);

    const std::vector<JetColumn>& columns() const { return columns_; }
    // Columns whose type the engine cannot hold are left out of columns() and named here.
    const std::vector<std::string>& unsupportedColumns() const { return unsupported_; }
    std::vector<JetIndex> readIndexes() const;
    std::vector<std::vector<Value>> readRows();
    // Hands each row to `take` as it is read, in one vector the next row overwrites.
    void readRows(const RowTaker& take);
    // Rows readRows could not read whole: left out where they could not be found, with Null
    // for the values that could not be read.
    int damagedRows() const { return damagedRows_; }

  private:
    struct Layout {           // where a column sits in a stored row
        int number = 0;       // its column number in the row's null mask
        int fixedOffset = 0;  // fixed columns
        int varIndex = 0;     // variable columns
        bool fixed = true;
        int size = 0;
    };

    std::vector<uint8_t> definitionBytes();
    void readPrecisionAndScale(int columnNumber, JetColumn& column) const;
    void crackRow(const std::vector<uint8_t>& row, std::vector<Value>& values);
    std::vector<uint32_t> variableOffsets(const std::vector<uint8_t>& row, int maskBytes,
                                          int& variableCount) const;
    Value longValue(const JetColumn& column, const uint8_t* header, size_t size);
    bool rowBytes(int rowNumber, std::vector<uint8_t>& row);

    MdbHandle* mdb_;
    std::unique_ptr<MdbTableDef, decltype(&mdb_free_tabledef)> owned_;
    MdbTableDef* table_ = nullptr;
    JetHeaderInfo header_;
    std::vector<JetColumn> columns_;
    std::vector<Layout> layouts_;
    std::vector<uint8_t> definition_;  // the table definition pages, joined
    std::vector<std::string> unsupported_;
    int damagedRows_ = 0;
};

}  // namespace tavrix::engine::jet
