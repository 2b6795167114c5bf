#pragma once
// Writing a recordset as an aligned table or as CSV, every value as the results grid
// shows it (through valueToText) and Null as an empty field.

#include <ostream>
#include <string>
#include <vector>

#include "engine/api/Engine.h"

namespace tavrix::tools {

// Reads the recordset to its end and writes it with a header row.
void printRecordset(engine::Recordset& recordset, bool csv, std::ostream& out);

// Writes rows of text as a table with a header row and a rule under it; columns are as
// wide as their widest cell. `rightAligned` marks the numeric columns.
void printTable(const std::vector<std::string>& header,
                const std::vector<std::vector<std::string>>& rows,
                const std::vector<bool>& rightAligned, std::ostream& out);

}  // namespace tavrix::tools
