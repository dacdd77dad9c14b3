// Each test process works in a directory of its own, so that tests running in parallel
// never share debug.txt or the files they write.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    char pattern[] = "/tmp/zorva-test-XXXXXX";
    const char* dir = mkdtemp(pattern);
    if (dir == nullptr || chdir(dir) != 0) return 1;
    int result = RUN_ALL_TESTS();
    std::string remove = std::string("rm -rf ") + dir;
    if (chdir("/") != 0 || std::system(remove.c_str()) != 0) return 1;
    return result;
}
