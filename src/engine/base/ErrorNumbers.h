#pragma once
// Jet's numbers for every error the engine raises, by name. Code raises EngineError with
// these names, never with a bare number, so a reader finds each number's uses in one search.

namespace tavrix::engine {

// The faults the compiler finds.
namespace err {
inline constexpr int kInputTableNotFound = 3078;
inline constexpr int kExpressionSyntax = 3075;
inline constexpr int kTableExists = 3010;
inline constexpr int kQueryNeedsTable = 3067;
inline constexpr int kUnknownFieldName = 3070;
inline constexpr int kNotUpdatable = 3073;
inline constexpr int kCouldNotDelete = 3086;
inline constexpr int kStarInGroupedQuery = 3120;
inline constexpr int kPrimaryKeyExists = 3283;
inline constexpr int kAmbiguousField = 3079;
inline constexpr int kUndefinedFunction = 3085;
inline constexpr int kOrderByConflictsWithDistinct = 3093;
inline constexpr int kAggregateInWhere = 3096;
inline constexpr int kCircularReference = 3103;
inline constexpr int kNotInAggregate = 3122;
inline constexpr int kInvalidName = 3125;
inline constexpr int kInvalidBracketing = 3126;
inline constexpr int kInsertUnknownField = 3127;
inline constexpr int kDeleteNeedsTable = 3128;
inline constexpr int kInvalidStatement = 3129;
inline constexpr int kDeleteSyntax = 3130;
inline constexpr int kFromSyntax = 3131;
inline constexpr int kGroupBySyntax = 3132;
inline constexpr int kHavingSyntax = 3133;
inline constexpr int kInsertSyntax = 3134;
inline constexpr int kJoinSyntax = 3135;
inline constexpr int kOrderBySyntax = 3138;
inline constexpr int kParametersSyntax = 3139;
inline constexpr int kSelectSyntax = 3141;
inline constexpr int kCharactersAfterEnd = 3142;
inline constexpr int kTransformSyntax = 3143;
inline constexpr int kUpdateSyntax = 3144;
inline constexpr int kWhereSyntax = 3145;
inline constexpr int kFieldDefinedTwice = 3191;
inline constexpr int kRelatedRecordExists = 3200;
inline constexpr int kRelatedRecordRequired = 3201;
inline constexpr int kNullInIndex = 3058;
inline constexpr int kFieldInIndex = 3280;
inline constexpr int kIndexInRelationship = 3281;
inline constexpr int kIndexExists = 3375;
inline constexpr int kPartOfRelationship = 3303;
inline constexpr int kNoSuchConstraint = 3371;
inline constexpr int kFieldExists = 3380;
inline constexpr int kConstraintSyntax = 3289;
inline constexpr int kCreateTableSyntax = 3290;
inline constexpr int kCreateIndexSyntax = 3291;
inline constexpr int kFieldDefinitionSyntax = 3292;
inline constexpr int kAlterTableSyntax = 3293;
inline constexpr int kDropSyntax = 3295;
inline constexpr int kSubqueryFields = 3306;
inline constexpr int kUnionColumnCount = 3307;
inline constexpr int kValueCountMismatch = 3346;
inline constexpr int kQueryTooComplex = 3360;
inline constexpr int kNoSuchTable = 3376;
inline constexpr int kDdlOnAttachedTable = 3611;
inline constexpr int kNoSuchField = 3381;
inline constexpr int kTypeMismatchInCriteria = 3464;
}  // namespace err

}  // namespace tavrix::engine
