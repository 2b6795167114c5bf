/*
 * Wraps one open of the settings database. Each public method names a stored query; Prepare
 * fetches it and sets each listed parameter by name. Snapshot then opens it as a snapshot
 * recordset, or Execute runs it with fail-on-error. Readers close their recordset before returning
 * the converted values, and the Database is released with the object.
 */
#include "store/SettingsDatabase.h"

namespace tavrix::store {

using engine::Value;

std::string SettingsDatabasePath(const std::string& settingsFolder) {
    // A settings folder "/opt/app" gives "/opt/app/tavrix.mdb". The folder is joined as given, so
    // a trailing slash is doubled.
    return settingsFolder + "/tavrix.mdb";
}

// The open happens in the initializer, so a failed open throws before the object exists and no
// method runs without db_.
SettingsDatabase::SettingsDatabase(engine::Workspace& workspace, const std::string& path)
    : db_(workspace.OpenDatabase(path)) {}

SettingsDatabase::~SettingsDatabase() = default;

engine::QueryDef& SettingsDatabase::Prepare(const char* queryName, NamedValues parameters) {
    // The returned reference comes from db_'s QueryDefs collection, so it is only used while this
    // object holds the database open.
    engine::QueryDef& query = db_->QueryDefs().Item(queryName);
    for (const auto& [name, value] : parameters) {
        query.Parameters().Item(name).SetValue(value);
    }
    return query;
}

std::unique_ptr<engine::Recordset> SettingsDatabase::Snapshot(const char* queryName,
                                                              NamedValues parameters) {
    return Prepare(queryName, parameters).OpenRecordset(engine::kSnapshot);
}

void SettingsDatabase::Execute(const char* queryName, NamedValues parameters) {
    Prepare(queryName, parameters).Execute(engine::kFailOnError);
}

std::string SettingsDatabase::SelectLastDb() {
    auto rs = Snapshot("qd_select_last_db", {});
    rs->MoveFirst();
    // The value is held by value so it is still usable after rs->Close() below.
    Value lastDb = rs->Fields().Item("last_db").Value();
    rs->Close();
    return lastDb.isNull() ? std::string() : engine::valueToText(lastDb);
}

void SettingsDatabase::UpdateLastDb(const std::string& path) {
    Execute("qd_update_last_db", {{"Plast_db", Value::text(path)}});
}

std::optional<DisplayOptionRecord> SettingsDatabase::SelectOptions(const std::string& key) {
    auto rs = Snapshot("qd_select_options", {{"Pname", Value::text(key)}});
    // Without this check the field reads below would run on an empty recordset; no row for the key
    // gives nullopt.
    if (rs->Eof()) {
        rs->Close();
        return std::nullopt;
    }
    auto& fields = rs->Fields();
    auto number = [&](const char* name) {
        return engine::convertValue(fields.Item(name).Value(), engine::JetType::Long).asInt64();
    };
    // flag turns a Null field into false before converting. number, and the Size conversion
    // further down, convert the value without that Null check.
    auto flag = [&](const char* name) {
        Value v = fields.Item(name).Value();
        return !v.isNull() && engine::convertValue(v, engine::JetType::Boolean).asBool();
    };
    DisplayOptionRecord record;
    record.BackColor = static_cast<int32_t>(number("BackColor"));
    record.ForeColor = static_cast<int32_t>(number("ForeColor"));
    record.Bold = flag("Bold");
    record.Italic = flag("Italic");
    record.Strikethru = flag("Strikethru");
    record.Underscore = flag("Underscore");
    Value fontName = fields.Item("FontName").Value();
    // A Null font name and an empty stored name both come back as an empty string.
    record.FontName = fontName.isNull() ? std::string() : engine::valueToText(fontName);
    record.Size = static_cast<float>(
        engine::convertValue(fields.Item("Size").Value(), engine::JetType::Single).asDouble());
    rs->Close();
    return record;
}

namespace {
// Sets the nine parameters the insert and update queries share, so both write the same columns
// from one DisplayOptionRecord.
void SetOptionParameters(engine::QueryDef& query, const std::string& key,
                         const DisplayOptionRecord& r) {
    auto& p = query.Parameters();
    p.Item("Pname").SetValue(Value::text(key));
    p.Item("PBackColor").SetValue(Value::longValue(r.BackColor));
    p.Item("PForeColor").SetValue(Value::longValue(r.ForeColor));
    p.Item("PBold").SetValue(Value::boolean(r.Bold));
    p.Item("PItalic").SetValue(Value::boolean(r.Italic));
    p.Item("PFontName").SetValue(Value::text(r.FontName));
    p.Item("PSize").SetValue(Value::single(r.Size));
    p.Item("PStrikethru").SetValue(Value::boolean(r.Strikethru));
    p.Item("PUnderscore").SetValue(Value::boolean(r.Underscore));
}
}  // namespace

void SettingsDatabase::InsertOptions(const std::string& key, const DisplayOptionRecord& record) {
    // Prepare gets no values here; the options go in through SetOptionParameters before Execute
    // runs the query.
    engine::QueryDef& query = Prepare("qd_insert_options", {});
    SetOptionParameters(query, key, record);
    query.Execute(engine::kFailOnError);
}

void SettingsDatabase::UpdateOptions(const std::string& key, const DisplayOptionRecord& record) {
    engine::QueryDef& query = Prepare("qd_update_options", {});
    SetOptionParameters(query, key, record);
    query.Execute(engine::kFailOnError);
}

std::optional<int32_t> SettingsDatabase::SelectQueryId(const std::string& dbName,
                                                       const std::string& queryName) {
    auto rs = Snapshot("qd_select_query", {{"Pdb_name", Value::text(dbName)},
                                           {"Pquery_name", Value::text(queryName)}});
    // Stays empty when no row matches the pair of database path and query name.
    std::optional<int32_t> id;
    if (!rs->Eof()) {
        rs->MoveFirst();
        id = static_cast<int32_t>(
            engine::convertValue(rs->Fields().Item("query_id").Value(), engine::JetType::Long)
                .asInt64());
    }
    rs->Close();
    return id;
}

void SettingsDatabase::InsertQuery(const std::string& dbName, const std::string& queryName) {
    Execute("qd_insert_query",
            {{"Pdb_name", Value::text(dbName)}, {"Pquery_name", Value::text(queryName)}});
}

std::vector<std::optional<std::string>> SettingsDatabase::SelectParms(int32_t queryId) {
    auto rs = Snapshot("qd_select_parms", {{"Pquery_id", Value::longValue(queryId)}});
    std::vector<std::optional<std::string>> values;
    if (!rs->Eof()) rs->MoveFirst();
    // One entry is pushed per row, with Null as nullopt, so the vector's size is the row count.
    // Rows "a", Null, "b" give {"a", nullopt, "b"}.
    while (!rs->Eof()) {
        Value v = rs->Fields().Item("parm_value").Value();
        values.push_back(v.isNull() ? std::nullopt
                                    : std::optional<std::string>(engine::valueToText(v)));
        rs->MoveNext();
    }
    rs->Close();
    return values;
}

void SettingsDatabase::DeleteParms(int32_t queryId) {
    Execute("qd_delete_parms", {{"Pquery_id", Value::longValue(queryId)}});
}

// The parameter number is written as an Integer value and the query id as a Long value.
void SettingsDatabase::InsertParm(int32_t queryId, int16_t parmNbr, const std::string& value) {
    Execute("qd_insert_parms", {{"Pquery_id", Value::longValue(queryId)},
                                {"Pparm_nbr", Value::integer(parmNbr)},
                                {"Pparm_value", Value::text(value)}});
}

}  // namespace tavrix::store
