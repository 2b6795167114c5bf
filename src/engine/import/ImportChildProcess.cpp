/*
 * Runs an import's build function in a forked child process under limits on processor time, memory
 * and core files, and hands its report or error back to the caller. The child writes framed
 * messages to a result pipe: progress at most every 100 ms, then one report or error. Anything it
 * prints goes to a second pipe. ChildWatch in the parent polls both pipes, ends a child that goes
 * silent or runs past its clock deadline, and turns the final message, or the way the child died,
 * into the result. Both pipes are made before the fork, and each side closes the ends it does not
 * use.
 */
#include "engine/import/ImportChildProcess.h"

#include <fcntl.h>
#include <malloc.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>

#include "engine/base/ErrorNumbers.h"
#include "engine/import/ImportWire.h"
#include "engine/jetfile/JetReadProgress.h"
#include "engine/jetformat/JetDamage.h"
#include "engine/jetformat/JetImportSource.h"

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer reserves far more address space than it uses, so under it the child gets no
// address-space limit.
#define TAVRIX_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TAVRIX_ADDRESS_SANITIZER 1
#endif
#endif

namespace tavrix::engine::jet {
namespace {

using Clock = std::chrono::steady_clock;

// What the child sends through its result pipe: a kind byte, a length, the bytes.
enum class Message : char {
    // Moved and Finished carry no payload. Report carries an encoded ImportReport, and Error
    // carries an encoded EngineError.
    Moved = 'm',     // the reader moved on
    Finished = 'f',  // the file is read
    Report = 'r',
    Error = 'e',
};
constexpr auto kMovedInterval = std::chrono::milliseconds(100);

// 3035, Jet's "system resource exceeded": no pipe or process to be had.
EngineError cannotStart() {
    // errno is read here, so this must be built right after the failing pipe or fork call.
    return EngineError(
        err::kOutOfResources,
        "The import cannot start its reader: " + std::string(std::strerror(errno)) + ".",
        kSourceJetImport);
}

// Owns both ends of a pipe. A closed end is set to -1, so closing it again, or the destructor
// running after an explicit close, does nothing.
class Pipe {
  public:
    Pipe() {
        if (::pipe(ends_) != 0) throw cannotStart();
    }
    ~Pipe() {
        closeReading();
        closeWriting();
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;

    int reading() const { return ends_[0]; }
    int writing() const { return ends_[1]; }
    void closeReading() { closeEnd(ends_[0]); }
    void closeWriting() { closeEnd(ends_[1]); }

  private:
    static void closeEnd(int& fd) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
    int ends_[2] = {-1, -1};
};

// ---- the child ----

int resultChannel = -1;
// Time of the last Moved message, used to space them kMovedInterval apart.
Clock::time_point lastMoved;

// The first touch of each page of memory costs a page fault, and in a virtual machine a fault
// costs about ten times what making the page ready beforehand does; an import touches
// a few megabytes. So the heap grows in steps of a megabyte, and at each step of the
// reader the pages it has grown by since are made ready in one call.
constexpr int kHeapStep = 1 << 20;
// Page-aligned heap address up to which the pages have already been made ready.
uintptr_t heapReadyTo = 0;

// M_TOP_PAD makes each heap growth ask for a megabyte beyond what is needed. The start is rounded
// down to a page boundary because madvise needs an aligned address.
void growHeapInSteps() {
    ::mallopt(M_TOP_PAD, kHeapStep);
    const auto page = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
    heapReadyTo = reinterpret_cast<uintptr_t>(::sbrk(0)) & ~(page - 1);
}

void readyHeap() {
    const auto end = reinterpret_cast<uintptr_t>(::sbrk(0));
    // Nothing to do until the heap has grown. MADV_POPULATE_WRITE then faults in the whole new
    // range, writable, in one call.
    if (end <= heapReadyTo) return;
    ::madvise(reinterpret_cast<void*>(heapReadyTo), end - heapReadyTo, MADV_POPULATE_WRITE);
    heapReadyTo = end;
}

void writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        // An interrupted write is retried, and a short write carries on from where it stopped.
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) ::_exit(1);  // the parent is gone
        data += written;
        size -= static_cast<size_t>(written);
    }
}

