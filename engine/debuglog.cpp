#include "engine/debuglog.h"

#include <fcntl.h>
#include <unistd.h>

#include "engine/file.h"
#include "engine/rundir.h"

DebugLog::DebugLog() {
    file = nullptr;
    borrowed = false;
    deferred = true;
}

DebugLog::DebugLog(std::FILE* stream) {
    file = stream;
    borrowed = true;
    deferred = false;
}

// Even the choice of the log's folder waits until now: it tries the folder by opening a
// file there, which would create it.
void DebugLog::OpenDeferred() {
    deferred = false;
    Open(DebugLogPath().c_str());
    if (file == nullptr) return;
    std::fprintf(file, "* Debugging Output *\n  ");
    std::fflush(file);
}

void DebugLog::Attach(std::FILE* stream) {
    Close();
    file = stream;
    borrowed = true;
}

DebugLog::~DebugLog() { Close(); }

void DebugLog::Open(const char* path) {
    Close();
    deferred = false;
    // Never a FIFO or a device: one would block the game at its first line.
    const char* kind = nullptr;
    const int descriptor = OpenRegularFile(path, O_RDWR | O_CREAT | O_TRUNC, &kind);
    if (descriptor >= 0) {
        file = fdopen(descriptor, "w+");
        if (file == nullptr) close(descriptor);
    }
    if (file == nullptr) std::printf("DEBUGGER ERROR: Unable to open debug log file.\n");
}

void DebugLog::Write(const char* message, const char* extra) {
    if (message == nullptr) return;
    if (file == nullptr && deferred) OpenDeferred();
    if (file == nullptr) return;
    std::fprintf(file, "%s  %s", message, extra != nullptr ? extra : "");
    std::fflush(file);
}

void DebugLog::Close() {
    if (file != nullptr && !borrowed) std::fclose(file);
    file = nullptr;
    borrowed = false;
    deferred = false;
}
