#pragma once
// The component name the import gives as EngineError::source.

namespace tavrix::engine::jet {

inline constexpr const char* kSourceJetImport = "Tavrix.JetImport";

}  // namespace tavrix::engine::jet