void send(Message kind, const std::string& payload = {}) {
    std::string frame(1, static_cast<char>(kind));
    // A frame is one kind byte, then the payload size as eight bytes in this machine's byte order,
    // then the payload; Finished alone is 9 bytes. Parent and child run on the same machine, so
    // messagesMoved reads the size back with the same layout.
    const uint64_t size = payload.size();
    frame.append(reinterpret_cast<const char*>(&size), sizeof size);
    frame += payload;
    writeAll(resultChannel, frame.data(), frame.size());
}

void passOnProgress(ReadStep step) {
    // The heap is made ready at every step, before the throttle, so pages are populated even when
    // no message goes out.
    readyHeap();
    // Finished always goes out; Moved goes at most once per interval.
    if (step == ReadStep::Finished) return send(Message::Finished);
    const auto now = Clock::now();
    if (now - lastMoved < kMovedInterval) return;
    lastMoved = now;
    send(Message::Moved);
}

// Read with plain calls: a stream would set up its locale in every child.
uint64_t addressSpaceInUse() {
    char text[64] = {};
    const int file = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (file >= 0) {
        const ssize_t got = ::read(file, text, sizeof text - 1);
        ::close(file);
        if (got < 0) text[0] = '\0';
    }
    // The first field of statm is the total size in pages, and strtoull stops at the space after
    // it. If the file cannot be opened or read, the text is empty and the result is 0.
    const uint64_t pages = std::strtoull(text, nullptr, 10);
    return pages * static_cast<uint64_t>(::sysconf(_SC_PAGESIZE));
}

void limit(int resource, rlim_t soft, rlim_t hard) {
    const rlimit value{soft, hard};
    ::setrlimit(resource, &value);
}

std::chrono::seconds processorBudget(const ImportLimits& limits, uint64_t fileSize) {
    // Adds one second per whole MiB of file: a base of 10 s and a 50 MiB file give 60 s.
    return std::chrono::seconds(limits.processorSeconds + static_cast<int64_t>(fileSize >> 20));
}

void limitResources(const ImportLimits& limits, uint64_t fileSize) {
    // No core files from a child killed by a limit.
    limit(RLIMIT_CORE, 0, 0);
    const auto seconds = static_cast<rlim_t>(processorBudget(limits, fileSize).count());
    // At the soft limit the kernel sends SIGXCPU, which deathDescription recognises; the hard
    // limit one second later kills the child outright.
    limit(RLIMIT_CPU, seconds, seconds + 1);
    if (!kChildMemoryIsLimited) return;
    const uint64_t allowed =
        addressSpaceInUse() + limits.memoryBytes + limits.memoryPerFileByte * fileSize;
    limit(RLIMIT_AS, allowed, allowed);
}

// In the child: it dies with SIGKILL if the parent dies, sends its printed output and messages
// into the pipes, and sets its limits before growing the heap. It ends through _exit, so the
// parent's atexit handlers and static destructors do not run in it.
[[noreturn]] void runChild(const std::function<ImportReport()>& build, const std::string& source,
                           const ImportLimits& limits, uint64_t fileSize, Pipe& result,
                           Pipe& output) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    result.closeReading();
    output.closeReading();
    ::dup2(output.writing(), STDOUT_FILENO);
    ::dup2(output.writing(), STDERR_FILENO);
    // Kept in a global, since passOnProgress is passed as a plain function pointer and has no
    // other way to reach the pipe.
    resultChannel = result.writing();
    limitResources(limits, fileSize);
    growHeapInSteps();
    lastMoved = Clock::now();
    // From here on, the reader's steps produce Moved and Finished messages.
    listenToReadProgress(&passOnProgress);
    try {
        const std::string report = encodeReport(build());
        send(Message::Report, report);
    } catch (const EngineError& error) {
        send(Message::Error, encodeError(error));
    } catch (const std::bad_alloc&) {
        send(Message::Error,
             encodeError(damagedFileError(source,
                                          "reading it takes more memory than a file of its size "
                                          "can need")));
    } catch (const std::exception& error) {
        // Any other exception becomes a damaged-file error that carries its text.
        send(Message::Error, encodeError(damagedFileError(
                                 source, "reading it failed (" + std::string(error.what()) + ")")));
    }
    ::_exit(0);
}

