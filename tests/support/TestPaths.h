#pragma once

#include <filesystem>

namespace testing_support {

// The folder of the tests' small data files.
std::filesystem::path FixtureDirectory();

// The folder where tests leave their pictures and other output.
std::filesystem::path TestOutputDirectory();

}  // namespace testing_support
