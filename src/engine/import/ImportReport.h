#pragma once
// What an import brought over from a Jet file, and what it could not.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/jetformat/JetModel.h"

namespace tavrix::engine::jet {

struct ImportedTable {
    std::string name;
    int64_t rows = 0;  // rows written into the new database
    int indexes = 0;   // indexes and keys made, relationships not counted
};

struct ImportReport {
    JetFormat format = JetFormat::Jet4;
    std::vector<ImportedTable> tables;
    std::vector<std::string> relationships;  // by name, as made
    std::vector<std::string> queries;        // by name, as saved
    std::vector<std::string> attached;       // linked tables attached, by name
    // Everything not brought over, or not exactly, by object name and reason.
    std::vector<JetImportNote> notes;
};

}  // namespace tavrix::engine::jet
