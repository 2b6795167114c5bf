#pragma once
// The rowids of an attached server table whose key is not one integer column (a text key,
// a key of several fields). SQLite finds a row again by a 64-bit rowid, between reading it
// and changing it and across statements (an updatable query gives its records' rowids), so
// each distinct key, as its fields' values in the server's own text, is given a number the
// first time a statement asks for the rowid of its row. A number always stands for the same
// key values, for as long as the SQLite connection: a rolled-back change of a key cannot make
// a number name another row, and a row whose key changed is a new number when read again, as
// a row of an integer key is.

#include <sqlite3.h>

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace tavrix::engine::server {

class ServerRowKeys {
  public:
    using Key = std::vector<std::string>;
    // The number of these key values, given now when they have none yet.
    sqlite3_int64 rowidOf(const Key& key);
    // The key values a number stands for; null for a number never given.
    const Key* keyOf(sqlite3_int64 rowid) const;

  private:
    std::map<Key, sqlite3_int64> rowids_;
    std::unordered_map<sqlite3_int64, const Key*> keys_;  // into rowids_, whose keys stay put
};

}  // namespace tavrix::engine::server
