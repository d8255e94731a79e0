// In-memory preference store with commit semantics and a crash switch.
#include "platform/memory_pref_store.hpp"

namespace quorvel {

bool MemoryPrefStore::Persist(const Changes& changes) {
  if (refuseCommits_) return false;
  if (changes.eraseAll) committed_.clear();
  for (const SlotMap::iterator& slot : changes.written) {
    committed_.insert_or_assign(slot->first, slot->second.value);
  }
  ++commitCount_;
  return true;
}

void MemoryPrefStore::SimulateCrash() {
  Reset(committed_);
}

}  // namespace quorvel