// ---- the parent ----

class ChildWatch {
  public:
    // A child that waits instead of working (for a lock it cannot get) uses no processor
    // time; it is ended when twice its processor budget has passed on the clock.
    ChildWatch(pid_t child, const std::string& source, const ImportLimits& limits,
               uint64_t fileSize)
        : child_(child),
          source_(source),
          limits_(limits),
          deadline_(Clock::now() + 2 * processorBudget(limits, fileSize)) {}
    // Kills and reaps a child still held, so no child outlives the watch.
    ~ChildWatch() {
        if (child_ > 0) {
            ::kill(child_, SIGKILL);
            reap();
        }
    }
    ChildWatch(const ChildWatch&) = delete;
    ChildWatch& operator=(const ChildWatch&) = delete;

    // Reads both pipes until the child closes its result pipe (by ending), or ends it when
    // the reader goes silent. The output is drained so the child never blocks on it; its
    // start is kept for the report.
    ImportReport outcome(int resultFd, int outputFd) {
        // Time of the last complete message from the child.
        auto lastSign = Clock::now();
        bool resultOpen = true, outputOpen = true;
        while (resultOpen) {
            // The silence rule holds only until Finished or a final message has arrived. After
            // that, only the deadline can end the wait.
            const bool silent = !finished_ && Clock::now() >= lastSign + limits_.silence;
            if (silent || Clock::now() >= deadline_) {
                ::kill(child_, SIGKILL);
                reap();
                throw damagedFileError(
                    source_, silent
                                 ? "reading it stopped moving on for " +
                                       std::to_string(limits_.silence.count()) + " ms, as in a loop"
                                 : "reading it did not end in the time a file of its "
                                   "size can need");
            }
            const auto wakeUp =
                finished_ ? deadline_ : std::min(deadline_, lastSign + limits_.silence);
            // One millisecond is added so that poll does not wake just short of the due time and
            // spin. For example, a wake-up 0.4 ms away casts to 0 and becomes 1; a time already
            // past is clamped to 0.
            const auto timeout =
                std::chrono::duration_cast<std::chrono::milliseconds>(wakeUp - Clock::now())
                    .count() +
                1;
            // poll ignores a negative descriptor, so the output pipe drops out once it has closed.
            pollfd fds[2] = {{resultFd, POLLIN, 0}, {outputOpen ? outputFd : -1, POLLIN, 0}};
            // Timeouts and interrupted polls go back to the time checks at the top of the loop.
            if (::poll(fds, 2, static_cast<int>(std::max<int64_t>(0, timeout))) <= 0) continue;
            if (fds[1].revents != 0) outputOpen = drain(outputFd);
            if (fds[0].revents != 0) {
                resultOpen = receive(resultFd);
                // Any complete message counts as a sign of life, a Report or Error included.
                if (messagesMoved()) lastSign = Clock::now();
            }
        }
        // The result pipe has closed, so the child has ended or is ending, and reaping collects
        // its status.
        const int status = reap();
        // A report that fails to decode falls through to the error and death cases. Printed output
        // is attached to a good report as a note.
        if (finalKind_ == Message::Report)
            if (auto report = decodeReport(finalBytes_)) {
                if (!printed_.empty())
                    report->notes.push_back(readerWarningsNote(source_, printed_));
                return *report;
            }
        if (finalKind_ == Message::Error)
            if (auto error = decodeError(finalBytes_)) throw *error;
        // With no usable final message, the wait status says how the child died.
        throw damagedFileError(source_, deathDescription(status));
    }

