// The engine's text log, debug.txt in the working directory. Every entry is flushed at
// once so the log survives a crash. The global debugLog is constructed after every other
// static object; writes before that find no open file and are skipped. The file is opened
// (and emptied) only when its first line is written, so a run that logs nothing (the
// program asked for its usage or version) leaves every file as it was.
#pragma once

#include <cstdio>

class DebugLog {
public:
    // Opens DebugLogPath() (debug.txt in the working directory, or in the user's state folder
    // when the working directory cannot take it) and writes the heading line, both when the
    // first line is written.
    DebugLog();
    // Opens no file: tools run in the game's folder and must leave its debug.txt alone.
    // Writes go to a stream the log does not own (a tool's stderr), or nowhere for nullptr.
    explicit DebugLog(std::FILE* stream);
    ~DebugLog();  // closes

    void Open(const char* path);
    // From now on writes to a stream the log does not own (closed here: never).
    void Attach(std::FILE* stream);
    // Writes message, two blanks, then extra; flushes. A null message writes nothing; a
    // null extra counts as empty.
    void Write(const char* message, const char* extra = "");
    void Close();
    bool IsOpen() const { return file != nullptr; }
    // Writing to a stream of someone else's (or nowhere), as a tool's log does.
    bool Borrowed() const { return borrowed; }

private:
    void OpenDeferred();

    std::FILE* file;  // zero before construction: static storage starts zeroed
    bool borrowed;    // the stream belongs to someone else: never closed here
    bool deferred;    // DebugLogPath() is opened by the first write; false before construction
};

extern DebugLog debugLog;
