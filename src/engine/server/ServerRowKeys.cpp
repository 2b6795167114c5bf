/*
 * Numbers each key on first sight, from 1 upward, and never reuses a number; rowidOf records the
 * pairing both ways, and keyOf reads it back from the reverse map.
 */
#include "engine/server/ServerRowKeys.h"

namespace tavrix::engine::server {

sqlite3_int64 ServerRowKeys::rowidOf(const Key& key) {
    auto [at, added] = rowids_.try_emplace(key, static_cast<sqlite3_int64>(rowids_.size() + 1));
    if (added) keys_.emplace(at->second, &at->first);
    return at->second;
}

const ServerRowKeys::Key* ServerRowKeys::keyOf(sqlite3_int64 rowid) const {
    auto at = keys_.find(rowid);
    return at == keys_.end() ? nullptr : at->second;
}

}  // namespace tavrix::engine::server
