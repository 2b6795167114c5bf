// Emitting expressions with Jet's semantics.
#include <cstdio>

#include "engine/collation/SortWeights.h"
#include "engine/collation/TextCollation.h"
#include "engine/contract/Quote.h"
#include "engine/emit/Emitter.h"
#include "engine/functions/Functions.h"
#include "engine/parse/TypeNames.h"
#include "engine/value/NumberText.h"
#include "engine/value/TextCompare.h"

namespace tavrix::engine::sql {

namespace {

std::string typeCode(JetType type) { return std::to_string(static_cast<int>(type)); }

// A REAL literal SQLite reads back exactly; always with a point or exponent so it stays REAL.
std::string realLiteral(double v) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.17g", v);
    std::string s = buffer;
    if (s.find_first_of(".eE") == std::string::npos) s += ".0";
    return s;
}

}  // namespace

const char* sqlComparison(Op op) {
    switch (op) {
        case Op::Eq:
            return " = ";
        case Op::Ne:
            return " <> ";
        case Op::Lt:
            return " < ";
        case Op::Le:
            return " <= ";
        case Op::Gt:
            return " > ";
        default:
            return " >= ";
    }
}

namespace {

// The operator jet_arith is told to apply.
const char* arithmeticSymbol(Op op) {
    switch (op) {
        case Op::Add:
            return "+";
        case Op::Sub:
            return "-";
        case Op::Mul:
            return "*";
        case Op::Div:
            return "/";
        case Op::IntDiv:
            return "\\";
        case Op::Pow:
            return "^";
        default:
            return "Mod";
    }
}

bool isConstant(const Expr& e) {
    if (e.subquery) return false;
    switch (e.kind) {
        case ExprKind::Column:
        case ExprKind::Parameter:
        case ExprKind::AliasRef:
        case ExprKind::Call:
            return false;
        default:
            break;
    }
    for (const ExprPtr& arg : e.args)
        if (!isConstant(*arg)) return false;
    return true;
}
bool isLogic(Op op) { return op >= Op::And; }

// The literal prefix of a Like pattern that every match starts with (folded to lower
// case), when it is plain ASCII; empty otherwise.
std::string likePrefix(const std::string& pattern) {
    std::string prefix;
    for (char c : pattern) {
        if (c == '*' || c == '?' || c == '#' || c == '[') break;
        if (static_cast<unsigned char>(c) >= 0x7f) return {};
        prefix += foldCase(c);
    }
    if (prefix.size() == pattern.size()) return {};  // no wildcard: the Like is an equality
    return prefix;
}

}  // namespace

std::string sourceAlias(int index, size_t depth) {
    // Appended piece by piece: GCC 12 warns wrongly (-Wrestrict) on a char or literal plus a
    // std::string temporary.
    std::string alias = "s";
    alias += std::to_string(index);
    if (depth > 0) {
        alias += '_';
        alias += std::to_string(depth);
    }
    return quoteIdentifier(alias);
}

std::string Emitter::alias(int index) const { return sourceAlias(index, outer_.size()); }

std::string sqliteIndexName(std::string_view table, std::string_view index) {
    // '!' never appears in a Jet name, so these names cannot meet a user's object.
    return std::string(table) + "!" + std::string(index);
}

Emitter::Emitter(const std::vector<ParameterInfo>& parameters)
    : parameterCount_(parameters.size()) {
    for (size_t i = 0; i < parameters.size(); ++i) {
        std::string key;
        for (char c : parameters[i].name) key += foldCase(c);
        parameterIndex_.emplace(std::move(key), static_cast<int>(i) + 1);
    }
}

std::string Emitter::column(const Expr& e) const {
    size_t depth = outer_.size() - static_cast<size_t>(e.outerLevel);
    const SelectCore* owner = e.outerLevel > 0 ? outer_[depth] : core_;
    std::string name = quoteIdentifier(owner->sources[e.source].sqlNames[e.column]);
    if (!qualifyColumns_) return name;
    return sourceAlias(e.source, depth) + "." + name;
}

