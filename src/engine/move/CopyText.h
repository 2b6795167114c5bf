#pragma once
// Rows of ours as PostgreSQL's COPY ... FROM STDIN reads them in its text format: fields
// parted by tabs, \N for Null, and backslash escapes for what would end a field or a row.

#include <string>

#include "engine/value/Value.h"

namespace tavrix::engine::move {

// Appends one field to a COPY row, in the form the server reads back as the same value in
// the type serverTypeOf gave the field.
void appendCopyField(std::string& row, const Value& value);

}  // namespace tavrix::engine::move
