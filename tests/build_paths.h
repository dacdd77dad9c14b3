// Where this build put the programs and folders the tests and benchmarks use. The values
// live in one small file the build generates (build_paths.cpp in its folder), the only
// source compiled with them: no other test file carries a path of its checkout, so the
// compiler cache shares their objects between checkouts. The build includes this header
// first in every test and benchmark file.
#pragma once

namespace build_paths {

extern const char* const runDir;          // the run directory: programs, Images/, Sounds/, Maps/
extern const char* const sourceDir;       // the checkout
extern const char* const headless;        // zorva-headless
extern const char* const assetTool;       // zorva-asset
extern const char* const assetGenerator;  // zorva-assetgen

}  // namespace build_paths

#define ZORVA_RUN_DIR (::build_paths::runDir)
#define ZORVA_SOURCE_DIR (::build_paths::sourceDir)
#define ZORVA_HEADLESS (::build_paths::headless)
#define ZORVA_ASSET (::build_paths::assetTool)
#define ZORVA_ASSETGEN (::build_paths::assetGenerator)
