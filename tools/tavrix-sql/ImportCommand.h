#pragma once
// tavrix-sql import SOURCE.mdb TARGET.mdb: bringing a real Jet 3 / Jet 4 file over into a
// new database of ours, and printing what was brought over and what was not.

#include <ostream>
#include <string>
#include <vector>

#include "engine/import/ImportReport.h"

namespace tavrix::tools {

// The arguments after "import". Returns the exit status: 0 done, 1 an engine error
// ("Error N: ..." on `err`), 2 a wrong command line.
int runImportCommand(const std::vector<std::string>& arguments, std::ostream& out,
                     std::ostream& err);

void printImportReport(const engine::jet::ImportReport& report, const std::string& source,
                       const std::string& target, std::ostream& out);

}  // namespace tavrix::tools
