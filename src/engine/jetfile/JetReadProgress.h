#pragma once
// The reader's signs of life. An import reads the file in a child process, which passes
// them on to the parent; the parent ends a reader that stops giving them, as one caught
// in a loop by a damaged file does. Without a listener they cost a function call.

namespace tavrix::engine::jet {

enum class ReadStep {
    Moved,     // the reader went on to another page or table
    Finished,  // the file is read; what follows works on what was read, not on the file
};

using ReadProgressListener = void (*)(ReadStep);

// One listener per process; nullptr stops listening.
void listenToReadProgress(ReadProgressListener listener);
void reportReadProgress(ReadStep step);

}  // namespace tavrix::engine::jet
