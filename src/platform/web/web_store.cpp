// The browser's save over a page's storage: value texts, the undo entry and the commit.
#include "platform/web/web_store.hpp"

#include <charconv>
#include <map>
#include <utility>

#include "platform/log.hpp"

namespace quorvel {

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

// Printable ASCII stays, but for the backslash; every other byte is written \xHH. The text never
// holds a control character, so a tab and a line break can separate such texts.
void AppendEscaped(std::string& out, std::string_view text) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7f && c != '\\') {
      out += c;
    } else {
      out += "\\x";
      out += kHexDigits[byte >> 4];
      out += kHexDigits[byte & 0xf];
    }
  }
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The bytes an escaped text stands for; nothing when a backslash does not begin \xHH.
std::optional<std::string> Unescape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    if (i + 3 >= text.size() || text[i + 1] != 'x') return std::nullopt;
    const int high = HexValue(text[i + 2]);
    const int low = HexValue(text[i + 3]);
    if (high < 0 || low < 0) return std::nullopt;
    out += static_cast<char>(high << 4 | low);
    i += 3;
  }
  return out;
}

std::optional<int32_t> ReadInt(std::string_view text) {
  int32_t value = 0;
  const char* end = text.data() + text.size();
  const auto [at, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || at != end) return std::nullopt;
  return value;
}

bool IsSaveKey(std::string_view key) {
  return key.substr(0, WebPrefStore::kKeyPrefix.size()) == WebPrefStore::kKeyPrefix;
}

}  // namespace

std::string EncodeWebValue(const PrefValue& value) {
  if (const int32_t* number = std::get_if<int32_t>(&value)) return std::to_string(*number);
  std::string out = "\"";
  AppendEscaped(out, std::get<std::string>(value));
  out += '"';
  return out;
}

PrefValue DecodeWebValue(std::string_view stored) {
  if (const std::optional<int32_t> number = ReadInt(stored)) return *number;
  if (stored.size() >= 2 && stored.front() == '"' && stored.back() == '"') {
    if (std::optional<std::string> text = Unescape(stored.substr(1, stored.size() - 2))) {
      return std::move(*text);
    }
  }
  return std::string(stored);
}

namespace {

// A storage entry a commit replaces, and what it held (none: it was absent).
struct Undo {
  std::string key;  // prefix included
  std::optional<std::string> old;
};

// The undo entry: a line per storage entry, its key, a tab, then "-" when it was absent or "="
// and the text it held, both escaped.
std::string WriteUndo(const std::vector<Undo>& undo) {
  std::string out;
  for (const Undo& entry : undo) {
    AppendEscaped(out, entry.key);
    out += entry.old ? "\t=" : "\t-";
    if (entry.old) AppendEscaped(out, *entry.old);
    out += '\n';
  }
  return out;
}

std::optional<std::vector<Undo>> ReadUndo(std::string_view text) {
  std::vector<Undo> undo;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    if (end == std::string_view::npos) return std::nullopt;
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end + 1);
    const size_t tab = line.find('\t');
    if (tab == std::string_view::npos || tab + 1 >= line.size()) return std::nullopt;
    std::optional<std::string> key = Unescape(line.substr(0, tab));
    const char mark = line[tab + 1];
    const std::string_view rest = line.substr(tab + 2);
    if (!key || !IsSaveKey(*key) || (mark != '=' && mark != '-') ||
        (mark == '-' && !rest.empty())) {
      return std::nullopt;
    }
    Undo entry{std::move(*key), std::nullopt};
    if (mark == '=') {
      entry.old = Unescape(rest);
      if (!entry.old) return std::nullopt;
    }
    undo.push_back(std::move(entry));
  }
  return undo;
}

// Puts every entry of `undo` back; false when the storage refused one of them.
bool Restore(WebStorage& storage, const std::vector<Undo>& undo) {
  bool restored = true;
  for (const Undo& entry : undo) {
    if (entry.old) {
      restored = storage.Set(entry.key, *entry.old) && restored;
    } else {
      storage.Remove(entry.key);
    }
  }
  return restored;
}

// Rolls back the commit that the storage's undo entry records, if there is one; false when the
// storage refused (the undo entry then stays for the next try). An unreadable undo entry (an
// edit by hand) is dropped.
bool FinishInterruptedCommit(WebStorage& storage) {
  const std::optional<std::string> record = storage.Get(WebPrefStore::kUndoKey);
  if (!record) return true;
  const std::optional<std::vector<Undo>> undo = ReadUndo(*record);
  if (undo && !Restore(storage, *undo)) return false;
  if (!undo) LogLine("save: an unreadable undo entry was dropped");
  storage.Remove(WebPrefStore::kUndoKey);
  return true;
}

}  // namespace

WebPrefStore::WebPrefStore(WebStorage& storage) : storage_(storage) {
  std::map<std::string, PrefValue, std::less<>> entries;
  for (const std::string& key : storage_.Keys()) {
    if (!IsSaveKey(key)) continue;
    if (const std::optional<std::string> stored = storage_.Get(key)) {
      entries.insert_or_assign(key.substr(kKeyPrefix.size()), DecodeWebValue(*stored));
    }
  }
  // A commit cut short: what it replaced is read back, whether or not the storage takes it now.
  if (const std::optional<std::string> record = storage_.Get(kUndoKey)) {
    if (const std::optional<std::vector<Undo>> undo = ReadUndo(*record)) {
      for (const Undo& entry : *undo) {
        const std::string name = entry.key.substr(kKeyPrefix.size());
        if (entry.old) {
          entries.insert_or_assign(name, DecodeWebValue(*entry.old));
        } else {
          entries.erase(name);
        }
      }
    }
    if (!FinishInterruptedCommit(storage_)) {
      refused_ = true;
      LogLine("save: the browser's storage refused to undo an unfinished commit");
    }
  }
  Reset(std::move(entries));
}

bool WebPrefStore::Persist(const Changes& changes) {
  auto refuse = [this] {
    if (!refused_) LogLine("save: the browser's storage refused a commit; playing on in memory");
    refused_ = true;
    return false;
  };
  if (changes.empty()) return true;
  if (!FinishInterruptedCommit(storage_)) return refuse();

  // Every storage entry this commit changes, with its new text (none: removed).
  std::map<std::string, std::optional<std::string>, std::less<>> next;
  if (changes.eraseAll) {
    for (std::string& key : storage_.Keys()) {
      if (IsSaveKey(key)) next.emplace(std::move(key), std::nullopt);
    }
  }
  for (const SlotMap::iterator& slot : changes.written) {
    next.insert_or_assign(std::string(kKeyPrefix) + slot->first,
                          EncodeWebValue(slot->second.value));
  }
  std::vector<Undo> undo;
  for (const auto& [key, text] : next) {
    std::optional<std::string> old = storage_.Get(key);
    if (old != text) undo.push_back({key, std::move(old)});
  }
  if (undo.empty()) {
    refused_ = false;
    return true;
  }

  if (!storage_.Set(kUndoKey, WriteUndo(undo))) return refuse();
  for (const Undo& entry : undo) {
    const std::optional<std::string>& text = next.find(entry.key)->second;
    if (!text) {
      storage_.Remove(entry.key);
    } else if (!storage_.Set(entry.key, *text)) {
      // What was written goes back; if even that is refused, the undo entry stays and the next
      // commit or start finishes the job.
      if (Restore(storage_, undo)) storage_.Remove(kUndoKey);
      return refuse();
    }
  }
  storage_.Remove(kUndoKey);
  if (refused_) LogLine("save: the browser's storage takes commits again");
  refused_ = false;
  return true;
}

}  // namespace quorvel
