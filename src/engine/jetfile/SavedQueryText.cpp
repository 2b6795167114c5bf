/*
 * Rebuilds the SQL text of a saved query from its stored definition rows. QueryBuilder sorts the
 * rows by attribute and then order key, takes the query type from the type row or else from the
 * caller's fallback, and reads the options bits. build then hands off by type to one text builder,
 * prepends a PARAMETERS declaration, and appends WITH OWNERACCESS OPTION and a closing semicolon;
 * data-definition and pass-through text is returned as stored. The FROM list is built as a tree of
 * FromNode entries from the table and join rows. Any malformed definition throws an EngineError
 * carrying the damaged-database number.
 */
#include "engine/jetfile/SavedQueryText.h"

#include <algorithm>
#include <iterator>

#include "engine/base/EngineError.h"
#include "engine/base/ErrorNumbers.h"
#include "engine/jetformat/JetImportSource.h"

namespace tavrix::engine::jet {
namespace {

// What each stored row describes.
enum Attribute : int {
    // The flag of this row gives the query type. For make-table, append, data-definition and
    // pass-through queries the row also holds the target or the statement text.
    kType = 1,
    kParameter = 2,
    kOptions = 3,
    kRemoteDatabase = 4,
    // A FROM source: name1 is the table, name2 its alias, and expression the text of a stored
    // subquery. In a union, each such row is one part.
    kTable = 5,
    // An output column: expression is the value and name1 its alias. name2 is the append target or
    // the updated field, and flag the crosstab role.
    kColumn = 6,
    // name1 and name2 name the joined tables by alias, expression is one condition, and flag is
    // the kind of join (2 left, 3 right, anything else inner).
    kJoin = 7,
    kWhere = 8,
    kGroupBy = 9,
    kHaving = 10,
    kOrderBy = 11,
};

// Bits of the options row.
constexpr int kOutputAllFields = 0x01;
constexpr int kDistinct = 0x02;  // on a union: UNION rather than UNION ALL
constexpr int kOwnerAccess = 0x04;
constexpr int kDistinctRow = 0x08;
// The TOP count is taken from the options row's name1, or from its expression when name1 is
// absent.
constexpr int kTop = 0x10;
constexpr int kPercent = 0x20;

// Column roles in a crosstab.
constexpr int kCrosstabPivot = 1;
// A column with neither role is a TRANSFORM value.
constexpr int kCrosstabRowHeading = 2;

// Every line break written into the rebuilt SQL is CR LF.
constexpr const char* kNewLine = "\r\n";

// Every malformed definition ends the rebuild here, with the damaged-database error number.
[[noreturn]] void broken(const std::string& what) {
    throw EngineError(err::kDamagedDatabase,
                      "The stored definition of a query is damaged: " + what + ".",
                      kSourceJetImport);
}

// Any stored type outside 1 to 9 throws instead of returning.
QueryType queryTypeFor(int storedType) {
    switch (storedType) {
        case 1:
            return QueryType::Select;
        case 2:
            return QueryType::MakeTable;
        case 3:
            return QueryType::Append;
        case 4:
            return QueryType::Update;
        case 5:
            return QueryType::Delete;
        case 6:
            return QueryType::Crosstab;
        case 7:
            return QueryType::DataDefinition;
        case 8:
            return QueryType::PassThrough;
        case 9:
            return QueryType::Union;
        default:
            broken("unknown query type " + std::to_string(storedType));
    }
}

// The type row also holds the target table of these, or the statement itself.
bool keepsItsTargetInTheTypeRow(QueryType type) {
    // None of these four can be rebuilt without its type row, so the constructor rejects them when
    // that row is missing.
    return type == QueryType::MakeTable || type == QueryType::Append ||
           type == QueryType::DataDefinition || type == QueryType::PassThrough;
}

// Parameter codes not listed here, 13 and 14 among them, are declared with the generic name Value.
std::string parameterTypeName(int type) {
    switch (type) {
        case 1:
            return "Bit";
        case 2:
            return "Byte";
        case 3:
            return "Short";
        case 4:
            return "Long";
        case 5:
            return "Currency";
        case 6:
            return "IEEESingle";
        case 7:
            return "IEEEDouble";
        case 8:
            return "DateTime";
        case 9:
            return "Binary";
        case 10:
            return "Text";
        case 11:
            return "LongBinary";
        case 12:
            return "Memo";
        case 15:
            return "Guid";
        default:
            return "Value";
    }
}

// A name needs brackets unless it is a plain identifier.
std::string quoteName(const std::string& name) {
    // Examples: 'Order Details' contains a space and becomes [Order Details], and '1st' starts
    // with a digit and is bracketed. 'Cust_1' stays bare. Bytes of 0x80 and above count as plain,
    // so multibyte letters need no brackets.
    const bool plain = !name.empty() && !(name[0] >= '0' && name[0] <= '9') &&
                       std::all_of(name.begin(), name.end(), [](char c) {
                           const auto u = static_cast<unsigned char>(c);
                           return u >= 0x80 || std::isalnum(u) || c == '_';
                       });
    return plain ? name : "[" + name + "]";
}

// An absent optional field reads as empty text.
std::string text(const std::optional<std::string>& value) { return value.value_or(""); }

// DDL and pass-through texts are stored with a terminating zero character.
std::string storedStatement(const std::optional<std::string>& value) {
    std::string statement = text(value);
    while (!statement.empty() && statement.back() == '\0') statement.pop_back();
    return statement;
}

// A statement stored whole (a subquery in FROM, a union's part) without its closing semicolon
// and the line breaks around it.
std::string withoutTerminator(std::string statement) {
    // Example: 'SELECT a FROM t;\r\n' becomes 'SELECT a FROM t'. A semicolon or line break earlier
    // in the text is kept.
    while (!statement.empty() && (statement.back() == '\n' || statement.back() == '\r' ||
                                  statement.back() == ' ' || statement.back() == ';'))
        statement.pop_back();
    return statement;
}

// A separator goes in only once out is non-empty, so {"a","b"} gives "a, b" and a leading empty
// part adds no separator.
std::string joined(const std::vector<std::string>& parts, const char* separator = ", ") {
    std::string out;
    for (const auto& part : parts) {
        if (!out.empty()) out += separator;
        out += part;
    }
    return out;
}

// A table of the FROM clause, or a join of two such nodes (by their place in the list of nodes).
struct FromNode {
    std::vector<std::string> names;  // the tables (by alias) this node holds
    std::string text;                // a table's text
    const char* kind = nullptr;      // a join's keyword, null for a table
    // For a join, these are the node-list indexes of its two operands; a table leaves them unused.
    size_t left = 0, right = 0;
    // The join's ON conditions. Conditions from rows that close a cycle are added here later.
    std::vector<std::string> conditions;

