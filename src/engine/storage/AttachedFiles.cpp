#include "engine/storage/AttachedFiles.h"

#include "engine/value/TextCompare.h"

namespace tavrix::engine {

const std::string& AttachedFiles::schemaFor(const std::string& path) {
    File& file = byPath_[path];
    if (file.schema.empty()) file.schema = "link" + std::to_string(byPath_.size());
    return file.schema;
}

bool AttachedFiles::isAttached(const std::string& path) const {
    auto found = byPath_.find(path);
    return found != byPath_.end() && found->second.attached;
}

std::vector<std::string> AttachedFiles::unattached() const {
    std::vector<std::string> paths;
    for (const auto& [path, file] : byPath_)
        if (!file.attached) paths.push_back(path);
    return paths;
}

void AttachedFiles::markAttached(const std::string& path) {
    File& file = byPath_[path];
    file.attached = true;
    file.failure.reset();
}

void AttachedFiles::markFailed(const std::string& path, const EngineError& why) {
    byPath_[path].failure = why;
}

std::optional<EngineError> AttachedFiles::failureBehind(std::string_view sqliteMessage) const {
    constexpr std::string_view kNoSuchTable = "no such table: ";
    if (!sqliteMessage.starts_with(kNoSuchTable)) return std::nullopt;
    std::string_view reference = sqliteMessage.substr(kNoSuchTable.size());
    std::string_view schema = reference.substr(0, reference.find('.'));
    for (const auto& [path, file] : byPath_)
        if (file.failure && equalsIgnoreCase(file.schema, schema)) return file.failure;
    return std::nullopt;
}

}  // namespace tavrix::engine
