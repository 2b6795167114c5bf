#pragma once
// The temporary QueryDef "TAVRIX_temp": the stored QueryDef through which RUN tries the SQL
// window's text. It is replaced on every run and stays in the user database afterwards.

namespace tavrix::shared {
struct AppState;
}
namespace tavrix::engine {
class QueryDef;
}

namespace tavrix::run {

// The temporary QueryDef of the database the run holds open (CurrentDb); the engine's error
// when there is none, and error 3420 when no database is held open.
engine::QueryDef& CurrentTempQueryDef(shared::AppState& state);

}  // namespace tavrix::run
