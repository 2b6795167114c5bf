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

// The faults a SQL function finds in its arguments, numbered as the expression service numbers
// them.
namespace err {
inline constexpr int kInvalidProcedureCall = 5;  // an argument the function does not take
inline constexpr int kDivisionByZero = 11;
inline constexpr int kInvalidUseOfNull = 94;  // Null where the function needs a value
}  // namespace err

// The faults found while running, in the object API, the storage and the import.
namespace err {
inline constexpr int kStorageFailed = 3000;        // the storage engine failed
inline constexpr int kInvalidArgument = 3001;      // an argument the operation does not take
inline constexpr int kObjectNotFound = 3011;       // no such table or object
inline constexpr int kObjectExists = 3012;         // an object of the name already exists
inline constexpr int kNoCurrentRecord = 3021;      // no current record
inline constexpr int kDuplicateKey = 3022;         // a duplicate value in a unique index or key
inline constexpr int kFileNotFound = 3024;         // a file that is not there
inline constexpr int kReadOnly = 3027;             // a read-only database or table
inline constexpr int kPasswordProtected = 3031;    // a file that needs a password
inline constexpr int kNoTransaction = 3034;        // CommitTrans or Rollback without BeginTrans
inline constexpr int kOutOfResources = 3035;       // out of memory, disk space or processes
inline constexpr int kInvalidPath = 3044;          // a path that is not valid
inline constexpr int kFileLocked = 3045;           // a file another writer holds
inline constexpr int kDamagedDatabase = 3049;      // not a database, or a damaged one
inline constexpr int kCannotOpenFile = 3051;       // a file that cannot be opened, read or written
inline constexpr int kStopped = 3059;              // stopped by the user
inline constexpr int kTooFewParameters = 3061;     // a parameter without a value
inline constexpr int kCannotExecuteSelect = 3065;  // a record-returning query executed
inline constexpr int kServerCallFailed = 3146;     // a server statement failed
inline constexpr int kServerConnectFailed =
    3151;  // a server that cannot be reached, or a Connect that does not parse
inline constexpr int kNullNotAllowed = 3162;    // Null in a required field
inline constexpr int kFieldTooSmall = 3163;     // a value too long for its field
inline constexpr int kRecordDeleted = 3167;     // a record that is gone
inline constexpr int kNoSuchSource = 3170;      // a Connect of no kind the engine reaches
inline constexpr int kDatabaseExists = 3204;    // a database that already exists
inline constexpr int kLocked = 3218;            // a lock another user holds
inline constexpr int kInvalidOperation = 3219;  // an operation the object does not allow
inline constexpr int kNotInTransaction = 3246;  // an operation a pending transaction does not allow
inline constexpr int kInvalidFieldType = 3259;  // a field type the destination has no equal for
inline constexpr int kNoFieldsDefined = 3264;   // a TableDef appended without what it needs
inline constexpr int kItemNotFound = 3265;      // no such item in the collection
inline constexpr int kCannotSetProperty = 3268;    // a property that cannot be set any more
inline constexpr int kUnrecognizedFormat = 3343;   // a database of another format
inline constexpr int kNumericOverflow = 3349;      // a number out of the type's range
inline constexpr int kSubqueryReturnsMany = 3354;  // a subquery giving more than one record
inline constexpr int kAlreadyInCollection = 3367;  // an object already in the collection
inline constexpr int kObjectClosed = 3420;         // an object that was closed
inline constexpr int kConversionFailed = 3421;     // a value that does not convert to the type
}  // namespace err

}  // namespace tavrix::engine