std::string Emitter::parameter(const Expr& e) const {
    std::string key;
    for (char c : e.text) key += foldCase(c);
    std::string placeholder = "?";
    return placeholder += std::to_string(parameterIndex_.at(key));
}

std::string Emitter::value(const Expr& e) {
    switch (e.kind) {
        case ExprKind::Number:
            return e.isInteger ? std::to_string(e.integer) : realLiteral(e.number);
        case ExprKind::Text:
            return quoteTextLiteral(e.text);
        case ExprKind::Date:
            return realLiteral(e.number);
        case ExprKind::True:
            return "-1";
        case ExprKind::False:
            return "0";
        case ExprKind::Null:
            return "NULL";
        case ExprKind::Column:
            return column(e);
        case ExprKind::Parameter:
            return parameter(e);
        case ExprKind::AliasRef:
            return "(" + value(*e.aliased) + ")";
        case ExprKind::Unary:
            if (e.op == Op::Neg) return unary(e);
            break;
        case ExprKind::Binary:
            if (!isComparison(e.op) && !isLogic(e.op)) return arithmetic(e);
            break;
        case ExprKind::Call:
            return e.aggregate ? aggregate(e) : call(e);
        case ExprKind::Subquery:
            return scalarSubquery(e);
        default:
            break;
    }
    // A truth value as Jet gives it: -1, 0 or Null.
    return "(- " + condition(e) + ")";
}

std::string Emitter::condition(const Expr& e) {
    switch (e.kind) {
        case ExprKind::AliasRef:
            return condition(*e.aliased);
        case ExprKind::Unary:
            if (e.op == Op::Not) return "(NOT " + condition(*e.args[0]) + ")";
            break;
        case ExprKind::Binary: {
            if (isComparison(e.op)) return comparison(e);
            if (!isLogic(e.op)) break;
            std::string a = condition(*e.args[0]);
            std::string b = condition(*e.args[1]);
            // A left-deep chain of And (or of Or) is written flat, as arithmetic chains are.
            const Expr& left = *e.args[0];
            if ((e.op == Op::And || e.op == Op::Or) && left.kind == ExprKind::Binary &&
                left.op == e.op)
                a = a.substr(1, a.size() - 2);
            switch (e.op) {
                case Op::And:
                    return "(" + a + " AND " + b + ")";
                case Op::Or:
                    return "(" + a + " OR " + b + ")";
                case Op::Imp:
                    return "((NOT " + a + ") OR " + b + ")";
                default: {
                    const char* op = e.op == Op::Xor ? " <> " : " = ";
                    return "((" + a + " <> 0)" + op + "(" + b + " <> 0))";
                }
            }
        }
        case ExprKind::Like:
            return like(e);
        case ExprKind::IsNull:
            return "(" + value(*e.args[0]) + (e.negated ? " IS NOT NULL)" : " IS NULL)");
        case ExprKind::Between:
            return between(e);
        case ExprKind::In:
            return e.subquery ? inSubquery(e) : in(e);
        case ExprKind::Exists:
            return "(EXISTS " + subquerySelect(e) + ")";
        case ExprKind::Quantified:
            return quantified(e);
        default:
            break;
    }
    return value(e);
}

// The space matters: "--" would begin a comment in SQLite.
std::string Emitter::unary(const Expr& e) { return "(- " + numeric(*e.args[0]) + ")"; }

// An operand of arithmetic other than Currency's own: text read as a number.
std::string Emitter::numeric(const Expr& e) {
    if (isTextType(e.type)) return "jet_number(" + value(e) + ", " + typeCode(e.type) + ")";
    return value(e);
}

