// The fuzz targets as tests: every stored input of fuzz/corpus/NAME (the seeds) and
// fuzz/regressions/NAME (inputs that once broke something) goes through target NAME, so a fixed
// finding stays fixed in every build, with or without the fuzzer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "fuzz_target.hpp"

namespace quorvel::fuzz {

void PrintTo(const FuzzTarget& target, std::ostream* out) {
  *out << target.name;
}

std::vector<FuzzTarget>& FuzzTargets() {
  static std::vector<FuzzTarget> targets;
  return targets;
}

void FuzzCheckFailed(const char* condition, const char* file, int line) {
  throw std::runtime_error(std::string(file) + ":" + std::to_string(line) +
                           ": fuzz check failed: " + condition);
}

namespace {

namespace fs = std::filesystem;

const fs::path kFuzzDir = fs::path(QUORVEL_SOURCE_DIR) / "fuzz";
const char* const kInputFolders[] = {"corpus", "regressions"};

std::vector<fs::path> StoredInputs(std::string_view target) {
  std::vector<fs::path> inputs;
  for (const char* folder : kInputFolders) {
    const fs::path dir = kFuzzDir / folder / target;
    if (!fs::is_directory(dir)) continue;
    for (const auto& entry : fs::directory_iterator(dir)) {
      if (entry.is_regular_file()) inputs.push_back(entry.path());
    }
  }
  std::sort(inputs.begin(), inputs.end());
  return inputs;
}

std::vector<uint8_t> ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class FuzzRegressions : public ::testing::TestWithParam<FuzzTarget> {};

TEST_P(FuzzRegressions, StoredInputsPass) {
  const FuzzTarget& target = GetParam();
  const std::vector<fs::path> inputs = StoredInputs(target.name);
  ASSERT_FALSE(inputs.empty()) << "no seed input in " << kFuzzDir / "corpus" / target.name;
  for (const fs::path& input : inputs) {
    // Named before it runs: an input that crashes the test leaves this as its last line.
    std::cerr << "fuzz input " << input << "\n";
    const std::vector<uint8_t> bytes = ReadBytes(input);
    try {
      target.body(bytes.data(), bytes.size());
    } catch (const std::exception& e) {
      ADD_FAILURE() << input << ": " << e.what();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Each, FuzzRegressions, ::testing::ValuesIn(FuzzTargets()),
                         [](const ::testing::TestParamInfo<FuzzTarget>& info) {
                           return std::string(info.param.name);
                         });

// A folder of inputs named after no target would never be run.
TEST(FuzzInputFolders, EachNamesATarget) {
  std::set<std::string> names;
  for (const FuzzTarget& target : FuzzTargets()) names.insert(std::string(target.name));
  for (const char* folder : kInputFolders) {
    const fs::path dir = kFuzzDir / folder;
    if (!fs::is_directory(dir)) continue;
    for (const auto& entry : fs::directory_iterator(dir)) {
      EXPECT_TRUE(names.count(entry.path().filename().string()))
          << entry.path() << " names no fuzz target";
    }
  }
}

}  // namespace
}  // namespace quorvel::fuzz
