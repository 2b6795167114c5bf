#include "run/StickyParameters.h"

#include "shared/Settings.h"

namespace tavrix::run {

namespace {

// qd_insert_query promises a row that qd_select_query then finds; a settings database that
// breaks that promise leaves the run without a key, as moving to a missing first record would.
int32_t RequireQueryId(const std::optional<int32_t>& id) {
    if (!id)
        throw engine::EngineError(engine::err::kNoCurrentRecord,
                                  "No current record: the sticky-parameter entry is missing.",
                                  engine::kSourceRecordset);
    return *id;
}

}  // namespace

void LoadStickyValueList(shared::AppState& state, const QString& dbName, const QString& queryName,
                         StickyValueList& list) {
    list = StickyValueList{};
    store::SettingsDatabase settings = shared::OpenSettingsDatabase(state);
    const std::string db = dbName.toStdString();
    const std::string query = queryName.toStdString();
    std::optional<int32_t> id = settings.SelectQueryId(db, query);
    if (!id) {
        settings.InsertQuery(db, query);
        id = settings.SelectQueryId(db, query);
    }
    list.queryId = RequireQueryId(id);
    for (const std::optional<std::string>& value : settings.SelectParms(list.queryId))
        list.values << (value ? QString::fromStdString(*value) : QString());
}

void StoreStickyValues(shared::AppState& state, int32_t queryId, const QStringList& values) {
    store::SettingsDatabase settings = shared::OpenSettingsDatabase(state);
    if (queryId != 0) settings.DeleteParms(queryId);
    for (qsizetype r = 0; r < values.size(); ++r)
        settings.InsertParm(queryId, static_cast<int16_t>(r + 1), values[r].toStdString());
}

}  // namespace tavrix::run
