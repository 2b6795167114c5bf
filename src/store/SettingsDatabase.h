#pragma once
// The settings database "tavrix.mdb" in the settings folder (the program's directory in a
// build tree, the user's data folder once installed). The program reaches it
// only through its ten stored queries, by name, with parameters set by name; a
// SettingsDatabase is one open of the file, closed again when the object goes.

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/api/Engine.h"

namespace tavrix::store {

// The settings folder joined with the settings database's fixed name.
std::string SettingsDatabasePath(const std::string& settingsFolder);

// A display option record as the settings database keeps it.
struct DisplayOptionRecord {
    int32_t BackColor = 0;
    int32_t ForeColor = 0;
    bool Bold = false;
    bool Italic = false;
    bool Strikethru = false;
    bool Underscore = false;
    std::string FontName;
    float Size = 0;

    bool operator==(const DisplayOptionRecord&) const = default;
};

using NamedValues = std::initializer_list<std::pair<const char*, engine::Value>>;

class SettingsDatabase {
  public:
    // Opens the file on the workspace; an EngineError when it can't be opened.
    SettingsDatabase(engine::Workspace& workspace, const std::string& path);
    ~SettingsDatabase();
    SettingsDatabase(const SettingsDatabase&) = delete;
    SettingsDatabase& operator=(const SettingsDatabase&) = delete;

    // qd_select_last_db: the last database path; empty when last_db is Null.
    std::string SelectLastDb();
    // qd_update_last_db.
    void UpdateLastDb(const std::string& path);

    // qd_select_options: the first record of the area key, if any.
    std::optional<DisplayOptionRecord> SelectOptions(const std::string& key);
    // qd_insert_options / qd_update_options.
    void InsertOptions(const std::string& key, const DisplayOptionRecord& record);
    void UpdateOptions(const std::string& key, const DisplayOptionRecord& record);

    // qd_select_query: the query_id of (database path, QueryDef name), if any.
    std::optional<int32_t> SelectQueryId(const std::string& dbName, const std::string& queryName);
    // qd_insert_query.
    void InsertQuery(const std::string& dbName, const std::string& queryName);
    // qd_select_parms: the stored values in parameter order; nullopt for a Null value.
    std::vector<std::optional<std::string>> SelectParms(int32_t queryId);
    // qd_delete_parms / qd_insert_parms.
    void DeleteParms(int32_t queryId);
    void InsertParm(int32_t queryId, int16_t parmNbr, const std::string& value);

  private:
    std::unique_ptr<engine::Recordset> Snapshot(const char* queryName, NamedValues parameters);
    void Execute(const char* queryName, NamedValues parameters);
    engine::QueryDef& Prepare(const char* queryName, NamedValues parameters);

    std::unique_ptr<engine::Database> db_;
};

}  // namespace tavrix::store
