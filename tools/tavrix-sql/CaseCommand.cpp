/*
 * Reads each named case file in turn and runs every case it holds. For each failure it prints a
 * line that starts with the case's file, line and name, and it ends with a summary of the counts.
 * A file that cannot be read is reported on err and skipped, and the remaining files still run.
 */
#include "CaseCommand.h"

#include <stdexcept>

#include "engine/cases/SqlCaseFile.h"

namespace tavrix::tools {

int runCasesCommand(const std::vector<std::string>& files, std::ostream& out, std::ostream& err) {
    if (files.empty()) {
        err << "tavrix-sql: --cases needs one case file or more\n";
        return 2;
    }
    // ran counts cases, failed counts cases with at least one failure (not failure lines), and
    // unreadable counts files.
    int ran = 0, failed = 0, unreadable = 0;
    for (const std::string& file : files) {
        std::vector<engine::cases::SqlCase> sqlCases;
        try {
            sqlCases = engine::cases::readCaseFile(file);
        } catch (const std::runtime_error& e) {
            err << e.what() << '\n';
            ++unreadable;
            continue;
        }
        for (const engine::cases::SqlCase& c : sqlCases) {
            ++ran;
            std::vector<std::string> failures = engine::cases::runCase(c);
            if (failures.empty()) continue;
            ++failed;
            // One line per failure; a differing table follows it on indented lines.
            for (const std::string& failure : failures)
                out << c.file << ':' << c.line << ": " << c.name << ": " << failure << '\n';
        }
    }
    out << ran << " cases, " << failed << " failed";
    if (unreadable) out << ", " << unreadable << " file(s) not read";
    out << '\n';
    // Parsed as (failed || unreadable) ? 1 : 0.
    return failed || unreadable ? 1 : 0;
}

}  // namespace tavrix::tools
