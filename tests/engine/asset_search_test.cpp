// The asset folder of a mission played from its folder: a relative name is opened from the
// folder when a regular file of that name is there, else as it is; absolute names and an
// unset folder are left alone; a scope puts the folder before back. File opens through it.
#include "engine/asset_search.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/file.h"

namespace {

namespace fs = std::filesystem;

class AssetSearch : public testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/zorva-asset-search-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        fs::create_directories(root + "/Mission/Images/Tiles/folder.tif");  // a folder, not a file
        std::ofstream(root + "/Mission/Images/Tiles/own.tif") << "own";
    }
    void TearDown() override {
        SetAssetFolder("");
        fs::remove_all(root);
    }
    std::string root;
};

TEST_F(AssetSearch, RelativeNamesAreLookedForInTheFolderFirst) {
    const AssetFolderScope scope(root + "/Mission");
    const struct {
        const char* name;
        std::string expected;
    } cases[] = {
        {"Images\\Tiles\\own.tif", root + "/Mission/Images/Tiles/own.tif"},
        {"Images\\Tiles\\grass.tif", "Images/Tiles/grass.tif"},    // not there: the game's
        {"Images\\Tiles\\folder.tif", "Images/Tiles/folder.tif"},  // not a regular file
        {"/etc/hostname", "/etc/hostname"},                        // absolute
    };
    for (const auto& c : cases) EXPECT_EQ(SearchedHostPath(c.name), c.expected) << c.name;

    File file;
    ASSERT_EQ(file.Open("Images\\Tiles\\own.tif", FILE_READ | FILE_RANDOM), FILE_OK);
    char text[3] = {};
    EXPECT_EQ(file.Read(3, text), FILE_OK);
    EXPECT_EQ(std::string(text, 3), "own");
}

TEST_F(AssetSearch, AScopePutsTheFolderBeforeBack) {
    EXPECT_EQ(SearchedHostPath("Images\\Tiles\\own.tif"), "Images/Tiles/own.tif");
    SetAssetFolder(root + "/Other");
    {
        const AssetFolderScope scope(root + "/Mission");
        EXPECT_EQ(AssetFolder(), root + "/Mission");
    }
    EXPECT_EQ(AssetFolder(), root + "/Other");
}

}  // namespace