    bool isJoin() const { return kind != nullptr; }
    bool holds(const std::string& name) const {
        return std::find(names.begin(), names.end(), name) != names.end();
    }
};

// The join deepest under `node` that holds both tables: the one whose ON clause sees them.
size_t lowestJoinHolding(const std::vector<FromNode>& nodes, size_t node, const std::string& a,
                         const std::string& b) {
    // Descends while one child holds both names. Since a table node holds a single name, starting
    // from a join that holds both means every step lands on a join.
    for (;;) {
        const FromNode& join = nodes[node];
        if (nodes[join.left].holds(a) && nodes[join.left].holds(b))
            node = join.left;
        else if (nodes[join.right].holds(a) && nodes[join.right].holds(b))
            node = join.right;
        else
            return node;
    }
}

// A table renders as its text, and a join as 'left KIND right ON cond' with any join operand in
// parentheses. Example: '(a INNER JOIN b ON x) LEFT JOIN c ON y'.
std::string fromText(const std::vector<FromNode>& nodes, size_t node) {
    const FromNode& item = nodes[node];
    if (!item.isJoin()) return item.text;
    auto operand = [&](size_t side) {
        const std::string text = fromText(nodes, side);
        return nodes[side].isJoin() ? "(" + text + ")" : text;
    };
    // A single condition is written bare; two become '(x) AND (y)'.
    const std::string on = item.conditions.size() == 1
                               ? item.conditions[0]
                               : "(" + joined(item.conditions, ") AND (") + ")";
    return operand(item.left) + item.kind + operand(item.right) + " ON " + on;
}

class QueryBuilder {
  public:
    QueryBuilder(std::vector<StoredQueryRow> rows, std::optional<QueryType> typeWithoutTypeRow)
        : rows_(std::move(rows)) {
        // The sort is stable, so rows equal in attribute and order keep their stored sequence.
        // Consecutive join rows for one pair therefore stay adjacent for fromList.
        std::stable_sort(rows_.begin(), rows_.end(), [](const auto& a, const auto& b) {
            if (a.attribute != b.attribute) return a.attribute < b.attribute;
            return a.order < b.order;  // big-endian keys compare as byte strings
        });
        // A type row without a flag counts as missing, so the caller's fallback type applies.
        if (const StoredQueryRow* typeRow = first(kType); typeRow && typeRow->flag) {
            typeRow_ = *typeRow;
            type_ = queryTypeFor(*typeRow->flag);
        } else if (!typeWithoutTypeRow) {
            broken("it has no type");
        } else if (keepsItsTargetInTheTypeRow(*typeWithoutTypeRow)) {
            broken("it has no type row, which holds its target or statement");
        } else {
            type_ = *typeWithoutTypeRow;
        }
        // Without an options row, options_ stays 0: no DISTINCT, no TOP, and UNION ALL for a
        // union.
        if (const StoredQueryRow* options = first(kOptions)) {
            options_ = options->flag.value_or(0);
            optionsRow_ = *options;
        }
    }

