// Every test of this program keeps the player's data in a temporary folder of its own.
#include "tests/data_home.h"

namespace {

const test_support::TemporaryDataHome dataHome;

}  // namespace
