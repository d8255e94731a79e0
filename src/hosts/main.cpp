// The `quorvel` command: `quorvel run` drives the game headless from a script; anything else
// opens the desktop window.
#include <cstring>
#include <fstream>
#include <iostream>

#include "hosts/desktop/desktop_app.hpp"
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

int RunDesktop(int argc, char** argv) {
  quorvel::DesktopOptions options;
  std::string error;
  if (!quorvel::ParseDesktopOptions({argv, static_cast<size_t>(argc)}, options, error)) {
    std::cerr << "quorvel: " << error << "\n" << quorvel::kDesktopUsage << "\n";
    return 2;
  }
  if (options.help) {
    std::cout << quorvel::kDesktopUsage << "\n"
              << "       quorvel run [--save FILE] [--utc SECONDS] [--tz MINUTES] [--seed N] "
                 "[--fps N] [--settings FILE] [SCRIPT | -]\n";
    return 0;
  }
  try {
    return quorvel::DesktopApp(std::move(options)).Run();
  } catch (const std::exception& e) {
    std::cerr << "quorvel: " << e.what() << "\n";
    return 1;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::strcmp(argv[1], "run") == 0) return RunHeadless(argc - 2, argv + 2);
  return RunDesktop(argc - 1, argv + 1);
}
