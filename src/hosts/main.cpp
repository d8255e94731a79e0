// The `quorvel` command: `quorvel run` drives the game headless from a script, with its save in
// memory or, with --save, in an SQLite file; `quorvel sim` plays the balance simulation; anything
// else opens the desktop window.
#include <cstring>
#include <iostream>
#include <utility>

#include "hosts/desktop/desktop_app.hpp"
#include "hosts/run/runner.hpp"
#include "hosts/sim/sim.hpp"
#include "platform/desktop/save_file.hpp"

namespace {

// A damaged save is repaired as the desktop repairs it; the runner says so on stderr.
std::unique_ptr<quorvel::PrefStore> OpenSqliteSave(const std::string& path, std::string& error) {
  quorvel::SaveOpening opening = quorvel::OpenSave(path);
  if (!opening.store) {
    error = opening.error.message;
    return nullptr;
  }
  if (opening.recovery != quorvel::SaveRecovery::None) {
    std::cerr << "quorvel run: " << opening.report << "\n";
  }
  return std::move(opening.store);
}

int RunDesktop(int argc, char** argv) {
  quorvel::DesktopOptions options;
  std::string error;
  if (!quorvel::ParseDesktopOptions({argv, static_cast<size_t>(argc)}, options, error)) {
    std::cerr << "quorvel: " << error << "\n" << quorvel::kDesktopUsage << "\n";
    return 2;
  }
  if (options.help) {
    std::cout << quorvel::kDesktopUsage << "\n       " << quorvel::kRunUsage << "\n       "
              << quorvel::kSimUsage << "\n";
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
  if (argc >= 2 && std::strcmp(argv[1], "run") == 0) {
    return quorvel::RunScriptCommand(argc - 2, argv + 2, OpenSqliteSave);
  }
  if (argc >= 2 && std::strcmp(argv[1], "sim") == 0)
    return quorvel::RunSimCommand(argc - 2, argv + 2);
  return RunDesktop(argc - 1, argv + 1);
}
