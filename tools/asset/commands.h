// The subcommands of zorva-asset, one file per asset kind. Each takes the arguments after
// its name and returns the process exit status.
#pragma once

int TiffToPpm(int argc, char** argv);  // tiff2ppm IN.tif OUT.ppm [ALPHA.pgm]
int PpmToTiff(int argc, char** argv);  // ppm2tiff IN.ppm OUT.tif
int WavInfo(int argc, char** argv);    // wavinfo FILE.wav
int MapCheck(int argc, char** argv);   // mapcheck LEVELDIR...
int MapView(int argc, char** argv);    // mapview LEVELDIR OUT.ppm
int NewMap(int argc, char** argv);     // newmap NAME ROWS COLUMNS