    RebuiltQuery build() {
        RebuiltQuery query;
        query.type = type_;
        switch (type_) {
            // These return early, so stored statements get no PARAMETERS, no OWNERACCESS and no
            // added semicolon.
            case QueryType::DataDefinition:
                query.sql = storedStatement(typeRow_.expression);
                return query;
            case QueryType::PassThrough:
                query.sql = storedStatement(typeRow_.expression);
                // A pass-through query keeps its connect string in the type row's name1.
                query.connect = text(typeRow_.name1);
                return query;
            case QueryType::Union:
                query.sql = unionText();
                break;
            case QueryType::Crosstab:
                query.sql = crosstabText();
                break;
            case QueryType::Update:
                query.sql = updateText();
                break;
            case QueryType::Delete:
                query.sql = deleteText();
                break;
            case QueryType::Append:
                query.sql = appendText();
                break;
            case QueryType::MakeTable:
            case QueryType::Select:
                query.sql = selectText();
                break;
        }
        // Declarations come first, e.g. 'PARAMETERS [Start] DateTime;\r\nSELECT ...'.
        query.sql = parametersText() + query.sql;
        if (options_ & kOwnerAccess) query.sql += std::string(kNewLine) + "WITH OWNERACCESS OPTION";
        // Every text built here ends with ';' and CR LF.
        query.sql += std::string(";") + kNewLine;
        return query;
    }

  private:
    // Because rows_ is sorted, this returns the attribute's row with the lowest order key, and
    // all() returns them in that order.
    const StoredQueryRow* first(int attribute) const {
        for (const auto& row : rows_)
            if (row.attribute == attribute) return &row;
        return nullptr;
    }
    std::vector<const StoredQueryRow*> all(int attribute) const {
        std::vector<const StoredQueryRow*> found;
        for (const auto& row : rows_)
            if (row.attribute == attribute) found.push_back(&row);
        return found;
    }

    std::string parametersText() const {
        std::vector<std::string> declared;
        for (const auto* row : all(kParameter)) {
            const std::string name = text(row->name1);
            // A name that already starts with '[' is kept as is; 'Start' becomes [Start].
            const std::string quoted = !name.empty() && name[0] == '[' ? name : "[" + name + "]";
            declared.push_back(quoted + " " + parameterTypeName(row->flag.value_or(0)));
        }
        return declared.empty() ? "" : "PARAMETERS " + joined(declared) + ";" + kNewLine;
    }

