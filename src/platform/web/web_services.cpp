// The browser's clock, audio player, web requests and device over the page.
#include "platform/web/web_services.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/log.hpp"

namespace quorvel {

// Turns the game's calls for time, music, requests and links into calls on the page's bridge. A
// request takes two steps: Get stores the callback under a new id and asks the page, Deliver
// queues the answer, and only Poll runs the callback. Cancelling removes just the callback, so a
// queued answer without one is dropped.
int64_t BrowserClock::UtcTicks() const {
  constexpr int64_t kTicksPerMillisecond = kTicksPerSecond / 1000;
  return kUnixEpochTicks +
         static_cast<int64_t>(std::floor(bridge_.NowMilliseconds())) * kTicksPerMillisecond;
}

// With no clip set, the empty name stops the music and playing_ stays false.
void BrowserAudio::Play() {
  playing_ = !clip_.empty();
  bridge_.PlayMusic(clip_);
}

void BrowserAudio::Stop() {
  playing_ = false;
  bridge_.PlayMusic({});
}

HttpRequestId BrowserHttpClient::Get(std::string url,
                                     std::function<void(const HttpResponse&)> done) {
  const HttpRequestId id = nextId_++;
  // Stored before Fetch, since Deliver discards an answer whose id is not waiting.
  waiting_.emplace(id, std::move(done));
  bridge_.Fetch(id, url);
  return id;
}

void BrowserHttpClient::Cancel(HttpRequestId id) {
  waiting_.erase(id);
}

void BrowserHttpClient::Deliver(HttpRequestId id, HttpResponse response) {
  // A second answer arriving before Poll is queued too, but Poll finds its callback gone and skips
  // it.
  if (waiting_.contains(id)) answered_.emplace_back(id, std::move(response));
}

void BrowserHttpClient::Poll() {
  // A callback may ask again or cancel: the answers in hand are taken first.
  std::vector<std::pair<HttpRequestId, HttpResponse>> ready;
  ready.swap(answered_);
  for (auto& [id, response] : ready) {
    const auto found = waiting_.find(id);
    if (found == waiting_.end()) continue;  // cancelled since it arrived
    // Moved out and erased before the call, so the callback may change waiting_ and runs at most
    // once.
    std::function<void(const HttpResponse&)> done = std::move(found->second);
    waiting_.erase(found);
    done(response);
  }
}

bool BrowserDevice::SetClipboardText(std::string_view) {
  return false;
}

// Answers at once, before returning, with no text.
void BrowserDevice::ReadClipboardText(ClipboardReader done) {
  done(std::nullopt);
}

void BrowserDevice::OpenUrl(std::string_view url) {
  const Settings& s = settings_;
  const bool named = url == s.chatGroupLink || url == s.downloadPageLink ||
                     std::find(s.catalogueLinksAndroid.begin(), s.catalogueLinksAndroid.end(),
                               url) != s.catalogueLinksAndroid.end() ||
                     std::find(s.catalogueLinksIos.begin(), s.catalogueLinksIos.end(), url) !=
                         s.catalogueLinksIos.end();
  // Being named in the settings is not enough: the scheme is checked as well.
  if (!named || !url.starts_with("https://")) {
    LogLine("device: a link the settings do not name is not opened: " + std::string(url));
    return;
  }
  bridge_.OpenWindow(url);
}

}  // namespace quorvel
