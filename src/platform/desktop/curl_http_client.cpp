// libcurl multi transfers driven from the game thread. Callbacks run only from Poll(), after the
// transfer has been detached, so they may start or cancel requests freely.
#include "platform/desktop/curl_http_client.hpp"

#include <mutex>
#include <utility>

namespace quorvel {

struct CurlHttpClient::Transfer {
  HttpRequestId id = 0;
  CURL* easy = nullptr;
  std::function<void(const HttpResponse&)> done;
  HttpResponse response;
  char errorText[CURL_ERROR_SIZE] = {};
};

namespace {

void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

size_t DiscardBody(char*, size_t size, size_t count, void*) {
  return size * count;
}

std::string_view TrimSpaces(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

// Called once per header line, status lines included.
size_t CollectHeader(char* data, size_t size, size_t count, void* user) {
  auto& response = *static_cast<HttpResponse*>(user);
  const std::string_view line(data, size * count);
  // A new status line starts another response (an interim 1xx or a proxy's answer); only the
  // headers of the last one belong to the result.
  if (line.starts_with("HTTP/")) {
    response.headers.clear();
  } else if (const auto colon = line.find(':'); colon != std::string_view::npos && colon > 0) {
    response.headers.emplace_back(std::string(line.substr(0, colon)),
                                  std::string(TrimSpaces(line.substr(colon + 1))));
  }
  return size * count;
}

}  // namespace

CurlHttpClient::CurlHttpClient(int32_t timeoutMs) : timeoutMs_(timeoutMs) {
  InitCurlOnce();
  multi_ = curl_multi_init();
}

CurlHttpClient::~CurlHttpClient() {
  for (auto& [id, transfer] : transfers_) {
    if (transfer->easy != nullptr) {
      curl_multi_remove_handle(multi_, transfer->easy);
      curl_easy_cleanup(transfer->easy);
    }
  }
  if (multi_ != nullptr) curl_multi_cleanup(multi_);
}

HttpRequestId CurlHttpClient::Get(std::string url, std::function<void(const HttpResponse&)> done) {
  const HttpRequestId id = nextId_++;
  auto transfer = std::make_unique<Transfer>();
  transfer->id = id;
  transfer->done = std::move(done);
  CURL* easy = multi_ != nullptr ? curl_easy_init() : nullptr;
  if (easy == nullptr) {
    transfer->response.error = "could not create a transfer";
    failedAtStart_.push_back(id);
    transfers_.emplace(id, std::move(transfer));
    return id;
  }
  transfer->easy = easy;
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(timeoutMs_));
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
#if LIBCURL_VERSION_NUM >= 0x075700
  // A name still being resolved when the transfer ends (cancelled, timed out, the game closing)
  // leaves its resolver thread to finish alone instead of being waited for: a DNS server that
  // does not answer would otherwise hold the frame loop, or the game's exit, for seconds.
  curl_easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);
#endif
  curl_easy_setopt(easy, CURLOPT_USERAGENT, "quorvel/1");
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, DiscardBody);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, CollectHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer->response);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
  curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
  if (curl_multi_add_handle(multi_, easy) != CURLM_OK) {
    curl_easy_cleanup(easy);
    transfer->easy = nullptr;
    transfer->response.error = "could not start the transfer";
    failedAtStart_.push_back(id);
  }
  transfers_.emplace(id, std::move(transfer));
  return id;
}

void CurlHttpClient::Remove(Transfer& transfer) {
  if (transfer.easy != nullptr) {
    curl_multi_remove_handle(multi_, transfer.easy);
    curl_easy_cleanup(transfer.easy);
    transfer.easy = nullptr;
  }
}

void CurlHttpClient::Cancel(HttpRequestId id) {
  const auto found = transfers_.find(id);
  if (found == transfers_.end()) return;
  Remove(*found->second);
  transfers_.erase(found);
}

void CurlHttpClient::Poll() {
  if (transfers_.empty()) return;

  // Gather what finished before running any callback: a callback may cancel a request that
  // finished in the same round, and then that one must stay silent.
  std::vector<std::pair<HttpRequestId, CURLcode>> finished;
  for (const HttpRequestId id : failedAtStart_) finished.emplace_back(id, CURLE_FAILED_INIT);
  failedAtStart_.clear();
  int running = 0;
  curl_multi_perform(multi_, &running);
  int queued = 0;
  while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
    if (message->msg != CURLMSG_DONE) continue;
    Transfer* transfer = nullptr;
    curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
    if (transfer != nullptr) finished.emplace_back(transfer->id, message->data.result);
  }

  for (const auto& [id, result] : finished) {
    const auto found = transfers_.find(id);
    if (found == transfers_.end()) continue;
    std::unique_ptr<Transfer> transfer = std::move(found->second);
    transfers_.erase(found);
    HttpResponse& response = transfer->response;
    if (transfer->easy != nullptr) {
      if (result == CURLE_OK) {
        long status = 0;
        curl_easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &status);
        response.ok = true;
        response.status = static_cast<int32_t>(status);
      } else {
        response.error =
            transfer->errorText[0] != '\0' ? transfer->errorText : curl_easy_strerror(result);
      }
      Remove(*transfer);
    }
    if (!response.ok) response.headers.clear();
    if (transfer->done) transfer->done(response);
  }
}

}  // namespace quorvel
