#include "compose/SqlTemplates.h"

#include <utility>

namespace tavrix::compose {

namespace {

const QString kLineBreak = QStringLiteral("\r\n");
// Between the two spaces of the PARAMETERS line.
constexpr int kParametersCaret = 11;

// Builds a template piece by piece. The PARAMETERS line, when asked for, comes first and takes
// the caret; otherwise the caret goes where the kind's own rule puts it.
class TemplateText {
  public:
    explicit TemplateText(bool parameters) : parameters_(parameters) {
        if (parameters_) line(QStringLiteral("PARAMETERS  ;"));
    }
    TemplateText& add(const QString& piece) {
        text_ += piece;
        return *this;
    }
    TemplateText& line(const QString& piece) { return add(piece).add(kLineBreak); }
    // The caret of the kind's own rule: behind what is written so far.
    TemplateText& caretHere() {
        ownCaret_ = static_cast<int>(text_.size());
        return *this;
    }
    SqlTemplate done() const { return {text_, parameters_ ? kParametersCaret : ownCaret_}; }

  private:
    bool parameters_;
    QString text_;
    int ownCaret_ = 0;
};

}  // namespace

SqlTemplate SelectTemplate(const SelectClauses& clauses) {
    TemplateText sql(clauses.parameters);
    sql.add(QStringLiteral("SELECT "));
    if (clauses.distinct) sql.add(QStringLiteral("DISTINCT "));
    sql.caretHere().line(QString()).add(QStringLiteral("FROM "));
    // Each join's table goes behind its keyword, its condition behind the "ON " that follows.
    const std::pair<bool, const char*> joins[] = {{clauses.innerJoin, " INNER JOIN "},
                                                  {clauses.leftJoin, " LEFT JOIN "},
                                                  {clauses.rightJoin, " RIGHT JOIN "}};
    for (const auto& [ticked, keyword] : joins) {
        if (ticked) sql.line(QString::fromLatin1(keyword)).add(QStringLiteral("ON "));
    }
    sql.line(QString());
    if (clauses.where) sql.line(QStringLiteral("WHERE "));
    if (clauses.orderBy) sql.line(QStringLiteral("ORDER BY "));
    if (clauses.groupBy) sql.line(QStringLiteral("GROUP BY "));
    if (clauses.groupBy && clauses.having) sql.line(QStringLiteral("HAVING "));
    return sql.done();
}

SqlTemplate UpdateTemplate(bool parameters, bool where) {
    TemplateText sql(parameters);
    sql.add(QStringLiteral("UPDATE ")).caretHere().line(QString());
    sql.line(QStringLiteral("SET "));
    if (where) sql.line(QStringLiteral("WHERE "));
    return sql.done();
}

SqlTemplate DeleteTemplate(bool parameters, bool where) {
    TemplateText sql(parameters);
    sql.line(QStringLiteral("DELETE "));
    sql.add(QStringLiteral("FROM ")).caretHere().line(QString());
    if (where) sql.line(QStringLiteral("WHERE "));
    return sql.done();
}

SqlTemplate InsertTemplate(bool parameters, bool selectFrom, bool values) {
    TemplateText sql(parameters);
    sql.add(QStringLiteral("INSERT INTO ")).caretHere().line(QStringLiteral(" ( )"));
    if (selectFrom) sql.line(QStringLiteral("SELECT ")).line(QStringLiteral("FROM "));
    if (values) sql.line(QStringLiteral("VALUES ( )"));
    return sql.done();
}

}  // namespace tavrix::compose
