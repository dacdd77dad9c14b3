// Every picture and sound the game loads, with the size of the frame that shows each
// picture (from the units' animation tables; a picture that two frames of different sizes
// show has the larger one) and whether it carries an alpha channel (masked and alpha
// pictures do, plain ones do not). Shared by the asset tests of the e2e and game suites.
#pragma once

#include <string>
#include <vector>

namespace asset_table {

struct Picture {
    std::string path;  // as the game names it, with backslashes
    int width;
    int height;
    bool alpha;
};

struct Sound {
    std::string path;
    bool music;
};

inline std::string HurtName(const std::string& name) {
    std::string hurt = "hurt" + name;
    hurt[4] = static_cast<char>(hurt[4] - 'a' + 'A');
    return hurt;
}

struct Size {
    int w, h;
};

inline void AddSprite(std::vector<Picture>& out, const std::string& prefix, const std::string& name,
                      Size size, bool hurtTwin) {
    out.push_back({prefix + name + ".tif", size.w, size.h, true});
    if (hurtTwin) out.push_back({prefix + HurtName(name) + ".tif", size.w, size.h, true});
}

inline std::vector<Picture> Pictures() {
    std::vector<Picture> all;
    const char* const DIRS = "NWES";
    // The soldier: stand, walk and dodge frames share the group's size; shoot frames differ.
    {
        const std::string prefix = "Images\\Units\\Hero\\hero-";
        const Size body[4] = {{30, 74}, {31, 70}, {31, 70}, {28, 68}};
        const Size shoot[4] = {{40, 94}, {62, 70}, {62, 70}, {28, 68}};
        for (int d = 0; d < 4; ++d) {
            std::string dir(1, DIRS[d]);
            for (const char* n : {"000", "001"}) {
                AddSprite(all, prefix, "stand" + dir + n, body[d], true);
                AddSprite(all, prefix, "walk" + dir + n, body[d], true);
                AddSprite(all, prefix, "shoot" + dir + n, shoot[d], true);
                AddSprite(all, prefix, "dodge" + dir + n, body[d], false);
            }
        }
    }
    // The beast: north and south stand pictures also show in the 37 × 76 swipe frames.
    {
        const std::string prefix = "Images\\Units\\Beast\\beast-";
        const Size stand[4] = {{37, 76}, {56, 60}, {56, 60}, {37, 76}};
        const Size walk[4] = {{37, 60}, {56, 60}, {56, 60}, {37, 60}};
        const Size swipe[4] = {{37, 76}, {72, 60}, {72, 60}, {37, 76}};
        const Size spit[4] = {{37, 92}, {56, 120}, {56, 120}, {37, 92}};
        for (int d = 0; d < 4; ++d) {
            std::string dir(1, DIRS[d]);
            for (const char* n : {"000", "001"}) {
                AddSprite(all, prefix, "stand" + dir + n, stand[d], true);
                AddSprite(all, prefix, "walk" + dir + n, walk[d], true);
            }
            AddSprite(all, prefix, "swipe" + dir + "000", swipe[d], true);
            for (const char* n : {"000", "001", "002", "003"})
                AddSprite(all, prefix, "spit" + dir + n, spit[d], true);
        }
        for (const char* n : {"000", "001"})
            AddSprite(all, prefix, std::string("floor") + n, {64, 64}, false);
    }
    // The lizards: three walk pictures per facing.
    {
        const char* const KINDS[3][2] = {
            {"BlueLizard", "blueLizard"}, {"GreenLizard", "greenLizard"}, {"RedLizard", "redLizard"}};
        const Size upright[3] = {{31, 41}, {23, 62}, {26, 48}};   // N and S
        const Size sideways[3] = {{41, 31}, {62, 23}, {48, 26}};  // W and E
        for (const auto& kind : KINDS) {
            std::string prefix = std::string("Images\\Units\\") + kind[0] + "\\" + kind[1] + "-";
            for (int d = 0; d < 4; ++d)
                for (int p = 0; p < 3; ++p) {
                    Size size = (DIRS[d] == 'N' || DIRS[d] == 'S') ? upright[p] : sideways[p];
                    AddSprite(all, prefix, std::string("walk") + DIRS[d] + "00" + std::to_string(p), size,
                              true);
                }
        }
        for (int k = 0; k < 4; ++k)
            AddSprite(all, "Images\\Units\\RedLizard\\redLizard-", "fire00" + std::to_string(k), {32, 32},
                      false);
    }
    // The stone.
    {
        const std::string prefix = "Images\\Units\\Stone\\stone-";
        const Size body{87, 120};
        for (int d = 0; d < 4; ++d) {
            std::string dir(1, DIRS[d]);
            AddSprite(all, prefix, "stand" + dir + "000", body, true);
            AddSprite(all, prefix, "walk" + dir + "000", body, true);
            AddSprite(all, prefix, "walk" + dir + "001", body, true);
        }
        AddSprite(all, prefix, "throwW000", body, true);
        AddSprite(all, prefix, "throwW001", {120, 120}, true);
        AddSprite(all, prefix, "throwE000", body, true);
        AddSprite(all, prefix, "throwE001", {120, 120}, true);
        AddSprite(all, prefix, "jump000", {107, 120}, true);
        AddSprite(all, prefix, "jump001", {107, 120}, true);
        for (int k = 0; k < 5; ++k) AddSprite(all, prefix, "stomp00" + std::to_string(k), body, true);
        for (int k = 0; k < 4; ++k) AddSprite(all, prefix, "rock00" + std::to_string(k), {32, 32}, false);
    }
    // Portraits fill the HUD's 192 × 256 panel.
    for (const char* kind : {"hero", "redLizard", "greenLizard", "blueLizard", "beast", "stone"})
        all.push_back({std::string("Images\\Units\\Portraits\\") + kind + "-portrait.tif", 192, 256, false});
    // The HUD: the frame covers the screen; meters span the bar columns 769 to 958 with a
    // one-pixel edge; bars are one column of the meter's inner height; the crosshair's
    // centre is 12 pixels in from its corner.
    const std::string ui = "Images\\Interface\\";
    all.push_back({ui + "background.tif", 64, 64, false});
    all.push_back({ui + "border.tif", 1024, 768, true});
    all.push_back({ui + "lifeMeter.tif", 192, 12, false});
    all.push_back({ui + "life.tif", 1, 10, false});
    all.push_back({ui + "empty.tif", 1, 10, false});
    all.push_back({ui + "crosshair.tif", 25, 25, true});
    all.push_back({ui + "stamina.tif", 1, 10, false});
    all.push_back({ui + "staminaMeter.tif", 192, 12, false});
    // The menu's screens.
    for (const char* screen : {"titleScreen", "introScreen", "gameSelect"})
        all.push_back({std::string("Images\\intro\\") + screen + ".tif", 1024, 768, false});
    // Map tiles: ground is one cell; objects stand on a cell and rise above it.
    const std::string tiles = "Images\\Tiles\\";
    for (const char* ground :
         {"grass", "dirt", "sand", "plate", "wall", "water000", "water001", "water002", "water003"})
        all.push_back({tiles + ground + ".tif", 64, 64, false});
    all.push_back({tiles + "tree.tif", 64, 96, true});
    all.push_back({tiles + "boulder.tif", 64, 80, true});
    all.push_back({tiles + "crate.tif", 64, 80, true});
    all.push_back({tiles + "crystal.tif", 64, 96, true});
    // Each level's own tile set, in a folder named after the level.
    for (const char* ground : {"plates", "lineAcross", "lineAlong", "hazard", "target", "grate", "wall",
                               "fenceAcross", "fenceAlong"})
        all.push_back({tiles + "Training\\" + ground + ".tif", 64, 64, false});
    all.push_back({tiles + "Training\\cage.tif", 64, 96, true});
    all.push_back({tiles + "Training\\crate.tif", 64, 80, true});
    for (const char* ground :
         {"moss", "mud", "roots", "planks", "pool000", "pool001", "pool002", "pool003", "ridge"})
        all.push_back({tiles + "Beast\\" + ground + ".tif", 64, 64, false});
    all.push_back({tiles + "Beast\\reeds.tif", 64, 96, true});
    all.push_back({tiles + "Beast\\deadTree.tif", 64, 128, true});
    for (const char* ground : {"sand", "gravel", "rock", "cracks", "cliff", "cliffRidge"})
        all.push_back({tiles + "Stone\\" + ground + ".tif", 64, 64, false});
    all.push_back({tiles + "Stone\\boulder.tif", 64, 80, true});
    all.push_back({tiles + "Stone\\spire.tif", 64, 128, true});
    // The fight's effects: the impact of a shot, the dust of a fall, the mark under remains.
    const std::string effects = "Images\\Effects\\";
    for (const char* n : {"000", "001", "002"})
        all.push_back({effects + "impact" + n + ".tif", 16, 16, true});
    for (const char* n : {"000", "001", "002", "003"})
        all.push_back({effects + "dust" + n + ".tif", 48, 32, true});
    all.push_back({effects + "remains.tif", 48, 24, true});
    return all;
}

inline std::vector<Sound> Sounds() {
    return {
        {"Sounds\\Background\\music0.wav", true},
        {"Sounds\\Background\\music1.wav", true},
        {"Sounds\\Units\\Hero\\shoot.wav", false},
        {"Sounds\\Units\\Hero\\dodge.wav", false},
        {"Sounds\\Units\\Hero\\heroDeath.wav", false},
        {"Sounds\\Units\\Beast\\beastHurt.wav", false},
        {"Sounds\\Units\\Beast\\beastDeath.wav", false},
        {"Sounds\\Units\\Beast\\swipe.wav", false},
        {"Sounds\\Units\\Beast\\spit.wav", false},
        {"Sounds\\Units\\Lizard\\lizardHurt.wav", false},
        {"Sounds\\Units\\Lizard\\redLizardFire.wav", false},
        {"Sounds\\Units\\Stone\\rock.wav", false},
        {"Sounds\\Units\\Stone\\stomp.wav", false},
        {"Sounds\\Units\\Stone\\stoneDeath.wav", false},
        {"Sounds\\Units\\Stone\\stoneHurt.wav", false},
    };
}

// The host path under the run directory.
inline std::string HostPath(const std::string& runDir, const std::string& gamePath) {
    std::string path = runDir + "/";
    for (char c : gamePath) path += c == '\\' ? '/' : c;
    return path;
}

}  // namespace asset_table
