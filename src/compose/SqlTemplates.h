#pragma once
// The statement skeletons of the templates dialog: keywords only, every line ending in CR LF
// (trailing spaces included), with the offset where the caret goes so the user can type the
// first name at once. With the PARAMETERS line the caret goes into it, between its two spaces.

#include <QString>

namespace tavrix::compose {

struct SqlTemplate {
    QString text;
    // Characters from the start, a line break counting as two.
    int caret = 0;

    bool operator==(const SqlTemplate&) const = default;
};

struct SelectClauses {
    bool parameters = false;
    bool distinct = false;
    bool where = false;
    bool orderBy = false;
    bool groupBy = false;
    // Written only together with GROUP BY.
    bool having = false;
    bool innerJoin = false;
    bool leftJoin = false;
    bool rightJoin = false;
};

SqlTemplate SelectTemplate(const SelectClauses& clauses);
SqlTemplate UpdateTemplate(bool parameters, bool where);
SqlTemplate DeleteTemplate(bool parameters, bool where);
// SELECT FROM and VALUES may both be asked for; SELECT FROM is written first.
SqlTemplate InsertTemplate(bool parameters, bool selectFrom, bool values);

}  // namespace tavrix::compose
