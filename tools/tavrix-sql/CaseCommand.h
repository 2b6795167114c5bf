#pragma once
// tavrix-sql --cases FILE.sqlcase...: runs every case of the SQL case files, each on a new
// database of its own, and prints one line per failure and a summary.

#include <ostream>
#include <string>
#include <vector>

namespace tavrix::tools {

// Exit status 0 when every case passes, 1 when any fails or a file cannot be read, 2 when
// no file is named.
int runCasesCommand(const std::vector<std::string>& files, std::ostream& out, std::ostream& err);

}  // namespace tavrix::tools
