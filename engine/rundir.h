// Makes the program find its files from any working directory: when the working
// directory has none of Images/, Sounds/ and Maps/ but the executable's own directory
// does, the program changes to its own directory. Constructed before anything loads.
#pragma once

#include <string>

class RunDirectory {
public:
    RunDirectory();
    const std::string& Chosen() const { return chosen; }  // empty when unchanged

private:
    std::string chosen;
};

// True when dir holds Images/, Sounds/ or Maps/.
bool HoldsAssets(const std::string& dir);
