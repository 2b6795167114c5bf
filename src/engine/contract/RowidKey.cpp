/*
 * Finds a COUNTER primary key in the CREATE TABLE text SQLite keeps. The text is tokenized, the
 * part inside the outermost parentheses is cut at its top-level commas, and each piece is matched
 * against one exact column-definition shape. The first piece that matches is returned, with the
 * byte range of its first and last tokens so callers can cut that definition out of the text.
 * primaryKeyOf prefers such a rowid key and otherwise returns the indexed key.
 */
#include "engine/contract/RowidKey.h"

#include <cctype>

#include "engine/value/TextCompare.h"

namespace tavrix::engine::sql {

namespace {

// One lexical token and its byte range in the SQL text. quoted is set for identifiers in double
// quotes, brackets or backticks, and those never match a keyword in isWord.
struct SqliteToken {
    std::string text;  // a word, an unquoted identifier, or one punctuation character
    bool quoted = false;
    size_t begin = 0;
    size_t end = 0;
};

// SQLite's quoting: "a""b", [a], `a`, and 'text' literals.
std::vector<SqliteToken> tokenize(const std::string& sql) {
    std::vector<SqliteToken> tokens;
    size_t i = 0;
    while (i < sql.size()) {
        char c = sql[i];
        SqliteToken token;
        token.begin = i;
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            ++i;
            continue;
        }
        // Inside quotes a doubled closing character stands for one. Brackets have no escape, so
        // the first ] ends them. A quote that is never closed takes the rest of the text.
        if (c == '"' || c == '`' || c == '[' || c == '\'') {
            char close = c == '[' ? ']' : c;
            token.quoted = c != '\'';
            for (++i; i < sql.size(); ++i) {
                if (sql[i] != close) {
                    token.text += sql[i];
                } else if (close != ']' && i + 1 < sql.size() && sql[i + 1] == close) {
                    token.text += close;
                    ++i;
                } else {
                    break;
                }
            }
            ++i;
        } else if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') {
            while (i < sql.size() &&
                   (std::isalnum(static_cast<unsigned char>(sql[i])) || sql[i] == '_'))
                token.text += sql[i++];
        } else {
            // Any other character, each operator character included, is a token of its own.
            token.text = c;
            ++i;
        }
        token.end = i;
        tokens.push_back(std::move(token));
    }
    return tokens;
}

bool isWord(const SqliteToken& token, const char* word) {
    return !token.quoted && equalsIgnoreCase(token.text, word);
}

// column INTEGER CONSTRAINT name PRIMARY KEY [ASC] [AUTOINCREMENT], and nothing more.
std::optional<RowidKey> rowidKeyOf(const std::vector<SqliteToken>& def) {
    // Tokens 0 and 1 are the column name and INTEGER, so matching starts at the third token. next
    // consumes a keyword only when it is there.
    size_t at = 2;
    auto next = [&](const char* word) {
        bool found = at < def.size() && isWord(def[at], word);
        if (found) ++at;
        return found;
    };
    if (def.size() < 4 || !isWord(def[1], "INTEGER")) return std::nullopt;
    RowidKey key;
    key.column = def[0].text;
    // The constraint name is required. "id" INTEGER PRIMARY KEY AUTOINCREMENT, the form without a
    // name, fails here and is not taken as a key.
    if (!next("CONSTRAINT") || at >= def.size()) return std::nullopt;
    key.name = def[at++].text;
    if (!next("PRIMARY") || !next("KEY")) return std::nullopt;
    next("ASC");
    key.counter = next("AUTOINCREMENT");
    // Any token left over, such as NOT NULL or DEFAULT, rejects the definition.
    if (at != def.size()) return std::nullopt;
    key.begin = def.front().begin;
    key.end = def.back().end;
    return key;
}

}  // namespace

std::optional<RowidKey> findRowidKey(const std::string& createSql) {
    std::vector<SqliteToken> tokens = tokenize(createSql);
    int depth = 0;
    std::vector<SqliteToken> def;
    for (const SqliteToken& token : tokens) {
        bool punctuation = !token.quoted && token.text.size() == 1;
        // The first ( opens the column list and its matching ) ends the scan. A nested ( raises
        // depth to 2, so the commas in DECIMAL(10,2) stay inside one definition.
        if (punctuation && token.text == "(" && ++depth == 1) continue;
        if (punctuation && token.text == ")" && --depth == 0) break;
        if (depth == 0) continue;
        if (depth == 1 && punctuation && token.text == ",") {
            if (auto key = rowidKeyOf(def)) return key;
            def.clear();
            continue;
        }
        def.push_back(token);
    }
    // The last definition has no comma after it, so it is checked here. Fewer than four tokens, an
    // empty list included, gives nullopt.
    return rowidKeyOf(def);
}

std::vector<std::string> primaryKeyOf(const StoredTable& stored) {
    if (auto key = findRowidKey(stored.createSql)) return {key->column};
    return stored.indexedPrimaryKey;
}

}  // namespace tavrix::engine::sql
