#pragma once
// Sticky parameters: the values typed in the parameters dialog, kept in the settings database
// per (user database path, QueryDef name) and offered again on the next run, also after a
// restart. Each load and each store is one open of the settings database. Nothing here
// catches a failure: the engine's error goes to the caller.

#include <QString>
#include <QStringList>
#include <cstdint>

namespace tavrix::shared {
struct AppState;
}

namespace tavrix::run {

// The values stored for one pair, numbered from 1 (values[0] is value 1); a stored Null is an
// empty text. queryId is the pair's key, 0 until it has been found or created.
struct StickyValueList {
    int32_t queryId = 0;
    QStringList values;
};

// Finds the pair's entry, creating it on first use, and reads its values into list. The list
// is emptied first and filled as far as the settings database answered.
void LoadStickyValueList(shared::AppState& state, const QString& dbName, const QString& queryName,
                         StickyValueList& list);

// Replaces the pair's stored values by values, numbered from 1.
void StoreStickyValues(shared::AppState& state, int32_t queryId, const QStringList& values);

}  // namespace tavrix::run
