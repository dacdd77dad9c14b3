// Shared helpers of the engine tests: a fresh engine object and headless backend per test,
// replaceable game functions, an observable program ending and a debug log reader.
#pragma once

#include <functional>
#include <string>

#include "engine/platform/headless/headless.h"

namespace harness {

// What initialize() and run_frame() do in the engine tests (nothing by default).
extern std::function<void()> onInitialize;
extern std::function<void()> onRunFrame;

// Rebuilds Zorva as at construction, resets the headless backend with config and
// reopens debug.txt in the test's working directory.
platform::HeadlessPlatform& FreshEngine(const platform::HeadlessConfig& config = {});

// Thrown by the test ending handler instead of exiting.
struct ProgramEnded {
    int exitCode;
};
// Installs a handler that throws ProgramEnded for the life of the object.
class CatchEndings {
public:
    CatchEndings();
    ~CatchEndings();
};

std::string ReadFile(const std::string& path);
std::string DebugLogText();

}  // namespace harness