  private:
    bool drain(int fd) {
        // Only the first 16384 printed bytes are kept, but every read still empties the pipe.
        // Returns false at end of file or on an error other than EINTR.
        constexpr size_t kPrintedKept = 16384;
        char buffer[4096];
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got > 0 && printed_.size() < kPrintedKept)
            printed_.append(buffer,
                            std::min(static_cast<size_t>(got), kPrintedKept - printed_.size()));
        return got > 0 || (got < 0 && errno == EINTR);
    }

    bool receive(int fd) {
        // Frames may arrive split across reads and are joined in inbox_. Returns false at end of
        // file, which ends the loop in outcome.
        char buffer[65536];
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) return errno == EINTR;
        if (got == 0) return false;
        inbox_.append(buffer, static_cast<size_t>(got));
        return true;
    }

    // Takes the complete messages off the inbox; true when any came in.
    bool messagesMoved() {
        bool any = false;
        constexpr size_t kFrameHead = 1 + sizeof(uint64_t);
        // A frame is taken only when its 9-byte head and its whole payload are present. With 9 + 3
        // bytes buffered and a size of 3, one message is taken; 9 + 2 bytes wait for more.
        while (inbox_.size() >= kFrameHead) {
            uint64_t size = 0;
            std::memcpy(&size, inbox_.data() + 1, sizeof size);
            if (inbox_.size() - kFrameHead < size) break;
            const auto kind = static_cast<Message>(inbox_[0]);
            if (kind == Message::Finished) finished_ = true;
            if (kind == Message::Report || kind == Message::Error) {
                finalKind_ = kind;
                // Report and Error are final messages, and their payload is kept for outcome to
                // decode.
                finalBytes_ = inbox_.substr(kFrameHead, size);
                finished_ = true;
            }
            inbox_.erase(0, kFrameHead + size);
            any = true;
        }
        return any;
    }

    int reap() {
        int status = 0;
        // Retries waitpid when it is interrupted. Setting child_ to -1 keeps the destructor from
        // killing or reaping again.
        while (::waitpid(child_, &status, 0) < 0 && errno == EINTR) {
        }
        child_ = -1;
        return status;
    }

    static std::string deathDescription(int status) {
        // SIGXCPU comes from the soft processor limit set in limitResources.
        if (WIFSIGNALED(status) && WTERMSIG(status) == SIGXCPU)
            return "reading it took more processor time than a file of its size can need";
        if (WIFSIGNALED(status))
            return "reading it ended abnormally (signal " + std::to_string(WTERMSIG(status)) +
                   "), as when it runs out of memory";
        return "reading it ended without an outcome";
    }

    pid_t child_;
    // source_ and limits_ are references, so the caller's source and limits must outlive the
    // watch, as they do in buildInChildProcess.
    const std::string& source_;
    const ImportLimits& limits_;
    const Clock::time_point deadline_;
    std::string inbox_;
    std::string printed_;
    bool finished_ = false;
    // Stays empty when the child died before sending a report or an error.
    std::optional<Message> finalKind_;
    std::string finalBytes_;
};

}  // namespace

#ifdef TAVRIX_ADDRESS_SANITIZER
const bool kChildMemoryIsLimited = false;
#else
const bool kChildMemoryIsLimited = true;
#endif

ImportReport buildInChildProcess(const std::function<ImportReport()>& build,
                                 const std::string& source, const ImportLimits& limits) {
    std::error_code error;
    // When the size cannot be read it counts as 0, which leaves only the base processor and memory
    // allowances.
    const uintmax_t size = std::filesystem::file_size(source, error);
    const uint64_t fileSize = error ? 0 : size;
    Pipe result, output;
    // Both pipes exist before the fork, so child and parent share them. runChild never returns.
    const pid_t child = ::fork();
    if (child < 0) throw cannotStart();
    if (child == 0) runChild(build, source, limits, fileSize, result, output);
    // The parent closes its writing ends. Otherwise its own copies would keep the pipes open, and
    // reads would never see end of file after the child exits.
    result.closeWriting();
    output.closeWriting();
    ChildWatch watch(child, source, limits, fileSize);
    return watch.outcome(result.reading(), output.reading());
}

}  // namespace tavrix::engine::jet
