#pragma once
// Save as CSV: runs the select query again, with the parameter values its run had, and writes
// every record (not only those the results grid holds) to a file as CSV in UTF-8: a heading
// row with the field names, CRLF line ends, values as the grid shows them and Null as an empty
// field. The rows go to a temporary file beside the target, which takes the target's name only
// once the last row is written: a cancelled or failed save leaves no file behind. A save that
// takes a while shows a progress window whose Cancel button stops it.

#include <QString>

namespace tavrix::engine {
class Database;
class QueryDef;
}  // namespace tavrix::engine
namespace tavrix::ui {
class Platform;
}

namespace tavrix::run {

enum class SaveOutcome { Saved, Cancelled };

// Raises the engine's error when the query fails, and a UiError 75 naming the file when it
// cannot be written.
SaveOutcome SaveResultAsCsv(ui::Platform& platform, engine::Database& db, engine::QueryDef& query,
                            const QString& path);

}  // namespace tavrix::run
