// zorva-assetgen OUTDIR: draws every picture and synthesises every sound the game loads,
// writing them under OUTDIR/Images and OUTDIR/Sounds. The output depends on nothing but
// this program: the same build writes the same bytes.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "tools/assetgen/text.h"
#include "tools/assetgen/units.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: zorva-assetgen OUTDIR\n");
        return 2;
    }
    std::string root = argv[1];
    if (mkdir(root.c_str(), 0755) != 0 && errno != EEXIST) {
        std::fprintf(stderr, "zorva-assetgen: cannot create %s\n", root.c_str());
        return 1;
    }
    if (!assetgen::FontsReady()) {
        std::fprintf(stderr, "zorva-assetgen: the DejaVu fonts are needed (package fonts-dejavu-core)\n");
        return 1;
    }
    assetgen::Output out(root);
    assetgen::MakeHero(out);
    assetgen::MakeBeast(out);
    assetgen::MakeLizards(out);
    assetgen::MakeStone(out);
    assetgen::MakePortraits(out);
    assetgen::MakeInterface(out);
    assetgen::MakeTiles(out);
    assetgen::MakeMenuScreens(out);
    assetgen::MakeEffects(out);
    assetgen::MakeFightPictures(out);
    assetgen::MakeIcon(out);
    assetgen::MakeMusic(out);
    assetgen::ReleaseFonts();
    std::printf("zorva-assetgen: %d files written to %s\n", out.Written(), root.c_str());
    return out.Failed() == 0 ? 0 : 1;
}
