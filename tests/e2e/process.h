// Runs a shell command as the end-to-end tests do: standard output and error together,
// and the exit status (-1 when the command did not exit normally).
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace e2e {

struct ProcessRun {
    std::string output;
    int exitStatus = -1;
};

inline ProcessRun RunCommand(const std::string& command) {
    ProcessRun run;
    std::FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, got);
    int status = pclose(pipe);
    run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Whether the shell finds the command (tests that need xvfb-run and the like skip without it).
inline bool HaveCommand(const std::string& name) {
    return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

}  // namespace e2e
