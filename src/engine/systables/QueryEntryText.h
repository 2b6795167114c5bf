#pragma once
// How a saved query's entry (running/QueryEntry.h) is kept as text in the catalogue: its
// Parameters collection and the names its compile asked about.

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/contract/CompiledQuery.h"

namespace tavrix::engine {

// The text of a Parameters collection in the catalogue, and back (nullopt for a text that
// is not one).
std::string encodeParameters(const std::vector<sql::ParameterInfo>& parameters);
std::optional<std::vector<sql::ParameterInfo>> decodeParameters(std::string_view text);

// The names a compile asked about as the entry keeps them, and one name as it is searched
// for there: each folded as the catalogue compares names, between separators.
std::string encodeNamesRead(const std::set<std::string>& folded);
std::string nameReadPattern(std::string_view name);
std::string foldName(std::string_view name);

}  // namespace tavrix::engine
