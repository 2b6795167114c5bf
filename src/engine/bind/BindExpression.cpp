// Binding expressions: names to columns, aliases or parameters; Jet types by Jet's rules.
#include <optional>

#include "engine/bind/Binder.h"
#include "engine/bind/UniqueKeys.h"
#include "engine/functions/Functions.h"
#include "engine/parse/NumberLiteral.h"
#include "engine/parse/ParameterName.h"
#include "engine/parse/SqlError.h"
#include "engine/parse/TypeNames.h"
#include "engine/value/TextCompare.h"

namespace tavrix::engine::sql {

namespace {

// A value whose type Jet knows while compiling: a field or a literal.
bool hasDefiniteType(const Expr& e) {
    switch (e.kind) {
        case ExprKind::Column:
        case ExprKind::Number:
        case ExprKind::Text:
        case ExprKind::Date:
        case ExprKind::True:
        case ExprKind::False:
            return e.type != JetType::Empty;
        default:
            return false;
    }
}

bool isSmallInteger(JetType t) {
    return t == JetType::Boolean || t == JetType::Byte || t == JetType::Integer;
}

// + - * of two types, by Jet's promotion rules. Integers widen to Long, which SQLite's
// 64-bit arithmetic cannot overflow.
JetType arithmeticType(Op op, JetType a, JetType b) {
    if (a == JetType::Empty || b == JetType::Empty) {
        // Null: the value is Null, of the type the other side gives (text only for +).
        JetType known = a == JetType::Empty ? b : a;
        return op != Op::Add && isTextType(known) ? JetType::Double : known;
    }
    if (op == Op::Add && isTextType(a) && isTextType(b)) return JetType::Text;
    auto numeric = [](JetType t) {
        if (isTextType(t) || t == JetType::Binary || t == JetType::LongBinary)
            return JetType::Double;
        return t;
    };
    a = numeric(a);
    b = numeric(b);
    if (a == JetType::Date || b == JetType::Date) {
        if (op == Op::Mul || (op == Op::Sub && a == JetType::Date && b == JetType::Date))
            return JetType::Double;
        return JetType::Date;
    }
    if (a == JetType::Currency || b == JetType::Currency) {
        JetType other = a == JetType::Currency ? b : a;
        return other == JetType::Single || other == JetType::Double ? JetType::Double
                                                                    : JetType::Currency;
    }
    if (a == JetType::Double || b == JetType::Double) return JetType::Double;
    if (a == JetType::Single || b == JetType::Single) {
        JetType other = a == JetType::Single ? b : a;
        return other == JetType::Long ? JetType::Double : JetType::Single;
    }
    // Integers keep the narrower type; a result that overflows it is read back as the wider
    // type (Integer -> Long -> Double), as Jet promotes on overflow.
    return isSmallInteger(a) && isSmallInteger(b) ? JetType::Integer : JetType::Long;
}

JetType aggregateType(std::string_view name, JetType arg) {
    if (equalsIgnoreCase(name, "Count")) return JetType::Long;
    for (std::string_view same : {"Min", "Max", "First", "Last"})
        if (equalsIgnoreCase(name, same)) return arg;
    if (arg == JetType::Empty) return JetType::Empty;
    if (!equalsIgnoreCase(name, "Sum") && !equalsIgnoreCase(name, "Avg")) return JetType::Double;
    if (arg == JetType::Currency) return JetType::Currency;
    if (equalsIgnoreCase(name, "Sum") && isIntegerType(arg)) return JetType::Long;
    return JetType::Double;
}

// The type of a value that may come from any of several expressions (IIf, Switch, Choose):
// their type when they agree, the wider number when all are numbers, else a Variant.
JetType commonType(const std::vector<JetType>& types) {
    JetType common = JetType::Empty;
    for (JetType t : types) {
        if (t == JetType::Empty || t == common) continue;
        if (common == JetType::Empty) {
            common = t;
            continue;
        }
        bool numbers = !isTextType(t) && !isTextType(common) && t != JetType::Date &&
                       common != JetType::Date && t != JetType::Binary &&
                       t != JetType::LongBinary && common != JetType::Binary &&
                       common != JetType::LongBinary;
        if (!numbers) return JetType::Empty;
        common = arithmeticType(Op::Add, t, common);
    }
    return common;
}

JetType numericType(JetType t) {
    if (t == JetType::Boolean) return JetType::Integer;
    if (isTextType(t)) return JetType::Double;
    return t;
}

}  // namespace

void Binder::bindExpr(Expr& e, const Scope& scope) {
    switch (e.kind) {
        case ExprKind::Number:
            e.type = numberLiteralType(NumberLiteral{e.isInteger, e.integer, e.number});
            return;
        case ExprKind::Text:
            e.type = JetType::Text;
            return;
        case ExprKind::Date:
            e.type = JetType::Date;
            return;
        case ExprKind::True:
        case ExprKind::False:
            e.type = JetType::Integer;
            return;
        case ExprKind::Null:
            e.type = JetType::Empty;
            return;
        case ExprKind::Name:
            resolveName(e, scope);
            return;
        case ExprKind::Call:
            bindCall(e, scope);
            return;
        case ExprKind::Star:
        case ExprKind::Column:
        case ExprKind::Parameter:
        case ExprKind::AliasRef:
            return;
        default:
            break;
    }
    for (ExprPtr& arg : e.args) bindExpr(*arg, scope);
    if (e.subquery) {
        bindSubquery(e, scope);
        return;
    }
    switch (e.kind) {
        case ExprKind::Unary:
            if (e.op == Op::Not) {
                e.type = JetType::Integer;
            } else {
                JetType t = e.args[0]->type;
                e.type = t == JetType::Boolean ? JetType::Integer
                         : isTextType(t)       ? JetType::Double
                                               : t;
            }
            return;
        case ExprKind::Binary:
            if (isComparison(e.op)) {
                checkComparable(*e.args[0], *e.args[1], e.pos);
                e.type = JetType::Integer;
            } else {
                typeBinary(e);
            }
            return;
        case ExprKind::Between:
        case ExprKind::In:
            for (size_t i = 1; i < e.args.size(); ++i)
                checkComparable(*e.args[0], *e.args[i], e.pos);
            e.type = JetType::Integer;
            return;
        default:
            e.type = JetType::Integer;
            return;  // Like, Is Null
    }
}

void Binder::typeBinary(Expr& e) {
    JetType a = e.args[0]->type;
    JetType b = e.args[1]->type;
    switch (e.op) {
        case Op::Concat:
            e.type = JetType::Text;
            return;
        case Op::Div:
        case Op::Pow:
            e.type = JetType::Double;
            return;
        case Op::IntDiv:
        case Op::Mod:
            e.type = isSmallInteger(a) && isSmallInteger(b) ? JetType::Integer : JetType::Long;
            return;
        case Op::Add:
        case Op::Sub:
        case Op::Mul:
            e.type = arithmeticType(e.op, a, b);
            return;
        default:
            e.type = JetType::Integer;
            return;  // And, Or, Xor, Eqv, Imp
    }
}

void Binder::checkComparable(const Expr& a, const Expr& b, int pos) const {
    if (!hasDefiniteType(a) || !hasDefiniteType(b)) return;
    auto binary = [](JetType t) { return t == JetType::Binary || t == JetType::LongBinary; };
    if (binary(a.type) || binary(b.type)) return;
    if (isTextType(a.type) != isTextType(b.type))
        raise(err::kTypeMismatchInCriteria,
              "Data type mismatch in criteria expression: a text is compared with a number or a "
              "date.",
              pos);
}

// Binds a name to a column of this core's sources, unqualified or as source.column; false
// when none has it. A name two sources have is ambiguous (3079).
bool Binder::resolveColumn(Expr& e, const SelectCore& core, int outerLevel) const {
    std::vector<std::pair<int, int>> matches;
    // The fields named `field` of the sources named `table`, or of every source.
    auto collect = [&](std::optional<std::string_view> table, std::string_view field) {
        for (size_t s = 0; s < core.sources.size(); ++s) {
            if (table && !equalsIgnoreCase(core.sources[s].jetName, *table)) continue;
            int c = findColumn(core.sources[s].columns, field);
            if (c >= 0) matches.emplace_back(static_cast<int>(s), c);
        }
    };
    if (e.parts.size() == 1) collect(std::nullopt, e.parts[0]);
    if (e.parts.size() == 2) collect(e.parts[0], e.parts[1]);
    // Older design tools wrote [Table.Field] in one pair of brackets; a field really named
    // so was found above and wins.
    if (matches.empty() && e.parts.size() == 1) {
        std::string_view whole = e.parts[0];
        for (size_t dot = whole.find('.'); dot != std::string_view::npos && matches.empty();
             dot = whole.find('.', dot + 1))
            collect(whole.substr(0, dot), whole.substr(dot + 1));
    }
    if (matches.size() > 1)
        raise(err::kAmbiguousField,
              "The field '" + e.text +
                  "' could refer to more than one table in the FROM clause; qualify it "
                  "with its table's name.",
              e.pos);
    if (matches.empty()) return false;
    const ColumnDef& column = core.sources[matches[0].first].columns[matches[0].second];
    e.kind = ExprKind::Column;
    e.source = matches[0].first;
    e.column = matches[0].second;
    e.outerLevel = outerLevel;
    e.type = column.type;
    e.size = column.size;
    return true;
}

void Binder::resolveName(Expr& e, const Scope& scope) {
    if (SelectCore* core = scope.core) {
        if (resolveColumn(e, *core, 0)) return;
        if (e.parts.size() == 1) {
            for (size_t i = 0; i < scope.visibleItems && i < core->items.size(); ++i) {
                const SelectItem& item = core->items[i];
                if (item.alias && item.expr && equalsIgnoreCase(item.alias->name, e.parts[0])) {
                    if (!scope.aggregatesAllowed && containsAggregate(*item.expr))
                        raise(err::kAggregateInWhere,
                              "The alias '" + e.text + "' stands for an aggregate, which " +
                                  "cannot be used in " + scope.clause + ".",
                              e.pos);
                    e.kind = ExprKind::AliasRef;
                    e.aliased = item.expr.get();
                    e.type = item.expr->type;
                    e.size = item.expr->size;
                    return;
                }
            }
        }
    }
    // In a subquery, a field of the queries around it (a correlated reference).
    for (size_t level = 1; level <= outer_.size(); ++level) {
        const SelectCore* around = outer_[outer_.size() - level];
        if (around && resolveColumn(e, *around, static_cast<int>(level))) {
            // Every subquery between here and that query depends on its current record.
            for (size_t inner = 1; inner <= level; ++inner)
                subqueries_[subqueries_.size() - inner]->refersOutside = true;
            return;
        }
    }
    // A name that binds to nothing is a parameter.
    e.kind = ExprKind::Parameter;
    e.text = parameterName(e.parts, e.separators);
    useParameter(e.text, e.pos);
    e.type = parameterType(e.text);
}

// A subquery in an expression, bound in this query's text (its parameters are this query's)
// with this query's fields visible to it.
void Binder::bindSubquery(Expr& e, const Scope& scope) {
    SelectStatement& select = std::get<SelectStatement>(e.subquery->body);
    outer_.push_back(scope.core);
    subqueries_.push_back(&e);
    bindSelect(select);
    subqueries_.pop_back();
    outer_.pop_back();
    e.type = JetType::Integer;
    if (e.kind == ExprKind::Exists) return;
    const std::vector<SelectItem>& items = select.parts[0].items;
    if (items.size() != 1)
        raise(err::kSubqueryFields,
              "The subquery can return more than one field; a subquery used as a value must "
              "select exactly one (or be tested with Exists).",
              e.kind == ExprKind::Subquery ? e.pos : e.args[0]->end);
    if (e.kind == ExprKind::Subquery) {
        e.type = items[0].type;
        e.size = items[0].size;
        e.oneRecordAtMost = select.parts.size() == 1 && pinsAUniqueKey(select.parts[0], catalogue_);
        return;
    }
    checkComparable(*e.args[0], *items[0].expr, e.pos);
}

void Binder::bindCall(Expr& e, const Scope& scope) {
    if (!isAggregateFunction(e.text)) {
        bindScalarCall(e, scope);
        return;
    }
    if (e.args.size() != 1)
        raise(err::kExpressionSyntax, "The function '" + e.text + "' takes exactly one argument.",
              e.pos);
    if (!scope.aggregatesAllowed)
        raise(err::kAggregateInWhere,
              std::string("The aggregate function '") + e.text + "' cannot be used in " +
                  scope.clause + ".",
              e.pos);
    Expr& arg = *e.args[0];
    if (arg.kind == ExprKind::Star && !equalsIgnoreCase(e.text, "Count"))
        raise(err::kExpressionSyntax, "Only Count accepts * as its argument.", arg.pos);
    Scope inner = scope;
    inner.aggregatesAllowed = false;
    inner.clause = "the argument of another aggregate function";
    bindExpr(arg, inner);
    e.aggregate = true;
    e.type = aggregateType(e.text, arg.type);
    if (arg.kind == ExprKind::Column && e.type == arg.type) e.size = arg.size;
}

// A built-in function other than an aggregate: its arguments counted and bound, its
// result typed by the function's rule. IIf is the compiler's own (it becomes a CASE).
void Binder::bindScalarCall(Expr& e, const Scope& scope) {
    bool iif = equalsIgnoreCase(e.text, "IIf");
    const FunctionSpec* definition = iif ? nullptr : findFunction(e.text);
    if (!iif && !definition)
        raise(err::kUndefinedFunction, "Undefined function '" + e.text + "' in expression.", e.pos);
    int minimum = iif ? 2 : definition->minArguments;  // IIf(cond, x) is Null when not cond
    int maximum = iif ? 3 : definition->maxArguments;
    int count = static_cast<int>(e.args.size());
    if (count < minimum || count > maximum)
        raise(err::kExpressionSyntax,
              "Wrong number of arguments used with the function '" + e.text + "'.", e.pos);
    for (ExprPtr& arg : e.args) {
        if (arg->kind == ExprKind::Star)
            raise(err::kExpressionSyntax, "Only Count accepts * as its argument.", arg->pos);
        bindExpr(*arg, scope);
    }
    if (iif) {
        e.type =
            commonType({e.args[1]->type, e.args.size() > 2 ? e.args[2]->type : JetType::Empty});
        return;
    }
    switch (definition->rule) {
        case ResultRule::Fixed:
            e.type = definition->type;
            return;
        case ResultRule::NumericOfFirst:
            e.type = numericType(e.args[0]->type);
            return;
        case ResultRule::VariantOfFirst:
            e.type = e.args[0]->type;
            return;
        case ResultRule::CommonOfChoices: {
            std::vector<JetType> choices;
            bool isSwitch = equalsIgnoreCase(definition->name, "Switch");
            for (size_t i = 1; i < e.args.size(); i += isSwitch ? 2 : 1)
                choices.push_back(e.args[i]->type);
            e.type = commonType(choices);
            return;
        }
    }
}

}  // namespace tavrix::engine::sql
