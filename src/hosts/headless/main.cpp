// `quorvel_headless run SCRIPT` and `quorvel_headless sim`: the script runner and the balance
// simulation alone, built from the game and the host-neutral services only (no SQLite, libcurl or
// SDL); saves live in memory. The desktop program, `quorvel`, runs the same two commands and
// also keeps a `run` save in a file (`--save`).
#include <cstring>
#include <iostream>

#include "hosts/run/runner.hpp"
#include "hosts/sim/sim.hpp"

int main(int argc, char** argv) {
  if (argc >= 2 && std::strcmp(argv[1], "sim") == 0)
    return quorvel::RunSimCommand(argc - 2, argv + 2);
  if (argc < 2 || std::strcmp(argv[1], "run") != 0) {
    std::cerr << "usage: " << quorvel::kRunUsage << "\n       " << quorvel::kSimUsage << "\n";
    return 2;
  }
  return quorvel::RunScriptCommand(argc - 2, argv + 2, nullptr);
}
