#pragma once
// tavrix-sql --json: a result as one line of JSON, an array with an object per record keyed
// by field name, each value keeping its type: numbers as JSON numbers (Currency exact, to
// four decimals at most), Null as null, Yes/No as true/false, dates as ISO 8601 text
// (yyyy-mm-ddThh:mm:ss), binary data as base64 text, texts escaped.

#include <cstdint>
#include <ostream>
#include <string>

#include "engine/api/Engine.h"

namespace tavrix::tools {

// Reads the recordset to its end and writes it as one line.
void printRecordsetJson(engine::Recordset& recordset, std::ostream& out);

// A statement that returns no records: {"recordsAffected":N} on one line.
void printRecordsAffectedJson(int64_t records, std::ostream& out);

// One value as JSON.
std::string jsonValue(const engine::Value& value);

}  // namespace tavrix::tools
