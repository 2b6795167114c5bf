#include "engine/import/JetImport.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "engine/api/Engine.h"
#include "engine/base/ErrorNumbers.h"
#include "engine/import/ImportChildProcess.h"
#include "engine/import/JetDatabaseWriter.h"
#include "engine/jetfile/JetFileReader.h"
#include "engine/jetformat/JetFileHeader.h"
#include "engine/jetformat/JetImportSource.h"
#include "engine/value/TextCompare.h"

namespace tavrix::engine::jet {
namespace {

namespace fs = std::filesystem;

bool exists(const fs::path& path) {
    std::error_code ignored;
    return fs::symlink_status(path, ignored).type() != fs::file_type::not_found;
}

EngineError targetExists(const std::string& target) {
    return EngineError(err::kDatabaseExists,
                       "The database '" + target +
                           "' already exists; the import makes a new file and never replaces "
                           "one. Choose another name.",
                       kSourceJetImport);
}

void checkTarget(const std::string& target) {
    const fs::path parent = fs::path(target).parent_path();
    std::error_code ignored;
    if (target.empty() || (!parent.empty() && !fs::is_directory(parent, ignored)))
        throw EngineError(err::kInvalidPath,
                          "'" + target + "' is not a valid path: check that the folder exists.",
                          kSourceJetImport);
    if (exists(target)) throw targetExists(target);
}

// The file the new database is built in, next to the target; removed with its journal
// unless it was handed over.
class TemporaryFile {
  public:
    explicit TemporaryFile(const std::string& target) {
        for (int n = 0; path_.empty() || exists(path_); ++n)
            path_ =
                target + ".import-" + std::to_string(::getpid()) + "-" + std::to_string(n) + ".tmp";
    }
    ~TemporaryFile() {
        if (path_.empty()) return;
        for (const char* suffix : {"", "-journal", "-wal", "-shm"})
            std::remove((path_ + suffix).c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    const std::string& path() const { return path_; }

    // Gives the finished file the target's name. A hard link cannot replace a file that
    // appeared meanwhile; where links are not supported, a rename after one more look.
    void handOver(const std::string& target) {
        if (::link(path_.c_str(), target.c_str()) != 0) {
            if (errno == EEXIST) throw targetExists(target);
            if (exists(target)) throw targetExists(target);
            std::error_code error;
            fs::rename(path_, target, error);
            if (error)
                throw EngineError(err::kCannotOpenFile,
                                  "The new database cannot be saved as '" + target +
                                      "': " + error.message() + ".",
                                  kSourceJetImport);
            path_.clear();
            return;
        }
        std::remove(path_.c_str());
        path_.clear();
    }

  private:
    std::string path_;
};

}  // namespace

ImportReport buildJetImport(const std::string& source, const std::string& building) {
    JetFile file(source);
    const JetDatabase& model = file.schema();
    ImportReport report;
    report.format = model.format;
    report.notes = model.notes;
    // Nobody sees the file until it has its name, so nothing is synced while it is built,
    // only the finished file, once, before it gets the name.
    {
        DBEngine engine;
        Workspace& workspace = engine.Workspaces(0);
        auto database = workspace.CreateDatabase(building, Durability::Deferred);
        writeJetDatabase(file, workspace, *database, report);
        restoreCatalogue(model, workspace, *database, report);
    }
    syncDatabaseFile(building, kSourceJetImport);
    std::sort(
        report.queries.begin(), report.queries.end(),
        [](const std::string& a, const std::string& b) { return compareIgnoreCase(a, b) < 0; });
    return report;
}

ImportReport importJetDatabase(const std::string& source, const std::string& target,
                               const ImportLimits& limits) {
    checkTarget(target);
    checkJetHeader(source);  // the plain refusals come at once, from this process
    TemporaryFile building(target);
    ImportReport report = buildInChildProcess(
        [&] { return buildJetImport(source, building.path()); }, source, limits);
    building.handOver(target);
    // The new name is an entry in the folder; without this it could be lost in a crash.
    syncFolderOf(target, kSourceJetImport);
    return report;
}

}  // namespace tavrix::engine::jet