    // DISTINCT / DISTINCTROW / TOP n [PERCENT], each followed by a space.
    std::string selectPredicate() const {
        std::string out;
        if (options_ & kDistinct) out += "DISTINCT ";
        if (options_ & kDistinctRow) out += "DISTINCTROW ";
        if (options_ & kTop) {
            // The count is written as stored text, e.g. 'TOP 10 PERCENT '.
            out +=
                "TOP " + text(optionsRow_.name1 ? optionsRow_.name1 : optionsRow_.expression) + " ";
            if (options_ & kPercent) out += "PERCENT ";
        }
        return out;
    }

    static std::string columnText(const StoredQueryRow& row) {
        std::string out = text(row.expression);
        // The alias is bracketed only when needed, e.g. 'x+1 AS Total' but 'x+1 AS [Grand Total]'.
        if (row.name1) out += " AS " + quoteName(*row.name1);
        return out;
    }

    std::string selectList(bool (*wanted)(const StoredQueryRow&)) const {
        std::vector<std::string> columns;
        // With the output-all-fields bit set, '*' leads and any explicit columns follow it.
        if (options_ & kOutputAllFields) columns.push_back("*");
        for (const auto* row : all(kColumn))
            if (wanted(*row)) columns.push_back(columnText(*row));
        return joined(columns);
    }
    static bool anyColumn(const StoredQueryRow&) { return true; }

    // name1 is the external database and expression an optional connect string. The result is
    // appended after the whole FROM list.
    std::string remoteDatabase() const {
        const StoredQueryRow* row = first(kRemoteDatabase);
        if (!row) return "";
        std::string out = " IN '" + text(row->name1) + "'";
        if (row->expression) out += " [" + *row->expression + "]";
        return out;
    }

    // The FROM list: tables in stored order, each join replacing the two items it connects
    // with one item, so the nesting is exactly the stored one. A join between two tables that
    // an earlier join already brought together closes a cycle in the join graph: Jet ANDs its
    // condition into the ON clause of the join that connects them.
    std::string fromList() const {
        std::vector<FromNode> nodes;
        std::vector<size_t> items;  // the nodes not yet joined into another, in FROM order
        for (const auto* row : all(kTable)) {
            FromNode table;
            if (row->expression)
                table.text = "(" + withoutTerminator(*row->expression) + ")";
            else
                table.text = quoteName(text(row->name1));
            if (row->name2) table.text += " AS " + quoteName(*row->name2);
            // Joins name a table by its alias when it has one, so that is the name the node holds.
            table.names.push_back(row->name2 ? *row->name2 : text(row->name1));
            items.push_back(nodes.size());
            nodes.push_back(std::move(table));
        }
        // Returns the position in items, not a node index. A name no item holds throws.
        auto itemHolding = [&](const std::string& name) {
            for (size_t i = 0; i < items.size(); ++i)
                if (nodes[items[i]].holds(name)) return i;
            broken("a join names '" + name + "', which is not among its tables");
        };

        const auto joins = all(kJoin);
        for (size_t j = 0; j < joins.size();) {
            const StoredQueryRow& join = *joins[j];
            // Consecutive rows joining the same two tables are one join on several conditions.
            std::vector<std::string> conditions;
            // Since k starts at j, at least one row is consumed each pass. Example: three
            // Orders–Customers rows of the same kind give one join with three conditions.
            size_t k = j;
            for (; k < joins.size() && joins[k]->name1 == join.name1 &&
                   joins[k]->name2 == join.name2 && joins[k]->flag == join.flag;
                 ++k)
                conditions.push_back(text(joins[k]->expression));
            j = k;
            const std::string leftName = text(join.name1), rightName = text(join.name2);
            if (leftName == rightName) broken("a join connects a table with itself");
            const size_t left = itemHolding(leftName);
            const size_t right = itemHolding(rightName);
            // Both tables already sit in one item, so this join closes a cycle. Its conditions go
            // into the deepest join holding both, and no node is added.
            if (left == right) {
                std::vector<std::string>& on =
                    nodes[lowestJoinHolding(nodes, items[left], leftName, rightName)].conditions;
                on.insert(on.end(), conditions.begin(), conditions.end());
                continue;
            }
            FromNode merged;
            // Example: a flag of 2 gives ' LEFT JOIN '. A missing flag, or any value other than 2
            // or 3, gives INNER.
            merged.kind = join.flag == 2   ? " LEFT JOIN "
                          : join.flag == 3 ? " RIGHT JOIN "
                                           : " INNER JOIN ";
            merged.left = items[left];
            merged.right = items[right];
            merged.conditions = std::move(conditions);
            merged.names = nodes[merged.left].names;
            merged.names.insert(merged.names.end(), nodes[merged.right].names.begin(),
                                nodes[merged.right].names.end());
            // The merged node takes the left item's place and the right item is removed. Example:
            // items [A,B,C] and a join B–C give [A,(B,C)]; a join A–C then gives [(A,(B,C))].
            items[left] = nodes.size();
            nodes.push_back(std::move(merged));
            items.erase(items.begin() + static_cast<std::ptrdiff_t>(right));
        }
        std::vector<std::string> texts;
        for (size_t item : items) texts.push_back(fromText(nodes, item));
        // Items never joined are separated by commas. The IN clause follows the whole list.
        return joined(texts) + remoteDatabase();
    }