// A numeric operand scaled to ten-thousandths; a literal with four decimals or fewer exactly.
std::string Emitter::inCurrencyUnits(const Expr& e) {
    if (e.type == JetType::Currency) return value(e);
    if (e.kind == ExprKind::Number && e.text.find_first_of("eE") == std::string::npos) {
        size_t point = e.text.find('.');
        if (point == std::string::npos || e.text.size() - point - 1 <= 4)
            if (std::optional<long long> units = parseCurrencyText(e.text))
                return std::to_string(*units);
    }
    std::string scaled = "(";
    scaled += numeric(e);
    return scaled += " * 10000)";
}

namespace {
// Arithmetic with a text operand, written as one jet_arith call rather than an operator.
bool readsTextAsNumber(const Expr& e) {
    return e.type != JetType::Text && (isTextType(e.args[0]->type) || isTextType(e.args[1]->type));
}
}  // namespace

std::string Emitter::arithmetic(const Expr& e) {
    const Expr& a = *e.args[0];
    const Expr& b = *e.args[1];
    auto asDouble = [this](const Expr& x) {
        if (x.type != JetType::Currency) return numeric(x);
        std::string units = "(";
        units += value(x);
        return units += " / 10000.0)";
    };
    if (e.op == Op::Concat) return concatenation(e);
    // A text read as a number may not read as one, which matters only when the other side
    // is not Null: one call sees both sides.
    if (readsTextAsNumber(e))
        return "jet_arith(" + quoteTextLiteral(arithmeticSymbol(e.op)) + ", " + value(a) + ", " +
               typeCode(a.type) + ", " + value(b) + ", " + typeCode(b.type) + ")";
    switch (e.op) {
        case Op::Div:
            // Division by zero is an error in Jet, not SQLite's Null: only a divisor known
            // to be nonzero divides in SQLite's own operator.
            if (b.kind == ExprKind::Number && b.number != 0)
                return "(CAST(" + asDouble(a) + " AS REAL) / " + asDouble(b) + ")";
            return "jet_div(" + asDouble(a) + ", " + asDouble(b) + ")";
        case Op::Pow:
            return "jet_pow(" + asDouble(a) + ", " + asDouble(b) + ")";
        case Op::IntDiv:
            return "jet_intdiv(" + asDouble(a) + ", " + asDouble(b) + ")";
        case Op::Mod:
            // Whole numbers by a nonzero whole literal need none of Jet's rounding or its
            // error for division by zero: SQLite's own remainder gives the same (the sign
            // of the dividend, Null from Null).
            if (isIntegerType(a.type) && b.kind == ExprKind::Number && b.isInteger &&
                b.integer != 0)
                return "(" + value(a) + " % " + std::to_string(b.integer) + ")";
            return "jet_mod(" + asDouble(a) + ", " + asDouble(b) + ")";
        default:
            break;
    }
    const char* op = e.op == Op::Add ? " + " : e.op == Op::Sub ? " - " : " * ";
    bool currencyProduct =
        e.op == Op::Mul && a.type == JetType::Currency && b.type == JetType::Currency;
    if (currencyProduct) return "jet_cur_mul(" + value(a) + ", " + value(b) + ")";
    std::string left, right;
    if (e.type == JetType::Text) {
        left = value(a);
        right = value(b);
        op = " || ";
    } else if (e.type == JetType::Currency) {
        left = e.op == Op::Mul ? numeric(a) : inCurrencyUnits(a);
        right = e.op == Op::Mul ? numeric(b) : inCurrencyUnits(b);
    } else {
        left = asDouble(a);
        right = asDouble(b);
    }
    // A left-deep chain of one operator family is written without nested parentheses
    // (its left operand is then "(x op y)" as written above), so long chains stay within
    // the depth SQLite's parser takes.
    bool sameFamily = e.op == Op::Mul ? a.op == Op::Mul : (a.op == Op::Add || a.op == Op::Sub);
    bool leftIsChain = a.kind == ExprKind::Binary && sameFamily && a.type == e.type &&
                       !readsTextAsNumber(a) &&
                       !(a.op == Op::Mul && a.args[0]->type == JetType::Currency &&
                         a.args[1]->type == JetType::Currency);
    if (leftIsChain) left = left.substr(1, left.size() - 2);
    return "(" + left + op + right + ")";
}

