/*
 * Takes the compiled statements and parameters from query.Emitted() and prints each statement with
 * its trailing semicolons, newlines and spaces removed and exactly one semicolon added. If there
 * are parameters, each is then listed as an SQL comment.
 */
#include "EmitCommand.h"

namespace tavrix::tools {

void printEmittedSql(engine::QueryDef& query, std::ostream& out) {
    engine::EmittedSql emitted = query.Emitted();
    if (emitted.pivotValuesOnly)
        out << "-- The crosstab's columns come from its data: this statement finds them, and the\n"
               "-- statement giving its rows is compiled for the values it returns.\n";
    // Each statement is a copy, so trimming leaves emitted unchanged. "SELECT 1; \n" is printed as
    // "SELECT 1;".
    for (std::string statement : emitted.statements) {
        while (!statement.empty() &&
               (statement.back() == ';' || statement.back() == '\n' || statement.back() == ' '))
            statement.pop_back();
        out << statement << ";\n";
    }
    // SQLite comments, so the whole output can be run as it is.
    if (emitted.parameters.empty()) return;
    out << "-- Parameters, bound in the storage form of their type (a date as days since\n"
           "-- 12/30/1899, Currency in ten-thousandths, True as -1):\n";
    // Placeholders count from 1: the parameter at index 0 binds to ?1.
    for (size_t i = 0; i < emitted.parameters.size(); ++i)
        out << "--   ?" << i + 1 << "  " << emitted.parameters[i].name << " ("
            << engine::jetTypeName(emitted.parameters[i].type) << ")\n";
}

}  // namespace tavrix::tools
