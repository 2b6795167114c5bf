#pragma once
// Raising compile errors: every one carries Jet's number, our wording and the character
// position where the fault was found. The source is left empty for the runtime to fill in.
// The numbers are named in base/ErrorNumbers.h.

#include <string>
#include <string_view>

#include "engine/base/EngineError.h"
#include "engine/base/ErrorNumbers.h"

namespace tavrix::engine::sql {

[[noreturn]] inline void raise(int number, std::string description, int position) {
    throw EngineError(number, std::move(description), std::string(), position);
}

}  // namespace tavrix::engine::sql
