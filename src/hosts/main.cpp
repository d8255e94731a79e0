// The `quorvel` command: `quorvel run` drives the game headless from a script.
#include <cstring>
#include <fstream>
#include <iostream>

#include "hosts/run/runner.hpp"

namespace {

int RunHeadless(int argc, char** argv) {
  quorvel::RunOptions options;
  std::string error;
  if (!quorvel::ParseRunOptions(argc, argv, options, error)) {
    std::cerr << "quorvel run: " << error << "\n"
              << "usage: quorvel run [--save FILE] [--utc SECONDS] [--tz MINUTES] [--seed N] "
                 "[--fps N] [--settings FILE] [SCRIPT | -]\n";
    return 2;
  }
  std::ifstream file;
  if (options.script != "-") {
    file.open(options.script);
    if (!file) {
      std::cerr << "quorvel run: cannot read " << options.script << "\n";
      return 2;
    }
  }
  std::istream& script = options.script == "-" ? std::cin : file;
  try {
    quorvel::Runner runner(options);
    return runner.Execute(script, std::cout, std::cerr);
  } catch (const std::exception& e) {
    std::cerr << "quorvel run: " << e.what() << "\n";
    return 2;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::strcmp(argv[1], "run") == 0) return RunHeadless(argc - 2, argv + 2);
  std::cerr << "quorvel: the desktop window is not part of this build yet; "
               "play headless with `quorvel run SCRIPT` (see the README)\n";
  return 2;
}
