// `quorvel-headless run SCRIPT`: the script runner alone, built from the game and the host-neutral
// services only (no SQLite, libcurl or SDL); its save lives in memory.
#include <cstring>
#include <iostream>

#include "hosts/run/runner.hpp"

int main(int argc, char** argv) {
  if (argc < 2 || std::strcmp(argv[1], "run") != 0) {
    std::cerr << "usage: " << quorvel::kRunUsage << "\n";
    return 2;
  }
  return quorvel::RunScriptCommand(argc - 2, argv + 2, nullptr);
}
