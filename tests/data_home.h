// The player's data folder for a test process: a fresh temporary folder named by
// XDG_DATA_HOME before any test runs (and inherited by the programs the tests start), so
// that the progress a test's win writes never reaches the real home. Removed at exit.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

namespace test_support {

class TemporaryDataHome {
public:
    TemporaryDataHome() {
        char pattern[] = "/tmp/zorva-test-data-XXXXXX";
        if (mkdtemp(pattern) == nullptr) return;
        folder.assign(pattern, sizeof pattern - 1);
        setenv("XDG_DATA_HOME", folder.c_str(), 1);
    }
    ~TemporaryDataHome() {
        std::error_code ignored;
        if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
    }
    const std::string& Folder() const { return folder; }

private:
    std::string folder;
};

}  // namespace test_support
