#pragma once
// The feature layer's error handling: the ui layer's skip-on-error state and event-handler
// boundary, knowing the engine's error type so its number, description and source are kept.

#include "engine/base/EngineError.h"
#include "ui/BoundaryReporter.h"
#include "ui/ErrorState.h"

namespace tavrix::store {

using ErrorState = ui::ErrorState<engine::EngineError>;
using BoundaryReporter = ui::BoundaryReporter<engine::EngineError>;

// A caught failure (engine, ui or any other) as number, description and source.
inline ui::ErrorRecord errorRecordOf(const std::exception_ptr& failure) {
    return ui::recordOf<engine::EngineError>(failure);
}

}  // namespace tavrix::store
