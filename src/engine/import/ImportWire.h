#pragma once
// The small byte form in which the import's child process hands its outcome, a report
// or an engine error, back to the parent through a pipe.

#include <optional>
#include <string>
#include <string_view>

#include "engine/base/EngineError.h"
#include "engine/import/ImportReport.h"

namespace tavrix::engine::jet {

std::string encodeReport(const ImportReport& report);
std::string encodeError(const EngineError& error);
// nullopt when the bytes are not what the encoder made (a child that died mid-write).
std::optional<ImportReport> decodeReport(std::string_view bytes);
std::optional<EngineError> decodeError(std::string_view bytes);

}  // namespace tavrix::engine::jet
