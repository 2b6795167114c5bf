#pragma once
// The syntax tree of one Jet SQL statement. The parser builds it with source positions;
// the binder then fills in the members marked "bound": what each name refers to and the
// Jet type of every expression; the emitter reads the bound tree.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/base/JetType.h"
#include "engine/contract/CompiledQuery.h"
#include "engine/value/Value.h"

namespace tavrix::engine::sql {

enum class ExprKind {
    Number,  // text: as written; integer or number below
    Text,    // text: the value
    Date,    // number: days since 1899-12-30
    True,
    False,
    Null,
    Name,        // parts: the name's parts without brackets; text: the name as written
    Star,        // the * of Count(*)
    Unary,       // op Neg or Not; args[0]
    Binary,      // op; args[0], args[1]
    Like,        // args[0] Like args[1]; negated for Not Like
    IsNull,      // args[0] Is Null; negated for Is Not Null
    Between,     // args[0] Between args[1] And args[2]; negated for Not Between
    In,          // args[0] In (args[1..]), or In (subquery); negated for Not In
    Call,        // text: the function name as written; args
    Subquery,    // (SELECT ...) used as a value: subquery
    Exists,      // Exists (subquery)
    Quantified,  // args[0] op Any|All (subquery); text: "ANY" or "ALL" (Some is Any)
    // Made by the binder from a Name:
    Column,     // source, column
    Parameter,  // text: the parameter's name
    AliasRef,   // aliased: the select-list expression the name stands for
};

enum class Op {
    Neg,
    Not,  // unary
    Pow,
    Mul,
    Div,
    IntDiv,
    Mod,
    Add,
    Sub,
    Concat,  // arithmetic and &
    Eq,
    Ne,
    Lt,
    Le,
    Gt,
    Ge,  // comparisons
    And,
    Or,
    Xor,
    Eqv,
    Imp,  // logic
};

inline bool isComparison(Op op) { return op >= Op::Eq && op <= Op::Ge; }

struct Expr;
using ExprPtr = std::unique_ptr<Expr>;
struct Statement;

struct Expr {
    ExprKind kind = ExprKind::Null;
    Op op = Op::Add;
    int pos = 0;
    int end = 0;
    int height = 1;  // of the subtree: guards the recursion of later passes
    bool negated = false;
    std::string text;
    std::vector<std::string> parts;
    std::string separators;  // Name: the . or ! before each part after the first
    std::vector<ExprPtr> args;
    std::unique_ptr<Statement> subquery;  // Subquery, Exists, Quantified, In (subquery)
    bool isInteger = false;               // Number: fits in 64 bits without a fraction
    int64_t integer = 0;
    double number = 0;

