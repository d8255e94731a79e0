// The browser's save: the store's keys in the page's storage (localStorage), one entry per key
// under one prefix, each commit writing only the keys it changed. Nothing here touches the
// browser: the page's storage is reached through WebStorage, so the tests run the same code on a
// storage of their own.
//
// A commit is whole or absent. localStorage writes one entry at a time, so before the first write
// a commit records the entries it is about to replace in one undo entry, and removes it after the
// last. An undo entry found when the save opens is a commit cut short (the tab was killed midway):
// the entries it names get their old values back, and the save opens as it was before that
// commit. A storage that refuses a write (full, or turned off by the player) gets its old entries
// back at once; the commit reports the refusal and its writes stay pending for the next one.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cached_pref_store.hpp"

namespace quorvel {

// Text under text keys, as a page's storage holds it.
class WebStorage {
 public:
  virtual ~WebStorage() = default;
  virtual std::vector<std::string> Keys() const = 0;
  virtual std::optional<std::string> Get(std::string_view key) const = 0;
  // False when the storage refuses: it is full, or the page may not keep anything.
  virtual bool Set(std::string_view key, std::string_view value) = 0;
  virtual void Remove(std::string_view key) = 0;
};

// How a value is written in the page's storage, readable in the browser's tools: an integer as
// its decimal text ("-12"), a string in double quotes with every byte that is not printable ASCII,
// and the backslash, written \xHH ("\"0105\"", "\"a\\x5cb\""). Reading takes back exactly what
// was written; an integer's text outside 32 bits, or any other text (an edit by hand), reads as a
// string of that text as it stands.
std::string EncodeWebValue(const PrefValue& value);
PrefValue DecodeWebValue(std::string_view stored);

class WebPrefStore final : public CachedPrefStore {
 public:
  static constexpr std::string_view kKeyPrefix = "quorvel:";  // before every saved key
  static constexpr std::string_view kUndoKey = "quorvel#undo";

  // Opens the save held in `storage`, undoing a commit that was cut short.
  explicit WebPrefStore(WebStorage& storage);

  // Whether the last commit was refused (nothing since has succeeded).
  bool refused() const { return refused_; }

 private:
  bool Persist(const Changes& changes) override;

  WebStorage& storage_;
  bool refused_ = false;
};

}  // namespace quorvel
