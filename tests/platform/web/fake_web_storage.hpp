// A page's storage for the tests: its entries in a map, with switches for a storage that refuses
// writes (full or turned off) and for a tab killed in the middle of a commit.
#pragma once

#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/web/web_store.hpp"

namespace quorvel::test {

class FakeWebStorage final : public WebStorage {
 public:
  std::map<std::string, std::string, std::less<>> entries;
  // The most it holds, keys and values together, as a browser counts a page's storage.
  size_t quota = std::numeric_limits<size_t>::max();
  // At least 0: that many more writes are taken, and every later one is refused.
  int setsBeforeRefusal = -1;
  // At least 0: that many more writes or removals reach the storage; after them the tab is dead
  // and nothing more does (its calls still seem to succeed, as nobody is left to see otherwise).
  int writesBeforeKill = -1;
  int writes = 0;  // writes and removals that reached the storage

  std::vector<std::string> Keys() const override {
    std::vector<std::string> keys;
    for (const auto& [key, value] : entries) keys.push_back(key);
    return keys;
  }
  std::optional<std::string> Get(std::string_view key) const override {
    const auto found = entries.find(key);
    if (found == entries.end()) return std::nullopt;
    return found->second;
  }
  bool Set(std::string_view key, std::string_view value) override {
    if (Dead()) return true;
    if (setsBeforeRefusal == 0) return false;
    const auto found = entries.find(key);
    const size_t replaced = found == entries.end() ? 0 : key.size() + found->second.size();
    if (Size() - replaced + key.size() + value.size() > quota) return false;
    if (setsBeforeRefusal > 0) --setsBeforeRefusal;
    entries.insert_or_assign(std::string(key), std::string(value));
    ++writes;
    return true;
  }
  void Remove(std::string_view key) override {
    if (Dead()) return;
    if (const auto found = entries.find(key); found != entries.end()) entries.erase(found);
    ++writes;
  }

  size_t Size() const {
    size_t size = 0;
    for (const auto& [key, value] : entries) size += key.size() + value.size();
    return size;
  }

 private:
  bool Dead() {
    if (writesBeforeKill < 0) return false;
    if (writesBeforeKill == 0) return true;
    --writesBeforeKill;
    return false;
  }
};

}  // namespace quorvel::test
