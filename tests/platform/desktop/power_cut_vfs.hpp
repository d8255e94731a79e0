// An SQLite VFS that cuts the power, in the manner of SQLite's own crash tests. It wraps the
// system's VFS and holds every write to a database, its journal or its log in memory, as the
// operating system's page cache does, until the file is synced; the file on disk holds only
// what syncs made durable. At a chosen write the power fails: each write not yet synced is
// dropped or torn (each of its 512-byte sectors new, old or garbage), what survives goes to disk,
// and every later operation fails, as in a machine that has stopped.
#pragma once

#include <cstdint>
#include <functional>

namespace quorvel::test {

class PowerCutVfs {
 public:
  static constexpr const char* kName = "powercut";

  // Registers the VFS on first use.
  static PowerCutVfs& Instance();

  // A fresh start after a reboot: files are read from disk again, nothing is pending, the power
  // is on and fails at the `cutAtWrite`-th write from now (0: never), tearing with `seed`.
  void Reset(int64_t cutAtWrite, uint64_t seed);
  // Fails the power now, unless it has failed already.
  void CutNow();
  bool PowerFailed() const;

  // `progress` is asked at the start of each sync of a log; once the sync is done, the value it
  // gave is durable. Durable() is the largest value made durable since the last Reset.
  void SetProgress(std::function<int64_t()> progress);
  int64_t Durable() const;
  // Writes seen since the last Reset.
  int64_t Writes() const;
};

}  // namespace quorvel::test
