// CREATE TABLE, CREATE INDEX, ALTER TABLE, DROP TABLE and DROP INDEX.
#include "engine/parse/Parser.h"
#include "engine/parse/SqlError.h"
#include "engine/parse/TypeNames.h"

namespace tavrix::engine::sql {

// CREATE is consumed here. Anything but TABLE must be [UNIQUE] INDEX; any other word fails with
// the CREATE TABLE syntax number, also when it comes after UNIQUE.
Statement Parser::createStatement() {
    take();
    Statement s;
    if (peek().isWord("TABLE")) {
        s.body = createTable();
        return s;
    }
    bool unique = takeWord("UNIQUE");
    if (!peek().isWord("INDEX")) fail(err::kCreateTableSyntax, peek());
    s.body = createIndex(unique);
    return s;
}

// Reads at least one name, and one more after each comma; every name is read with the given error
// number.
std::vector<NameRef> Parser::nameList(int number) {
    std::vector<NameRef> names;
    do {
        names.push_back(name(number));
    } while (takeSymbol(","));
    return names;
}

CreateTableStatement Parser::createTable() {
    take();
    CreateTableStatement s;
    s.table = name(err::kCreateTableSyntax);
    expectSymbol("(", err::kCreateTableSyntax);
    // An item is a table constraint when it starts with one of these four keywords, else a column,
    // so columns and constraints may be mixed in any order.
    do {
        if (peek().isWord("CONSTRAINT") || peek().isWord("PRIMARY") || peek().isWord("UNIQUE") ||
            peek().isWord("FOREIGN"))
            s.constraints.push_back(tableConstraint());
        else
            s.columns.push_back(columnSpec());
    } while (takeSymbol(","));
    expectSymbol(")", err::kCreateTableSyntax);
    // A list of constraints only parses but is rejected here, at the token after the closing
    // parenthesis.
    if (s.columns.empty()) fail(err::kCreateTableSyntax, peek());
    return s;
}

// name type [(size)] [NOT NULL] [DEFAULT value]
//   [[CONSTRAINT name] PRIMARY KEY | UNIQUE | REFERENCES t [(c)] [ON UPDATE ...] [ON DELETE ...]]
ColumnSpec Parser::columnSpec() {
    ColumnSpec c;
    c.name = name(err::kFieldDefinitionSyntax);
    const Token& typeToken = peek();
    std::optional<TypeName> type;
    // Only an unbracketed word can name a type. An unknown word (nullopt from columnTypeByName) or
    // any other kind of token fails at the type token, before it is taken.
    if (typeToken.kind == TokenKind::Word) type = columnTypeByName(typeToken.text);
    if (!type) fail(err::kFieldDefinitionSyntax, typeToken);
    take();
    c.def.name = c.name.name;
    c.def.type = type->type;
    // Size and attributes start from the type's defaults, and an autoincrementing type is made not
    // updatable; a size in parentheses replaces the default size.
    c.def.size = fieldSize(type->type, 0);
    c.def.attributes =
        fieldAttributes(type->type, type->autoIncrement, /*updatable=*/!type->autoIncrement);
    if (peek().isSymbol("(")) {
        // Only Text and Binary take a size.
        bool sized = type->type == JetType::Text || type->type == JetType::Binary;
        if (!sized) fail(err::kFieldDefinitionSyntax, peek());
        take();
        const Token& size = peek();
        if (size.kind != TokenKind::Number) fail(err::kFieldDefinitionSyntax, size);
        take();
        // The digit check catches what strtol passes over: for 10.5 strtol gives 10, but the point
        // fails the check. Values outside 1 to 255, such as 0 or 300, fail too, at the size token.
        long value = std::strtol(size.text.c_str(), nullptr, 10);
        if (size.text.find_first_not_of("0123456789") != std::string::npos || value < 1 ||
            value > 255)
            raise(err::kFieldDefinitionSyntax,
                  "The size of field '" + c.name.name + "' must be a whole number from 1 to 255.",
                  size.pos);
        c.def.size = static_cast<int32_t>(value);
        expectSymbol(")", err::kFieldDefinitionSyntax);
    }
    // Options come in any order and may repeat, until a token that starts none of them, such as
    // the comma or closing parenthesis, which is left for the caller. A second DEFAULT replaces
    // the first.
    for (;;) {
        if (takeWord("NOT")) {
            expectWord("NULL", err::kFieldDefinitionSyntax);
            c.def.required = true;
        } else if (takeWord("CONSTRAINT")) {
            c.constraintName = name(err::kConstraintSyntax);
            // The name is kept, and the constraint keyword after it is read on the next turn of
            // the loop.
            if (!peek().isWord("PRIMARY") && !peek().isWord("UNIQUE") &&
                !peek().isWord("REFERENCES") && !peek().isWord("NOT"))
                fail(err::kConstraintSyntax, peek());
        } else if (takeWord("PRIMARY")) {
            expectWord("KEY", err::kConstraintSyntax);
            c.primaryKey = true;
        } else if (takeWord("UNIQUE")) {
            c.unique = true;
        } else if (takeWord("DEFAULT")) {
            c.def.defaultValue = defaultValueText();
        } else if (takeWord("REFERENCES")) {
            c.references = name(err::kConstraintSyntax);
            if (takeSymbol("(")) {
                c.referencesColumn = name(err::kConstraintSyntax);
                expectSymbol(")", err::kConstraintSyntax);
            }
            c.cascades = referenceActions();
        } else {
            return c;
        }
    }
}

// DEFAULT value: the catalogue keeps the text as written; the binder checks what it says.
std::string Parser::defaultValueText() {
    // The value is parsed only to find where it ends; the text from its first token to the last
    // token taken is returned and the tree is dropped. valueExpression stops below concatenation,
    // so in DEFAULT 0 NOT NULL the value ends at 0.
    int start = peek().pos;
    valueExpression();
    int end = tokens_[at_ - 1].end;
    return std::string(sql_.substr(static_cast<size_t>(start), static_cast<size_t>(end - start)));
}

// For default text read back from the catalogue: one value expression with nothing after it.
ExprPtr Parser::wholeDefaultValue() {
    ExprPtr value = valueExpression();
    if (peek().kind != TokenKind::End) fail(err::kFieldDefinitionSyntax, peek());
    return value;
}

ExprPtr parseDefaultValue(std::string_view text) {
    // A leading = after any spaces is dropped, so "= 5" and "5" parse alike; a text of spaces only
    // is passed on as it is.
    size_t start = text.find_first_not_of(' ');
    if (start != std::string_view::npos && text[start] == '=') text.remove_prefix(start + 1);
    return Parser(text).wholeDefaultValue();
}

// [CONSTRAINT name] PRIMARY KEY (c, ...) | UNIQUE (c, ...) | FOREIGN KEY (c, ...) REFERENCES t [(c,
// ...)] [ON UPDATE ...] [ON DELETE ...]
TableConstraint Parser::tableConstraint() {
    TableConstraint t;
    if (takeWord("CONSTRAINT")) t.name = name(err::kConstraintSyntax);
    if (takeWord("PRIMARY")) {
        expectWord("KEY", err::kConstraintSyntax);
        t.kind = TableConstraint::Kind::PrimaryKey;
    } else if (takeWord("UNIQUE")) {
        t.kind = TableConstraint::Kind::Unique;
    } else if (takeWord("FOREIGN")) {
        expectWord("KEY", err::kConstraintSyntax);
        t.kind = TableConstraint::Kind::ForeignKey;
    } else {
        fail(err::kConstraintSyntax, peek());
    }
    // Every kind lists its columns in parentheses; only a foreign key goes on to REFERENCES.
    expectSymbol("(", err::kConstraintSyntax);
    t.columns = nameList(err::kConstraintSyntax);
    expectSymbol(")", err::kConstraintSyntax);
    if (t.kind == TableConstraint::Kind::ForeignKey) {
        expectWord("REFERENCES", err::kConstraintSyntax);
        t.references = name(err::kConstraintSyntax);
        if (takeSymbol("(")) {
            t.referencedColumns = nameList(err::kConstraintSyntax);
            expectSymbol(")", err::kConstraintSyntax);
        }
        t.cascades = referenceActions();
    }
    return t;
}

// [ON UPDATE CASCADE | NO ACTION] [ON DELETE CASCADE | NO ACTION], in either order, each once.
Cascades Parser::referenceActions() {
    Cascades cascades;
    bool updateGiven = false, deleteGiven = false;
    while (takeWord("ON")) {
        const Token& event = peek();
        bool onUpdate = event.isWord("UPDATE");
        bool& given = onUpdate ? updateGiven : deleteGiven;
        // The event must be UPDATE or DELETE and not given before: ON UPDATE CASCADE ON UPDATE NO
        // ACTION fails at the second UPDATE.
        if ((!onUpdate && !event.isWord("DELETE")) || given) fail(err::kConstraintSyntax, event);
        given = true;
        take();
        // CASCADE sets the flag true and NO ACTION sets it false; an event that is not given keeps
        // the default of Cascades.
        bool cascade = takeWord("CASCADE");
        if (!cascade) {
            expectWord("NO", err::kConstraintSyntax);
            expectWord("ACTION", err::kConstraintSyntax);
        }
        (onUpdate ? cascades.updates : cascades.deletes) = cascade;
    }
    return cascades;
}

// CREATE [UNIQUE] INDEX i ON t (c [ASC|DESC], ...) [WITH PRIMARY | DISALLOW NULL | IGNORE NULL]
CreateIndexStatement Parser::createIndex(bool unique) {
    take();
    CreateIndexStatement s;
    s.unique = unique;
    s.index = name(err::kCreateIndexSyntax);
    expectWord("ON", err::kCreateIndexSyntax);
    s.table = name(err::kCreateIndexSyntax);
    expectSymbol("(", err::kCreateIndexSyntax);
    do {
        NameRef column = name(err::kCreateIndexSyntax);
        // ASC is optional and is only looked for when DESC was not given.
        bool descending = takeWord("DESC");
        if (!descending) takeWord("ASC");
        s.columns.emplace_back(std::move(column), descending);
    } while (takeSymbol(","));
    expectSymbol(")", err::kCreateIndexSyntax);
    // After WITH, options are read while the next word starts one; repeating an option only sets
    // its flag again.
    if (takeWord("WITH")) {
        do {
            if (takeWord("PRIMARY")) {
                s.primary = true;
            } else if (takeWord("DISALLOW")) {
                expectWord("NULL", err::kCreateIndexSyntax);
                s.disallowNull = true;
            } else if (takeWord("IGNORE")) {
                expectWord("NULL", err::kCreateIndexSyntax);
                s.ignoreNull = true;
            } else {
                fail(err::kCreateIndexSyntax, peek());
            }
        } while (peek().isWord("PRIMARY") || peek().isWord("DISALLOW") || peek().isWord("IGNORE"));
    }
    return s;
}

DropStatement Parser::dropStatement() {
    take();
    DropStatement s;
    if (takeWord("TABLE")) {
        s.name = name(err::kDropSyntax);
    } else if (takeWord("INDEX")) {
        s.isIndex = true;
        s.name = name(err::kDropSyntax);
        // DROP INDEX needs the table: DROP INDEX i ON t.
        expectWord("ON", err::kDropSyntax);
        s.table = name(err::kDropSyntax);
    } else {
        fail(err::kDropSyntax, peek());
    }
    return s;
}

// ALTER TABLE t ADD [COLUMN] c type ... | ADD CONSTRAINT n ... | DROP [COLUMN] c |
// DROP CONSTRAINT n
AlterTableStatement Parser::alterStatement() {
    take();
    expectWord("TABLE", err::kAlterTableSyntax);
    AlterTableStatement s;
    s.table = name(err::kAlterTableSyntax);
    using Action = AlterTableStatement::Action;
    if (takeWord("ADD")) {
        // CONSTRAINT is only peeked here because tableConstraint takes it itself; COLUMN is
        // optional after both ADD and DROP.
        if (peek().isWord("CONSTRAINT")) {
            s.action = Action::AddConstraint;
            s.constraint = tableConstraint();
        } else {
            takeWord("COLUMN");
            s.action = Action::AddColumn;
            s.column = columnSpec();
        }
    } else if (takeWord("DROP")) {
        // DROP CONSTRAINT and DROP COLUMN both keep the name in s.name; the action tells them
        // apart.
        if (takeWord("CONSTRAINT")) {
            s.action = Action::DropConstraint;
            s.name = name(err::kAlterTableSyntax);
        } else {
            takeWord("COLUMN");
            s.action = Action::DropColumn;
            s.name = name(err::kAlterTableSyntax);
        }
    } else {
        fail(err::kAlterTableSyntax, peek());
    }
    return s;
}

}  // namespace tavrix::engine::sql
