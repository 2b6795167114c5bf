/*
 * Keeps one process-wide listener in a file-local pointer and passes each reported step to it;
 * with none set, reporting does nothing.
 */
#include "engine/jetfile/JetReadProgress.h"

namespace tavrix::engine::jet {
namespace {

ReadProgressListener listener = nullptr;

}  // namespace

void listenToReadProgress(ReadProgressListener newListener) { listener = newListener; }

void reportReadProgress(ReadStep step) {
    if (listener) listener(step);
}

}  // namespace tavrix::engine::jet