// a & b & c ... as one call: Null only when every operand is Null.
std::string Emitter::concatenation(const Expr& e) {
    std::vector<const Expr*> operands;
    const Expr* x = &e;
    for (; x->kind == ExprKind::Binary && x->op == Op::Concat; x = x->args[0].get())
        operands.push_back(x->args[1].get());
    operands.push_back(x);
    // SQLite takes at most 127 arguments to a function; longer chains nest.
    constexpr size_t kMaxArguments = 100;
    std::string sql;
    size_t inCall = 0;
    for (size_t i = operands.size(); i-- > 0;) {
        if (inCall == 0 || inCall == kMaxArguments) {
            sql = inCall == 0 ? "jet_concat(" : "jet_concat(" + sql + "), ";
            inCall = 1;
        } else {
            sql += ", ";
        }
        sql += textOf(*operands[i]);
        ++inCall;
    }
    return sql += ")";
}

// An operand of & or Like as text, written the way the results show it.
std::string Emitter::textOf(const Expr& e) {
    if (isTextType(e.type) || e.type == JetType::Empty) return value(e);
    if (e.type == JetType::Byte || e.type == JetType::Integer || e.type == JetType::Long)
        return "CAST(" + value(e) + " AS TEXT)";
    return "jet_text(" + value(e) + ", " + typeCode(e.type) + ")";
}

// The two sides of a comparison in one domain: an undeclared (text) parameter takes the
// type of what it is compared with, Currency compares in ten-thousandths, text compares
// with the JETTEXT collation.
Emitter::Operands Emitter::comparable(const Expr& a, const Expr& b) {
    auto convertedParameter = [this](const Expr& p, JetType to) {
        return "jet_convert(" + value(p) + ", " + typeCode(p.type) + ", " + typeCode(to) + ")";
    };
    JetType ta = a.type, tb = b.type;
    Operands o;
    bool aTextParam = a.kind == ExprKind::Parameter && isTextType(ta);
    bool bTextParam = b.kind == ExprKind::Parameter && isTextType(tb);
    if (aTextParam && !isTextType(tb) && tb != JetType::Empty) {
        o.left = convertedParameter(a, tb);
        o.right = value(b);
        return o;
    }
    if (bTextParam && !isTextType(ta) && ta != JetType::Empty) {
        o.left = value(a);
        o.right = convertedParameter(b, ta);
        return o;
    }
    if (isTextType(ta) && isTextType(tb)) {
        o.left = value(a);
        o.right = value(b);
        o.text = true;
        return o;
    }
    if (ta == JetType::Empty || tb == JetType::Empty) {
        o.left = value(a);
        o.right = value(b);
        return o;
    }
    if (ta == JetType::Currency || tb == JetType::Currency) {
        o.left = inCurrencyUnits(a);
        o.right = inCurrencyUnits(b);
        return o;
    }
    o.left = numeric(a);
    o.right = numeric(b);
    return o;
}

std::string Emitter::comparison(const Expr& e) {
    const Expr& a = *e.args[0];
    const Expr& b = *e.args[1];
    // Jet's quirk, kept: "x <> Null" written literally means "x Is Not Null".
    if (e.op == Op::Ne && b.kind == ExprKind::Null) return "(" + value(a) + " IS NOT NULL)";
    Operands o = comparable(a, b);
    std::string collate = o.text ? " COLLATE JETTEXT" : "";
    return "(" + o.left + collate + sqlComparison(e.op) + o.right + ")";
}

