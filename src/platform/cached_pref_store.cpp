// The in-memory key set and the pending changes shared by the preference stores.
#include "platform/cached_pref_store.hpp"

#include <utility>

namespace quorvel {

// A key that holds a string gives the default here, just as a missing key does, because get_if
// yields null for the other type.
int32_t CachedPrefStore::GetInt(std::string_view key, int32_t defaultValue) const {
  const auto found = slots_.find(key);
  if (found == slots_.end()) return defaultValue;
  const auto* value = std::get_if<int32_t>(&found->second.value);
  return value != nullptr ? *value : defaultValue;
}

std::string CachedPrefStore::GetString(std::string_view key, std::string_view defaultValue) const {
  const auto found = slots_.find(key);
  if (found == slots_.end()) return std::string(defaultValue);
  const auto* value = std::get_if<std::string>(&found->second.value);
  return value != nullptr ? *value : std::string(defaultValue);
}

bool CachedPrefStore::HasKey(std::string_view key) const {
  return slots_.contains(key);
}

void CachedPrefStore::Set(std::string_view key, PrefValue value) {
  auto found = slots_.find(key);
  if (found == slots_.end()) {
    // A new slot starts with dirty false, so it goes on to the check below and is queued.
    found = slots_.emplace(std::string(key), Slot{std::move(value)}).first;
  } else if (found->second.value == value) {
    // Equality covers the type too: the string "5" written over the integer 5 counts as a change.
    return;
  } else {
    found->second.value = std::move(value);
  }
  // The flag keeps a slot in dirty_ at most once. Writing 1 and then 2 before a commit queues one
  // entry, and Persist reads 2 through the iterator, which stays valid while other keys are added.
  if (!found->second.dirty) {
    found->second.dirty = true;
    dirty_.push_back(found);
  }
}

void CachedPrefStore::SetInt(std::string_view key, int32_t value) {
  Set(key, value);
}

void CachedPrefStore::SetString(std::string_view key, std::string_view value) {
  Set(key, std::string(value));
}

bool CachedPrefStore::Commit() {
  // Returning before the flags are cleared keeps the same changes queued for the next attempt.
  if (!Persist(Changes{erasePending_, dirty_})) return false;
  for (const SlotMap::iterator& slot : dirty_) slot->second.dirty = false;
  dirty_.clear();
  erasePending_ = false;
  return true;
}

void CachedPrefStore::DeleteAll() {
  // dirty_ holds iterators into slots_, so it must not outlive the slots.
  dirty_.clear();
  slots_.clear();
  erasePending_ = true;
  Commit();
}

std::vector<PrefEntry> CachedPrefStore::Entries() const {
  std::vector<PrefEntry> entries;
  entries.reserve(slots_.size());
  for (const auto& [key, slot] : slots_) entries.push_back({key, slot.value});
  return entries;
}

void CachedPrefStore::Reset(std::map<std::string, PrefValue, std::less<>> entries) {
  dirty_.clear();
  erasePending_ = false;
  slots_.clear();
  // Map keys are const, so the key is copied while the value is moved.
  for (auto& [key, value] : entries) slots_.emplace(key, Slot{std::move(value)});
}

}  // namespace quorvel
