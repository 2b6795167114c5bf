#pragma once
// The one error type the engine raises: Jet's error number, our own description,
// and the component whose method failed.

#include <stdexcept>
#include <string>

#include "engine/base/ErrorNumbers.h"

namespace tavrix::engine {

class EngineError : public std::runtime_error {
  public:
    EngineError(int number, std::string description, std::string source, int position = -1)
        : std::runtime_error(description),
          number_(number),
          description_(std::move(description)),
          source_(std::move(source)),
          position_(position) {}

    int number() const { return number_; }
    const std::string& description() const { return description_; }
    const std::string& source() const { return source_; }
    // Byte offset (0-based) in the UTF-8 SQL text where the fault was found; -1 when unknown.
    int position() const { return position_; }

    EngineError withSource(std::string source) const {
        return EngineError(number_, description_, std::move(source), position_);
    }

  private:
    int number_;
    std::string description_;
    std::string source_;
    int position_;
};

// Database::Interrupt stopped the statement; callers tell a stop from a failure by it.
inline constexpr int kErrStopped = err::kStopped;
inline EngineError stoppedError(std::string source) {
    return EngineError(kErrStopped, "The operation was stopped by the user.", std::move(source));
}

// Component names used as EngineError::source.
inline constexpr const char* kSourceDBEngine = "Tavrix.DBEngine";
inline constexpr const char* kSourceWorkspace = "Tavrix.Workspace";
inline constexpr const char* kSourceDatabase = "Tavrix.Database";
inline constexpr const char* kSourceQueryDef = "Tavrix.QueryDef";
inline constexpr const char* kSourceParameter = "Tavrix.Parameter";
inline constexpr const char* kSourceRecordset = "Tavrix.Recordset";
inline constexpr const char* kSourceTableDef = "Tavrix.TableDef";
inline constexpr const char* kSourceField = "Tavrix.Field";

}  // namespace tavrix::engine
