// What the parse and the binder report about a statement: its type, its parameters in
// Jet's order, its output columns.
#include <gtest/gtest.h>

#include "SqlTestDatabase.h"

namespace tavrix::engine::sql::testing {
namespace {

// parseSummary takes only the text, so the tables named here need not exist. The cases cover
// lowercase keywords with a trailing semicolon, DISTINCTROW with TOP PERCENT, both INSERT forms, a
// multi-table DELETE, and PARAMETERS ahead of TRANSFORM.
TEST(ParseSummaryTest, ClassifiesEveryStatementKind) {
    struct Case {
        const char* sql;
        QueryType type;
    };
    const Case cases[] = {
        {"SELECT * FROM t", QueryType::Select},
        {"select distinctrow top 5 percent a from t;", QueryType::Select},
        {"SELECT a FROM t UNION ALL SELECT b FROM u", QueryType::Union},
        {"SELECT a INTO [New Table] FROM t", QueryType::MakeTable},
        {"INSERT INTO t (a) VALUES (1)", QueryType::Append},
        {"INSERT INTO t SELECT * FROM u", QueryType::Append},
        {"UPDATE t SET a = 1", QueryType::Update},
        {"DELETE FROM t", QueryType::Delete},
        {"DELETE t.* FROM t INNER JOIN u ON t.a = u.a", QueryType::Delete},
        {"CREATE TABLE t (a COUNTER, b TEXT(10) NOT NULL)", QueryType::DataDefinition},
        {"CREATE UNIQUE INDEX i ON t (a DESC) WITH DISALLOW NULL", QueryType::DataDefinition},
        {"DROP TABLE t", QueryType::DataDefinition},
        {"DROP INDEX i ON t", QueryType::DataDefinition},
        {"PARAMETERS p Long; TRANSFORM Sum(x) SELECT a FROM t WHERE b = p GROUP BY a PIVOT c "
         "IN ('x', 'y')",
         QueryType::Crosstab},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(parseSummary(c.sql).type, c.type);
    }
}

// The expected list maps each declared type name to a JetType in declaration order, e.g. Short to
// Integer, Bit to Boolean, Value to Text. The brackets around Beginning Date are dropped from its
// name.
TEST(ParseSummaryTest, ReportsDeclaredParametersWithTheirTypes) {
    ParsedSummary s = parseSummary(
        "PARAMETERS [Beginning Date] DateTime, Flag Bit, n Short, x IEEESingle, y IEEEDouble, "
        "v Value, t Text (20), c Currency; SELECT 1");
    std::vector<std::pair<std::string, JetType>> expected = {{"Beginning Date", JetType::Date},
                                                             {"Flag", JetType::Boolean},
                                                             {"n", JetType::Integer},
                                                             {"x", JetType::Single},
                                                             {"y", JetType::Double},
                                                             {"v", JetType::Text},
                                                             {"t", JetType::Text},
                                                             {"c", JetType::Currency}};
    // ASSERT ends the test on a size mismatch, so the loop below never indexes past either list.
    ASSERT_EQ(s.declaredParameters.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(s.declaredParameters[i].name, expected[i].first);
        EXPECT_EQ(s.declaredParameters[i].type, expected[i].second);
    }
}

// Collects just the names, in the order compile reported them.
std::vector<std::string> parameterNames(const CompiledQuery& q) {
    std::vector<std::string> names;
    for (const ParameterInfo& p : q.parameters) names.push_back(p.name);
    return names;
}

// Late is declared, so it comes first though used last. Undeclared names follow by first
// appearance: select list, then ON, then WHERE. Inner Limit, used only inside Inner, comes last.
TEST(ParametersTest, DeclaredThenUndeclaredByFirstAppearanceThenInherited) {
    SqlTestDatabase db;
    db.addSampleTables();
    db.catalogue.saveQuery("Inner",
                           "PARAMETERS [Inner Limit] Long; SELECT Name, CustomerID FROM "
                           "Customers WHERE CustomerID < [Inner Limit] And City = [Town]");
    CompiledQuery q = compile(
        "PARAMETERS [Late] Currency; SELECT Name, [Second] FROM [Inner] INNER JOIN Orders ON "
        "[Inner].CustomerID = Orders.CustomerID + [Third] WHERE Qty = [first] Or Qty = [FIRST] "
        "Or Amount > [Late] Or [Forms]![Orders]![Qty] = 1 Or [Town] = 'x'",
        db.catalogue);
    // [first] and [FIRST] are one parameter keeping the first spelling. [Town] appears in both
    // queries yet is listed once, at the outer query's position.
    EXPECT_EQ(parameterNames(q),
              (std::vector<std::string>{"Late", "Second", "Third", "first",
                                        "[Forms]![Orders]![Qty]", "Town", "Inner Limit"}));
    EXPECT_EQ(q.parameters[0].type, JetType::Currency);
    // Second is undeclared and so Text; Inner Limit keeps the Long declared inside Inner.
    EXPECT_EQ(q.parameters[1].type, JetType::Text);
    EXPECT_EQ(q.parameters[6].type, JetType::Long);
}

// Each multi-part reference is named with every part bracketed and its ! or . separators kept. A
// declaration and a use that differ only in brackets are therefore the same parameter.
TEST(ParametersTest, AReferenceOfSeveralPartsIsNamedWithEveryPartInBrackets) {
    SqlTestDatabase db;
    db.addSampleTables();
    CompiledQuery q = compile(
        "PARAMETERS Forms![Sales Dialog]!BeginningDate DateTime, Forms!Main.Sub.Form!Ctl Long; "
        "SELECT Name FROM Customers WHERE CustomerID > [Forms]![Sales Dialog]![BeginningDate] "
        "Or CustomerID = [Forms]![Main].[Sub].Form![Ctl] Or CustomerID = Forms!Other!X "
        "Or CustomerID = [Forms]![Other]![X] Or Name = [Whole!Name]",
        db.catalogue);
    // Forms!Other!X and [Forms]![Other]![X] collapse into one undeclared Text entry, and the bare
    // Form part gains brackets. [Whole!Name] is one bracketed part, so it keeps its ! and loses
    // the brackets.
    EXPECT_EQ(parameterNames(q), (std::vector<std::string>{"[Forms]![Sales Dialog]![BeginningDate]",
                                                           "[Forms]![Main].[Sub].[Form]![Ctl]",
                                                           "[Forms]![Other]![X]", "Whole!Name"}));
    EXPECT_EQ(q.parameters[0].type, JetType::Date);
    EXPECT_EQ(q.parameters[1].type, JetType::Long);
    EXPECT_EQ(q.parameters[2].type, JetType::Text);
}

// Qty, [Qty] and the alias Twice bind to the query's own columns and so are not parameters; only
// names that bind to nothing remain.
TEST(ParametersTest, ANameThatBindsToAColumnIsNotAParameter) {
    SqlTestDatabase db;
    db.addSampleTables();
    CompiledQuery q = compile(
        "SELECT Qty * 2 AS Twice FROM Orders AS o WHERE o.Qty > [o.Missing] And Twice > Nothing "
        "ORDER BY [Qty]",
        db.catalogue);
    // [o.Missing] is a single bracketed name, kept whole as o.Missing even though o is the table's
    // alias.
    EXPECT_EQ(parameterNames(q), (std::vector<std::string>{"o.Missing", "Nothing"}));
    // Orders has no Nope column and this query defines no alias o, so both two-part names become
    // parameters with each part bracketed.
    q = compile("SELECT Qty FROM Orders WHERE Orders.Nope = 1 Or o.Qty = 2", db.catalogue);
    EXPECT_EQ(parameterNames(q), (std::vector<std::string>{"[Orders].[Nope]", "[o].[Qty]"}));
}

// Qualified columns keep their qualifier and aliased ones take the alias. Every other expression
// is numbered from Expr1000 in select-list order. Total is aliased and takes no number, so Qty > 1
// is Expr1001.
TEST(OutputColumnsTest, NamesAndTypesFollowJet) {
    SqlTestDatabase db;
    db.addSampleTables();
    CompiledQuery q = compile(
        "SELECT o.CustomerID, c.CustomerID, Name, Amount * 2, Sum(Qty) AS Total, Qty > 1, "
        "Amount / 2, Name & 'x', Null, Count(*), Avg(Amount), Joined + 1 "
        "FROM Orders AS o INNER JOIN Customers AS c ON o.CustomerID = c.CustomerID "
        "GROUP BY o.CustomerID, c.CustomerID, Name, Amount, Qty, Joined",
        db.catalogue);
    // A Currency value stays Currency when doubled or averaged; Sum of a Short and Count give
    // Long. A comparison gives Integer, division Double, and a bare Null is typed Text.
    std::vector<std::pair<std::string, JetType>> expected = {
        {"o.CustomerID", JetType::Long}, {"c.CustomerID", JetType::Long},
        {"Name", JetType::Text},         {"Expr1000", JetType::Currency},
        {"Total", JetType::Long},        {"Expr1001", JetType::Integer},
        {"Expr1002", JetType::Double},   {"Expr1003", JetType::Text},
        {"Expr1004", JetType::Text},     {"Expr1005", JetType::Long},
        {"Expr1006", JetType::Currency}, {"Expr1007", JetType::Date}};
    ASSERT_EQ(q.columns.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(q.columns[i].name, expected[i].first);
        EXPECT_EQ(q.columns[i].type, expected[i].second) << expected[i].first;
    }
    // The whole grouped join compiles to a single SQLite statement.
    ASSERT_EQ(q.statements.size(), 1u);
}

// The crosstab is bound far enough to collect its declared parameter, but compile emits no
// statements, so run would execute nothing and return no rows.
TEST(OutputColumnsTest, CrosstabIsBoundButNotYetEmitted) {
    SqlTestDatabase db;
    db.addSampleTables();
    CompiledQuery q = compile(
        "PARAMETERS Least Short; TRANSFORM Sum(Qty) SELECT CustomerID FROM Orders WHERE Qty > "
        "Least GROUP BY CustomerID PIVOT Note",
        db.catalogue);
    EXPECT_EQ(q.type, QueryType::Crosstab);
    EXPECT_EQ(parameterNames(q), std::vector<std::string>{"Least"});
    EXPECT_TRUE(q.statements.empty());
}

}  // namespace
}  // namespace tavrix::engine::sql::testing
