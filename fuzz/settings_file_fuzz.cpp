// Fuzz target: the settings file. Input: the file's bytes, written to a temporary file and read
// as a host reads its settings. A file is taken whole or not at all: the result is either the
// built-in settings or settings without any problem.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "fuzz_target.hpp"
#include "platform/settings.hpp"

namespace {

using namespace quorvel;

// One file per process, so that parallel fuzzing jobs do not share it.
const std::string& SettingsPath() {
  static const std::string path = (std::filesystem::temp_directory_path() /
                                   ("quorvel_fuzz_settings_" + std::to_string(getpid()) + ".json"))
                                      .string();
  return path;
}

}  // namespace

QUORVEL_FUZZ_TARGET(settings_file) {
  fuzz::QuietLog quiet;
  const std::string& path = SettingsPath();
  FILE* file = std::fopen(path.c_str(), "wb");
  FUZZ_CHECK(file != nullptr);
  FUZZ_CHECK(size == 0 || std::fwrite(data, 1, size, file) == size);
  std::fclose(file);

  const Settings loaded = LoadSettingsFile(path);
  std::remove(path.c_str());
  FUZZ_CHECK(loaded == Settings::Defaults() || SettingsProblem(loaded).empty());
  return 0;
}
