// In-memory preference store with commit semantics and a crash switch.
#include "platform/memory_pref_store.hpp"

#include <utility>

namespace quorvel {

int32_t MemoryPrefStore::GetInt(std::string_view key, int32_t defaultValue) const {
  const auto found = current_.find(key);
  if (found == current_.end()) return defaultValue;
  const auto* value = std::get_if<int32_t>(&found->second);
  return value != nullptr ? *value : defaultValue;
}

std::string MemoryPrefStore::GetString(std::string_view key, std::string_view defaultValue) const {
  const auto found = current_.find(key);
  if (found == current_.end()) return std::string(defaultValue);
  const auto* value = std::get_if<std::string>(&found->second);
  return value != nullptr ? *value : std::string(defaultValue);
}

bool MemoryPrefStore::HasKey(std::string_view key) const {
  return current_.contains(key);
}

void MemoryPrefStore::Set(std::string_view key, PrefValue value) {
  auto found = current_.find(key);
  if (found == current_.end()) {
    current_.emplace(std::string(key), std::move(value));
  } else {
    found->second = std::move(value);
  }
  if (!dirty_.contains(key)) dirty_.emplace(key);
}

void MemoryPrefStore::SetInt(std::string_view key, int32_t value) {
  Set(key, value);
}

void MemoryPrefStore::SetString(std::string_view key, std::string_view value) {
  Set(key, std::string(value));
}

bool MemoryPrefStore::Commit() {
  if (refuseCommits_) return false;
  if (pendingDeleteAll_) committed_.clear();
  for (const std::string& key : dirty_) committed_.insert_or_assign(key, current_.at(key));
  dirty_.clear();
  pendingDeleteAll_ = false;
  ++commitCount_;
  return true;
}

void MemoryPrefStore::DeleteAll() {
  current_.clear();
  dirty_.clear();
  if (refuseCommits_) {
    pendingDeleteAll_ = true;  // the storage refused; the erase goes out with the next commit
  } else {
    committed_.clear();
  }
}

std::vector<PrefEntry> MemoryPrefStore::Entries() const {
  std::vector<PrefEntry> entries;
  entries.reserve(current_.size());
  for (const auto& [key, value] : current_) entries.push_back({key, value});
  return entries;
}

void MemoryPrefStore::SimulateCrash() {
  current_ = committed_;
  dirty_.clear();
  pendingDeleteAll_ = false;
}

}  // namespace quorvel