std::string Emitter::like(const Expr& e) {
    const Expr& subject = *e.args[0];
    const Expr& pattern = *e.args[1];
    std::string s = textOf(subject);
    std::string match = "jet_like(" + s + ", " + textOf(pattern) + ")";
    // A literal prefix lets an index on the column narrow the rows first. The range follows
    // the match, which implies it: without an index, AND then skips the two collation
    // compares on every row the match already refused.
    if (subject.kind == ExprKind::Column && isTextType(subject.type) &&
        pattern.kind == ExprKind::Text) {
        std::string low = likePrefix(pattern.text);
        if (!low.empty()) {
            // The prefix followed by a character that sorts after all others: a greater last
            // character would not do, the ignored hyphen and accented letters sort between.
            std::string high = low + kSortsLastUtf8;
            match = "(" + match + " AND " + s + " COLLATE JETTEXT >= " + quoteTextLiteral(low) +
                    " AND " + s + " COLLATE JETTEXT < " + quoteTextLiteral(high) + ")";
        }
    }
    return e.negated ? "(NOT " + match + ")" : match;
}

std::string Emitter::between(const Expr& e) {
    const Expr* low = e.args[1].get();
    const Expr* high = e.args[2].get();
    auto literal = [](const Expr* x) {
        return x->kind == ExprKind::Number || x->kind == ExprKind::Date;
    };
    bool bothLiteral = literal(low) && literal(high);
    if (bothLiteral && low->number > high->number) std::swap(low, high);
    if (low->kind == ExprKind::Text && high->kind == ExprKind::Text &&
        compareJetText(low->text, high->text) > 0) {
        std::swap(low, high);
        bothLiteral = true;
    }
    Operands lo = comparable(*e.args[0], *low);
    Operands hi = comparable(*e.args[0], *high);
    std::string collate = lo.text ? " COLLATE JETTEXT" : "";
    std::string range;
    if (bothLiteral) {
        range = lo.right + " AND " + hi.right;
    } else {
        // Jet swaps bounds given the wrong way round.
        range = "min(" + lo.right + collate + ", " + hi.right + ") AND max(" + lo.right + collate +
                ", " + hi.right + ")";
    }
    std::string test = "(" + lo.left + collate + " BETWEEN " + range + ")";
    return e.negated ? "(NOT " + test + ")" : test;
}

std::string Emitter::in(const Expr& e) {
    std::vector<Operands> pairs;
    bool sameLeft = true;
    for (size_t i = 1; i < e.args.size(); ++i) {
        pairs.push_back(comparable(*e.args[0], *e.args[i]));
        sameLeft = sameLeft && pairs.back().left == pairs.front().left &&
                   pairs.back().text == pairs.front().text;
    }
    std::string test;
    if (sameLeft) {
        test = "(" + pairs[0].left + (pairs[0].text ? " COLLATE JETTEXT" : "") + " IN (";
        for (size_t i = 0; i < pairs.size(); ++i) test += (i ? ", " : "") + pairs[i].right;
        test += "))";
    } else {
        test = "(";
        for (size_t i = 0; i < pairs.size(); ++i)
            test += (i ? " OR " : "") +
                    ("(" + pairs[i].left + (pairs[i].text ? " COLLATE JETTEXT = " : " = ") +
                     pairs[i].right + ")");
        test += ")";
    }
    return e.negated ? "(NOT " + test + ")" : test;
}

std::string Emitter::aggregate(const Expr& e) {
    const Expr& arg = *e.args[0];
    // A crosstab cell's aggregates see only the rows of its pivot value.
    std::string within = aggregateFilter_.empty() ? "" : " FILTER (WHERE " + aggregateFilter_ + ")";
    if (arg.kind == ExprKind::Star) return "count(*)" + within;
    std::string name;
    for (char c : e.text) name += foldCase(c);
    if (name == "count") return "count(" + value(arg) + ")" + within;
    if (name == "min" || name == "max")
        return name + "(" + value(arg) + (isTextType(arg.type) ? " COLLATE JETTEXT)" : ")") +
               within;
    if (name == "avg" && arg.type == JetType::Currency)
        return "jet_cur_avg(sum(" + value(arg) + ")" + within + ", count(" + value(arg) + ")" +
               within + ")";
    if (name == "first" || name == "last") return "jet_" + name + "(" + value(arg) + ")" + within;
    if (name != "sum" && name != "avg") {  // StDev, StDevP, Var, VarP: over the numbers
        std::string operand =
            arg.type == JetType::Currency ? "(" + value(arg) + " / 10000.0)" : numeric(arg);
        return "jet_" + name + "(" + operand + ")" + within;
    }
    return name + "(" + numeric(arg) + ")" + within;
}

