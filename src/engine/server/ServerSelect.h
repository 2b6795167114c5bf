#pragma once
// The table-valued function jet_server_select(plan, parameter, ...): the rows of a statement
// sent to a server whole (emit/ServerStatement.h), on the server connection its tables share.

#include <sqlite3.h>

namespace tavrix::engine::server {

inline constexpr const char* kServerSelectModuleName = "jet_server_select";

// The module; its client data is the connection's ServerLinks.
const sqlite3_module& serverSelectModule();

}  // namespace tavrix::engine::server
