#pragma once
// What Sel. DB does with the chosen file before it becomes the open database: it must open as
// one of our databases. A file that does not is reported in the run error box and dropped, so
// the open database, its path and its grids stay as they were. A real Jet 3 / Jet 4 file is
// offered for import into a new database instead; the new database is then the one opened.

#include <QString>
#include <optional>

namespace tavrix::shared {
struct AppState;
}

namespace tavrix::catalogue {

// The path to open: the chosen file, the database its import made, or nothing when the choice
// is dropped (not a database of ours, the import declined, cancelled or failed).
std::optional<QString> DatabaseToOpen(shared::AppState& state, const QString& chosen);

}  // namespace tavrix::catalogue