    std::string fromClause() const {
        const std::string list = fromList();
        return list.empty() ? "" : kNewLine + std::string("FROM ") + list;
    }

    std::string clause(int attribute, const char* keyword,
                       bool (*wanted)(const StoredQueryRow&) = anyColumn) const {
        std::vector<std::string> parts;
        for (const auto* row : all(attribute)) {
            if (!wanted(*row)) continue;
            std::string part = text(row->expression);
            // A sort row whose name1 starts with D or d sorts descending; any other sort row sorts
            // ascending.
            if (attribute == kOrderBy && row->name1 && !row->name1->empty() &&
                (row->name1->front() == 'D' || row->name1->front() == 'd'))
                part += " DESC";
            parts.push_back(part);
        }
        // Example: '\r\nORDER BY a, b DESC'. Returns nothing when the attribute has no wanted
        // rows.
        return parts.empty() ? "" : kNewLine + std::string(keyword) + joined(parts);
    }

    // WHERE, GROUP BY, HAVING and ORDER BY, as far as the query has them.
    std::string tailClauses(bool (*grouped)(const StoredQueryRow&) = anyColumn) const {
        // The filter applies only to GROUP BY. A crosstab passes notPivot so that pivot rows are
        // left out of its GROUP BY.
        return clause(kWhere, "WHERE ") + clause(kGroupBy, "GROUP BY ", grouped) +
               clause(kHaving, "HAVING ") + clause(kOrderBy, "ORDER BY ");
    }

    // The type row's name1 is the target table and its expression an external database, e.g. '
    // INTO [New Table] IN 'other.mdb''.
    std::string target() const { return quoteName(text(typeRow_.name1)) + externalTarget(); }
    std::string externalTarget() const {
        return typeRow_.expression ? " IN '" + *typeRow_.expression + "'" : "";
    }

    std::string selectText() const {
        std::string out = "SELECT " + selectPredicate() + selectList(anyColumn);
        if (type_ == QueryType::MakeTable) out += " INTO " + target();
        return out + fromClause() + tailClauses();
    }

    // Column rows with a name2 name the target fields. Columns without one still appear in the
    // SELECT list.
    std::string appendText() const {
        std::vector<std::string> targets;
        for (const auto* row : all(kColumn))
            if (row->name2) targets.push_back(*row->name2);
        std::string out = "INSERT INTO " + target();
        if (!targets.empty()) out += " ( " + joined(targets) + " )";
        return out + kNewLine + "SELECT " + selectPredicate() + selectList(anyColumn) +
               fromClause() + tailClauses();
    }