// A built-in function: IIf as a CASE, which evaluates only the branch it takes; every other
// as its SQL function with each argument's Jet type beside it.
std::string Emitter::call(const Expr& e) {
    if (equalsIgnoreCase(e.text, "IIf"))
        return "(CASE WHEN " + condition(*e.args[0]) + " THEN " + value(*e.args[1]) +
               (e.args.size() > 2 ? " ELSE " + value(*e.args[2]) : "") + " END)";
    std::string sql = sqliteFunctionName(*findFunction(e.text)) + "(";
    for (size_t i = 0; i < e.args.size(); ++i)
        sql += (i ? ", " : "") + value(*e.args[i]) + ", " + typeCode(e.args[i]->type);
    return sql += ")";
}

// A GROUP BY or ORDER BY term. SQLite reads an integer constant there ("2", "- -2") as a
// column number, so constants are cast; they sort and group the same either way.
std::string Emitter::sortKey(const Expr& e) {
    std::string v = value(e);
    if (isConstant(e)) return "CAST(" + v + " AS REAL)";
    if (isTextType(e.type)) return v + " COLLATE JETTEXT";
    return v;
}

bool isWorkedOut(const Expr& e) {
    switch (e.kind) {
        case ExprKind::Column:
        case ExprKind::Parameter:
        case ExprKind::Number:
        case ExprKind::Text:
        case ExprKind::Date:
        case ExprKind::True:
        case ExprKind::False:
        case ExprKind::Null:
            return false;
        case ExprKind::AliasRef:
            return isWorkedOut(*e.aliased);
        default:
            return true;
    }
}

std::string storeAs(std::string v, JetType from, int32_t fromSize, const ColumnDef& target,
                    bool worked) {
    JetType to = target.type;
    auto widens = [](JetType f, JetType t) {
        switch (f) {
            case JetType::Boolean:
            case JetType::Byte:
            case JetType::Integer:
                return t == JetType::Integer || t == JetType::Long || t == JetType::Single ||
                       t == JetType::Double;
            case JetType::Long:
                return t == JetType::Double;
            case JetType::Single:
                return t == JetType::Double;
            case JetType::Date:
                return t == JetType::Double;
            case JetType::Double:
                return t == JetType::Date;
            default:
                return false;
        }
    };
    bool converts = from != to && from != JetType::Empty && !widens(from, to) &&
                    !(isTextType(from) && isTextType(to));
    // A whole number may hold more than its type says only when it was worked out.
    bool mayOutgrow = worked && from == to && isIntegerType(to) && to != JetType::Boolean;
    // A value of no fixed type (IIf choosing a number or a text) is read by what it holds.
    // Currency is left out: a Currency among the choices is held in ten-thousandths.
    bool variant =
        worked && from == JetType::Empty && to != JetType::Currency && isNumberOrDateType(to);
    if (converts || mayOutgrow || variant)
        v = "jet_convert(" + v + ", " + typeCode(from) + ", " + typeCode(to) + ")";
    if (to == JetType::Text && !(from == JetType::Text && fromSize > 0 && fromSize <= target.size))
        v = "jet_fit_text(" + v + ", " + std::to_string(target.size) + ")";
    if (to == JetType::Boolean) v = "coalesce(" + v + ", 0)";  // a Boolean field is never Null
    return v;
}

}  // namespace tavrix::engine::sql
