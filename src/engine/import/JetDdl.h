#pragma once
// The Jet SQL that makes a table of a JetModel in a database of ours: the table with its
// columns and primary key, its other indexes, its relationships, and the parameterised
// INSERT its rows go through.

#include <string>
#include <vector>

#include "engine/jetformat/JetModel.h"

namespace tavrix::engine::jet {

// [name], for any name Jet allows (Jet names never hold a closing bracket).
std::string bracketed(const std::string& name);

// CREATE TABLE with each column's Jet type and size, NOT NULL and COUNTER, and the primary
// key under its own name. A key declared with its table is ascending: a COUNTER beside it
// can then still number the rows, which a key made later by CREATE INDEX would not allow.
// defaults[i], when given and not empty, is column i's DEFAULT value.
std::string createTableSql(const JetTable& table, const std::vector<std::string>& defaults = {});

// A column's stored default value as a DEFAULT clause takes it ("=Date()" -> "Date()").
std::string defaultValueExpression(const std::string& stored);

// The table's primary key, or nullptr.
const JetIndex* primaryKey(const JetTable& table);

// CREATE [UNIQUE] INDEX with directions and its WITH options (other indexes than the key).
std::string createIndexSql(const std::string& table, const JetIndex& index);

// ALTER TABLE ... ADD CONSTRAINT ... FOREIGN KEY (...) REFERENCES ... (...) with the
// relationship's cascades.
std::string addRelationshipSql(const JetRelationship& relationship);

// PARAMETERS [v1] Type, ...; INSERT INTO table (columns) VALUES ([v1], ...): one
// parameter per column, declared with the column's type, so every value is bound exactly.
std::string insertRowSql(const JetTable& table);

// The name of the parameter insertRowSql gives the column at `index`.
std::string insertParameterName(size_t index);

}  // namespace tavrix::engine::jet
