// Desktop device services on POSIX.
#include "platform/desktop/desktop_device.hpp"

#include <ifaddrs.h>
#include <net/if.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <SDL.h>
#include <thread>
#include <utility>

#include "platform/log.hpp"

extern char** environ;

namespace quorvel {
namespace {

std::filesystem::path EnvFolder(const char* variable, const char* homeRelative) {
  const char* value = std::getenv(variable);
  // XDG base directories must be absolute; a relative value is ignored.
  if (value != nullptr && value[0] == '/') return value;
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home != nullptr ? home : ".") / homeRelative;
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

bool IsOpenableLink(std::string_view url) {
  const bool web =
      StartsWithIgnoringCase(url, "https://") || StartsWithIgnoringCase(url, "http://");
  const bool clean = std::none_of(url.begin(), url.end(), [](char c) {
    return static_cast<unsigned char>(c) <= ' ' || c == 0x7f;
  });
  return web && clean && url.find("://") + 3 < url.size();
}

// An absolute path with symbolic links resolved as far as it exists, without a trailing slash.
std::filesystem::path Resolved(const std::string& path) {
  std::error_code ec;
  std::filesystem::path resolved = std::filesystem::weakly_canonical(path, ec);
  if (ec) resolved = std::filesystem::absolute(path, ec).lexically_normal();
  if (resolved.filename().empty() && resolved.has_parent_path()) resolved = resolved.parent_path();
  return resolved;
}

// True when `inner` is `outer` or lies below it.
bool IsWithin(const std::filesystem::path& inner, const std::filesystem::path& outer) {
  const auto [outerStop, innerStop] =
      std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end());
  return outerStop == outer.end();
}

}  // namespace

std::string DefaultSavePath() {
  return (EnvFolder("XDG_DATA_HOME", ".local/share") / "quorvel" / "save.db").string();
}

DesktopPaths DefaultDesktopPaths() {
  const std::filesystem::path cache = EnvFolder("XDG_CACHE_HOME", ".cache") / "quorvel";
  return {(cache / "ads").string(), (cache / "tmp").string(), DefaultSavePath()};
}

DesktopDevice::DesktopDevice(DesktopPaths paths, std::string urlOpener)
    : paths_(std::move(paths)), urlOpener_(std::move(urlOpener)) {}

DesktopDevice::~DesktopDevice() {
  ReapOpeners();
}

bool DesktopDevice::IsNetworkReachable() const {
  ifaddrs* interfaces = nullptr;
  if (getifaddrs(&interfaces) != 0) return true;  // cannot tell: let the request find out
  bool reachable = false;
  for (const ifaddrs* entry = interfaces; entry != nullptr; entry = entry->ifa_next) {
    const bool up = (entry->ifa_flags & IFF_UP) != 0 && (entry->ifa_flags & IFF_RUNNING) != 0;
    const bool loopback = (entry->ifa_flags & IFF_LOOPBACK) != 0;
    const bool addressed = entry->ifa_addr != nullptr && (entry->ifa_addr->sa_family == AF_INET ||
                                                          entry->ifa_addr->sa_family == AF_INET6);
    if (up && !loopback && addressed) {
      reachable = true;
      break;
    }
  }
  freeifaddrs(interfaces);
  return reachable;
}

void DesktopDevice::OpenUrl(std::string_view url) {
  ReapOpeners();
  if (!IsOpenableLink(url)) {
    LogLine("device: refused to open a link that is not a plain http(s) address");
    return;
  }
  std::string link(url);
  char* argv[] = {urlOpener_.data(), link.data(), nullptr};
  pid_t pid = 0;
  // An argument vector, never a shell: the link cannot be read as a command.
  const int rc = posix_spawnp(&pid, urlOpener_.c_str(), nullptr, nullptr, argv, environ);
  if (rc != 0) {
    LogLine("device: cannot start " + urlOpener_ + ": " + std::generic_category().message(rc));
    return;
  }
  // The opener is waited for on a thread of its own, so it is reaped the moment it ends however
  // long it runs (an opener may stay until the browser it started closes), and only this child
  // is waited for: other code may wait for children of its own.
  try {
    std::thread([pid] {
      while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
      }
    }).detach();
  } catch (const std::system_error&) {
    openers_.push_back(pid);  // no thread to spare: reaped at the next link or at the end
  }
}

void DesktopDevice::ReapOpeners() {
  std::erase_if(openers_, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

bool DesktopDevice::DeleteFolder(const std::string& folder) {
  if (folder.empty()) return true;  // this device has no such folder
  const std::filesystem::path target = Resolved(folder);
  if (target == target.root_path()) {
    LogLine("device: refused to delete " + target.string());
    return false;
  }
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/' && IsWithin(Resolved(home), target)) {
    LogLine("device: refused to delete " + target.string() + ": it holds the home folder");
    return false;
  }
  if (!paths_.savePath.empty() && IsWithin(Resolved(paths_.savePath), target)) {
    LogLine("device: refused to delete " + target.string() + ": it holds the save");
    return false;
  }
  std::error_code ec;
  std::filesystem::remove_all(target, ec);
  if (ec) {
    LogLine("device: cannot delete " + target.string() + ": " + ec.message());
    return false;
  }
  return true;
}

bool DesktopDevice::DeletePersistentDataFolder() {
  return DeleteFolder(paths_.persistentData);
}

bool DesktopDevice::DeleteTemporaryCacheFolder() {
  return DeleteFolder(paths_.temporaryCache);
}

bool DesktopDevice::SetClipboardText(std::string_view text) {
  return SDL_SetClipboardText(std::string(text).c_str()) == 0;
}

void DesktopDevice::ReadClipboardText(ClipboardReader done) {
  if (SDL_HasClipboardText() != SDL_TRUE) {
    done(std::nullopt);
    return;
  }
  char* text = SDL_GetClipboardText();
  std::optional<std::string> read;
  if (text != nullptr && text[0] != '\0') read = std::string(text);
  SDL_free(text);
  done(std::move(read));
}

}  // namespace quorvel
