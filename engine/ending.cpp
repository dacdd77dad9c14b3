/*
 * Keeps one optional ending handler in file-local state: EndProgram flushes stdout, calls the
 * handler, then exits if the handler returns.
 */
#include "engine/ending.h"

#include <cstdio>
#include <cstdlib>

namespace {
EndingHandler installedHandler = nullptr;
}

void EndProgram(int exitCode) {
    std::fflush(stdout);
    if (installedHandler != nullptr) installedHandler(exitCode);
    std::exit(exitCode);
}

EndingHandler SetEndingHandler(EndingHandler handler) {
    EndingHandler previous = installedHandler;
    installedHandler = handler;
    return previous;
}
