#include "support/TestPaths.h"

namespace testing_support {

std::filesystem::path FixtureDirectory() {
    return TARNWICK_FIXTURE_DIR;
}

std::filesystem::path TestOutputDirectory() {
    return TARNWICK_TEST_OUTPUT_DIR;
}

}  // namespace testing_support