    std::string updateText() const {
        std::vector<std::string> assignments;
        for (const auto* row : all(kColumn))
            assignments.push_back(text(row->name2) + " = " + text(row->expression));
        // UPDATE takes the bare FROM list without the FROM keyword, and only WHERE rows; GROUP BY,
        // HAVING and ORDER BY rows are not written.
        return "UPDATE " + selectPredicate() + fromList() + kNewLine + "SET " +
               joined(assignments) + clause(kWhere, "WHERE ");
    }

    std::string deleteText() const {
        // With no columns and no output-all bit, this writes 'DELETE *'.
        std::string columns = selectList(anyColumn);
        if (columns.empty()) columns = "*";
        return "DELETE " + selectPredicate() + columns + fromClause() + tailClauses();
    }

    static bool isPivot(const StoredQueryRow& row) { return row.flag == kCrosstabPivot; }
    static bool isRowHeading(const StoredQueryRow& row) { return row.flag == kCrosstabRowHeading; }
    static bool notPivot(const StoredQueryRow& row) { return row.flag != kCrosstabPivot; }
    // Any flag other than 1 or 2 marks a value, an absent flag included.
    static bool isValue(const StoredQueryRow& row) { return !isPivot(row) && !isRowHeading(row); }

    std::string crosstabText() const {
        std::vector<std::string> values, pivots;
        for (const auto* row : all(kColumn)) {
            if (isValue(*row)) values.push_back(columnText(*row));
            if (isPivot(*row)) pivots.push_back(text(row->expression));
        }
        // TRANSFORM takes the values, SELECT the row headings, and PIVOT the pivot expressions. A
        // crosstab with no value or no pivot throws.
        if (values.empty() || pivots.empty()) broken("a crosstab lacks its value or its pivot");
        return "TRANSFORM " + joined(values) + kNewLine + "SELECT " + selectPredicate() +
               selectList(isRowHeading) + fromClause() + tailClauses(notPivot) + kNewLine +
               "PIVOT " + joined(pivots);
    }

    // A union keeps each part's text as written, the first one often with the semicolon that
    // ended it; the parts are joined again by the last UNION, which the options row says was
    // ALL or not.
    std::string unionText() const {
        std::string out;
        // The same keyword goes between every pair of parts, chosen by the distinct bit.
        const char* keyword = (options_ & kDistinct) ? "UNION " : "UNION ALL ";
        for (const auto* row : all(kTable)) {
            if (!row->expression) broken("a union part has no text");
            if (!out.empty()) out += kNewLine + std::string(keyword);
            // Each part is written as stored minus its terminator. The union's own ORDER BY rows
            // follow the last part.
            out += withoutTerminator(*row->expression);
        }
        if (out.empty()) broken("a union has no parts");
        return out + clause(kOrderBy, "ORDER BY ");
    }

    std::vector<StoredQueryRow> rows_;
    // A copy of the type row, left empty when the fallback type was used; build and target read
    // its name1 and expression.
    StoredQueryRow typeRow_;
    // A copy of the options row, kept for its TOP count.
    StoredQueryRow optionsRow_;
    QueryType type_ = QueryType::Select;
    int options_ = 0;
};

}  // namespace

// Used for a query without a type row: bits 4 to 7 of the object's flags index this table, and
// codes of 9 or above give no type. Example: flags 0x30 give code 3, Update.
std::optional<QueryType> queryTypeFromObjectFlags(int32_t flags) {
    static constexpr QueryType kByFlags[] = {
        QueryType::Select,         QueryType::Crosstab,    QueryType::Delete,
        QueryType::Update,         QueryType::Append,      QueryType::MakeTable,
        QueryType::DataDefinition, QueryType::PassThrough, QueryType::Union,
    };
    const auto code = static_cast<size_t>((flags & 0xf0) >> 4);
    if (code >= std::size(kByFlags)) return std::nullopt;
    return kByFlags[code];
}

RebuiltQuery rebuildSavedQuery(std::vector<StoredQueryRow> rows,
                               std::optional<QueryType> typeWithoutTypeRow) {
    // The rows are moved into the builder, which sorts them there.
    return QueryBuilder(std::move(rows), typeWithoutTypeRow).build();
}

}  // namespace tavrix::engine::jet
