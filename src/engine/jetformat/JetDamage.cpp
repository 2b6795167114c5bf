/*
 * Builds the two forms in which read damage reaches the user: an EngineError naming the damaged
 * file, and an import note that condenses what libmdb printed about a file it could still read.
 */
#include "engine/jetformat/JetDamage.h"

#include <filesystem>
#include <set>
#include <sstream>

#include "engine/base/ErrorNumbers.h"
#include "engine/jetformat/JetImportSource.h"

namespace tavrix::engine::jet {

EngineError damagedFileError(const std::string& path, const std::string& what) {
    return EngineError(err::kDamagedDatabase,
                       "The Jet database '" + path + "' is damaged: " + what + ".",
                       kSourceJetImport);
}

JetImportNote readerWarningsNote(const std::string& path, const std::string& printed) {
    constexpr size_t kLinesSaid = 3;
    std::istringstream lines(printed);
    std::set<std::string> seen;
    std::string said;
    for (std::string line; std::getline(lines, line);) {
        // Empty and repeated lines are skipped, so `seen` counts distinct lines and only the first
        // three are joined. For "a", "b", "a", "c", "d" the reason quotes "a; b; c; and more".
        if (line.empty() || !seen.insert(line).second) continue;
        if (seen.size() <= kLinesSaid) said += (said.empty() ? "" : "; ") + line;
    }
    if (seen.size() > kLinesSaid) said += "; and more";
    return {std::filesystem::path(path).filename().string(),
            "the file is damaged: its reader reported \"" + said +
                "\"; what could be read was brought over"};
}

}  // namespace tavrix::engine::jet
