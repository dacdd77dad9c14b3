#include "engine/debuglog.h"

#include "engine/rundir.h"

DebugLog::DebugLog() {
    file = nullptr;
    borrowed = false;
    Open(DebugLogPath().c_str());
    Write("* Debugging Output *\n");
}

DebugLog::DebugLog(std::FILE* stream) {
    file = stream;
    borrowed = true;
}

void DebugLog::Attach(std::FILE* stream) {
    Close();
    file = stream;
    borrowed = true;
}

DebugLog::~DebugLog() { Close(); }

void DebugLog::Open(const char* path) {
    Close();
    file = std::fopen(path, "w+");
    if (file == nullptr) std::printf("DEBUGGER ERROR: Unable to open debug log file.\n");
}

void DebugLog::Write(const char* message, const char* extra) {
    if (file == nullptr || message == nullptr) return;
    std::fprintf(file, "%s  %s", message, extra != nullptr ? extra : "");
    std::fflush(file);
}

void DebugLog::Close() {
    if (file != nullptr && !borrowed) std::fclose(file);
    file = nullptr;
    borrowed = false;
}