    // bound
    JetType type = JetType::Empty;
    int32_t size = 0;  // Column: the field's size
    int source = -1;
    int column = -1;
    int outerLevel = 0;  // Column: 0 for this query's sources, 1 for the enclosing query's...
    bool refersOutside = false;    // a subquery: uses a field of a query around it
    bool oneRecordAtMost = false;  // a subquery used as a value: its WHERE pins a unique key
    const Expr* aliased = nullptr;
    bool aggregate = false;  // Call: an aggregate function
};

struct NameRef {
    std::string name;
    int pos = 0;
};

struct SelectItem {
    enum class Kind { Expression, AllColumns, SourceColumns } kind = Kind::Expression;
    ExprPtr expr;
    std::optional<NameRef> alias;
    std::string qualifier;  // SourceColumns: the t of t.*
    int pos = 0;
    // bound: the output column
    bool fromStar = false;  // a column * or t.* stands for
    JetType type = JetType::Empty;
    std::string outputName;
    std::string sqlName;  // the name it has in the emitted SQL (unique, case-insensitively)
    int32_t size = 0;
};

enum class JoinKind { Inner, Left, Right };

struct TableRef {
    // A join of two references, or a named table or saved query.
    bool isJoin = false;
    JoinKind join = JoinKind::Inner;
    std::unique_ptr<TableRef> left, right;
    ExprPtr on;
    NameRef name;
    std::unique_ptr<Statement> derived;  // or a subquery: FROM (SELECT ...) [AS] alias
    std::optional<NameRef> alias;
    // IN 'path' or IN '' [;DATABASE=path]: the table is in that database, as this Connect.
    std::optional<std::string> externalConnect;
    int pos = 0;
    int source = -1;  // bound: index into the select's sources
};

// A table or saved query in a FROM clause, as the binder resolved it.
struct BoundSource {
    std::string jetName;     // the alias, or the stored name: what qualifies its columns
    std::string storedName;  // the table or query name as stored
    std::string sqlTable;    // a table: how the emitted SQL names its rows (tableReference)
    std::vector<ColumnDef> columns;
    std::vector<std::string> sqlNames;  // each column's name in the emitted SQL
    std::unique_ptr<Statement> query;   // a saved query, compiled as a subquery
    std::string server, serverSource;   // a server table's, as TableShape has them
};

enum class Quantifier { All, Distinct, DistinctRow };

struct SelectCore {
    int pos = 0;
    Quantifier quantifier = Quantifier::All;
    bool hasTop = false;
    double top = 0;
    bool topPercent = false;
    int topPos = 0;
    std::vector<SelectItem> items;
    std::optional<NameRef> into;
    std::optional<std::string> intoConnect;  // INTO t IN 'path': made in that database
    std::vector<std::unique_ptr<TableRef>> from;
    ExprPtr where;
    std::vector<ExprPtr> groupBy;
    ExprPtr having;
    // bound
    std::vector<BoundSource> sources;
    bool aggregate = false;
    bool keepsRowid = false;  // a one-table query updated through: it also gives its rowid
    std::optional<TableShape> intoExternal;  // INTO t IN 'path': where the new table goes
};

struct OrderItem {
    ExprPtr expr;
    bool descending = false;
    int unionColumn = -1;  // bound, in a union: the output column it sorts by
};

struct SelectStatement {
    std::vector<SelectCore> parts;  // more than one: a union
    std::vector<bool> unionAll;     // between part i and i+1
    std::vector<OrderItem> orderBy;
    // TRANSFORM agg SELECT ... PIVOT expr [IN (...)]
    ExprPtr transform;
    ExprPtr pivot;
    std::vector<ExprPtr> pivotIn;
};

struct InsertStatement {
    NameRef table;
    std::optional<std::string> externalConnect;  // INSERT INTO t IN 'path': as TableRef's
    std::vector<NameRef> columns;
    std::vector<ExprPtr> values;              // VALUES (...)
    std::unique_ptr<SelectStatement> select;  // or a SELECT
    // bound
    std::optional<TableShape> shape;
    std::vector<int> targetColumns;  // index into shape->columns for each value / output
    // The fields left out that have a default value: index into shape->columns, the value.
    std::vector<std::pair<int, ExprPtr>> defaults;
};

struct Assignment {
    std::vector<std::string> target;  // [t.]column
    int pos = 0;
    ExprPtr value;
    int column = -1;  // bound: index into the target source's columns
    ColumnDef field;  // bound: the table field it writes
};

struct UpdateStatement {
    std::unique_ptr<TableRef> source;
    std::vector<Assignment> assignments;
    ExprPtr where;
    SelectCore scope;      // bound: the sources the names resolve against
    int target = -1;       // bound: the source being updated
    std::string table;     // bound: the table whose records change (under a saved query too)
    std::string sqlTable;  // bound: that table as the emitted SQL names it
};

struct DeleteStatement {
    int pos = 0;
    bool distinctRow = false;
    std::optional<NameRef> target;  // the t of DELETE t.*
    std::vector<std::unique_ptr<TableRef>> from;
    ExprPtr where;
    SelectCore scope;  // bound
    int targetSource = -1;
    std::string table;     // bound: the table records are deleted from (a query's own table)
    std::string sqlTable;  // bound: that table as the emitted SQL names it
};

// ON UPDATE CASCADE / ON DELETE CASCADE of a relationship: a changed or deleted parent
// record takes its related records with it instead of being refused (3200).
struct Cascades {
    bool updates = false;
    bool deletes = false;
};

struct ColumnSpec {
    NameRef name;
    ColumnDef def;
    // The constraints written on the column; the binder moves them to the table's list.
    bool primaryKey = false;
    bool unique = false;
    std::optional<NameRef> constraintName;
    std::optional<NameRef> references;        // REFERENCES t
    std::optional<NameRef> referencesColumn;  // (c)
    ExprPtr defaultValue;                     // bound from def.defaultValue, when it has one
    Cascades cascades;
};

struct TableConstraint {
    enum class Kind { PrimaryKey, Unique, ForeignKey } kind = Kind::PrimaryKey;
    NameRef name;
    std::vector<NameRef> columns;
    std::optional<NameRef> references;
    std::vector<NameRef> referencedColumns;
    Cascades cascades;  // a FOREIGN KEY's
};

struct CreateTableStatement {
    NameRef table;
    std::vector<ColumnSpec> columns;
    std::vector<TableConstraint> constraints;
};

struct CreateIndexStatement {
    bool unique = false;
    NameRef index;
    NameRef table;
    std::vector<std::pair<NameRef, bool>> columns;  // name, descending
    bool primary = false;
    bool disallowNull = false;
    bool ignoreNull = false;
    std::optional<TableShape> shape;  // bound
};

// ALTER TABLE t ADD [COLUMN] c ... | DROP [COLUMN] c | ADD CONSTRAINT ... | DROP CONSTRAINT n
struct AlterTableStatement {
    enum class Action {
        AddColumn,
        DropColumn,
        AddConstraint,
        DropConstraint
    } action = Action::AddColumn;
    NameRef table;
    std::optional<ColumnSpec> column;           // AddColumn
    std::optional<TableConstraint> constraint;  // AddConstraint
    NameRef name;                               // DropColumn, DropConstraint
    std::optional<TableShape> shape;            // bound: the table as it is before the change
    std::optional<StoredTable> stored;          // bound for DropConstraint: how it is kept
};

struct DropStatement {
    bool isIndex = false;
    NameRef name;
    NameRef table;                      // DROP INDEX i ON t
    std::string storedName;             // bound
    std::optional<StoredTable> stored;  // bound for DROP INDEX: how the table is kept
};

struct ParameterDecl {
    std::string name;
    JetType type = JetType::Text;
    int pos = 0;
};

struct Statement {
    QueryType type = QueryType::Select;
    std::vector<ParameterDecl> declared;
    std::variant<SelectStatement, InsertStatement, UpdateStatement, DeleteStatement,
                 CreateTableStatement, CreateIndexStatement, AlterTableStatement, DropStatement>
        body;
};

}  // namespace tavrix::engine::sql
