/*
 * Ties SIGINT to one database while an InterruptOnCtrlC lives: the handler sets a file-wide flag
 * and interrupts the watched database, and the engine's progress handler and checkpoint() act on a
 * press that found nothing running.
 */
#include "Interrupt.h"

#include <atomic>
#include <csignal>

namespace tavrix::tools {

namespace {

volatile std::sig_atomic_t ctrlCPressed = 0;
// Lock-free, so the handler may read it.
std::atomic<engine::Database*> watchedDatabase{nullptr};
struct sigaction previousAction {};

void onSigint(int) {
    ctrlCPressed = 1;
    if (engine::Database* db = watchedDatabase.load()) db->Interrupt();
}

}  // namespace

InterruptOnCtrlC::InterruptOnCtrlC(engine::Database& db) : db_(db) {
    // Cleared so that a press from an earlier watch does not stop this one.
    ctrlCPressed = 0;
    watchedDatabase = &db;
    db.SetProgressHandler([&db] {
        if (ctrlCPressed) db.Interrupt();
    });
    struct sigaction action {};
    action.sa_handler = onSigint;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, &previousAction);
}

InterruptOnCtrlC::~InterruptOnCtrlC() {
    sigaction(SIGINT, &previousAction, nullptr);
    watchedDatabase = nullptr;
    db_.SetProgressHandler({});
}

void InterruptOnCtrlC::checkpoint() const {
    if (ctrlCPressed) throw engine::stoppedError(engine::kSourceDatabase);
}

}  // namespace tavrix::tools
