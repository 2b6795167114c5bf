// Checking a server Connect string and turning it into libpq's connection string.

#include <libpq-fe.h>

#include <cctype>

#include "engine/base/EngineError.h"
#include "engine/base/ErrorNumbers.h"
#include "engine/server/ServerTables.h"

namespace tavrix::engine::server {

namespace {

constexpr std::string_view kPrefix = "ODBC;";
// Seconds libpq waits for a server before it gives up: an unreachable server is reported
// promptly instead of hanging the query.
constexpr const char* kConnectTimeout = "5";

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) !=
            std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

EngineError badConnect(const std::string& why) {
    return EngineError(err::kServerConnectFailed, "ODBC--connection failed: " + why,
                       kSourceTableDef);
}

EngineError passwordRefused() {
    return EngineError(err::kServerConnectFailed,
                       "A Connect string may not hold a password: it would be kept in the "
                       "database in the clear. Put it in ~/.pgpass (or the file PGPASSFILE "
                       "names), or in PGPASSWORD, where libpq reads it itself.",
                       kSourceTableDef);
}

// libpq reads keywords in lower case only and refuses "Password=..." as unknown: a keyword
// spelled "password" in any case is refused with where to put the password instead.
bool spellsPasswordKeyword(std::string_view conninfo) {
    for (size_t at = 0; (at = conninfo.find('=', at)) != std::string_view::npos; ++at) {
        size_t end = at;
        while (end > 0 && conninfo[end - 1] == ' ') --end;
        size_t start = end;
        while (start > 0 && std::isalpha(static_cast<unsigned char>(conninfo[start - 1]))) --start;
        if (end - start == 8 && startsWithNoCase(conninfo.substr(start), "password")) return true;
    }
    return false;
}

bool isUri(std::string_view conninfo) {
    return conninfo.starts_with("postgresql://") || conninfo.starts_with("postgres://");
}

}  // namespace

bool isServerConnect(std::string_view connect) { return startsWithNoCase(connect, kPrefix); }

std::string serverConninfo(std::string_view connect) {
    if (!isServerConnect(connect))
        throw badConnect("a server Connect string begins with \"ODBC;\".");
    std::string conninfo(connect.substr(kPrefix.size()));
    while (!conninfo.empty() && conninfo.front() == ' ') conninfo.erase(0, 1);
    if (spellsPasswordKeyword(conninfo)) throw passwordRefused();
    char* error = nullptr;
    PQconninfoOption* options = PQconninfoParse(conninfo.c_str(), &error);
    if (!options) {
        // libpq's message quotes the text it could not read, which holds no password: a
        // password would have been read as one.
        std::string message = error ? error : "the connection string cannot be read";
        PQfreemem(error);
        while (!message.empty() && message.back() == '\n') message.pop_back();
        throw badConnect(message);
    }
    bool password = false, timeout = false;
    for (PQconninfoOption* o = options; o->keyword; ++o) {
        if (!o->val) continue;
        std::string_view keyword = o->keyword;
        if (keyword == "password") password = true;
        if (keyword == "connect_timeout") timeout = true;
    }
    PQconninfoFree(options);
    if (password) throw passwordRefused();
    if (!timeout) {
        if (isUri(conninfo))
            conninfo += (conninfo.find('?') == std::string::npos ? "?" : "&") +
                        std::string("connect_timeout=") + kConnectTimeout;
        else
            conninfo += std::string(" connect_timeout=") + kConnectTimeout;
    }
    return conninfo;
}

}  // namespace tavrix::engine::server
