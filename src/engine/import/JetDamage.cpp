/*
 * Builds the engine's error 3049 for a damaged Jet file, naming its path and the damage.
 */
#include "JetDamage.h"

#include "JetImportSource.h"

namespace tavrix::engine::jet {

EngineError damagedFileError(const std::string& path, const std::string& what) {
    return EngineError(3049, "The Jet database '" + path + "' is damaged: " + what + ".",
                       kSourceJetImport);
}

}  // namespace tavrix::engine::jet
