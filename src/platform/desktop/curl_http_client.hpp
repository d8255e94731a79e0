// HttpClient on libcurl's multi interface: transfers advance only inside Poll(), which never
// blocks. Certificates and host names are verified, each request has a time limit, response
// headers are collected and bodies are discarded.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <curl/curl.h>

#include "platform/http_client.hpp"

namespace quorvel {

class CurlHttpClient final : public HttpClient {
 public:
  static constexpr int32_t kDefaultTimeoutMs = 10'000;

  explicit CurlHttpClient(int32_t timeoutMs = kDefaultTimeoutMs);
  // Aborts every transfer still running; their callbacks never run.
  ~CurlHttpClient() override;
  CurlHttpClient(const CurlHttpClient&) = delete;
  CurlHttpClient& operator=(const CurlHttpClient&) = delete;

  HttpRequestId Get(std::string url, std::function<void(const HttpResponse&)> done) override;
  void Cancel(HttpRequestId id) override;
  void Poll() override;

  // Transfers started and not yet delivered or cancelled.
  size_t PendingCount() const { return transfers_.size(); }

 private:
  struct Transfer;

  void Remove(Transfer& transfer);

  CURLM* multi_ = nullptr;
  int32_t timeoutMs_;
  HttpRequestId nextId_ = 1;
  std::unordered_map<HttpRequestId, std::unique_ptr<Transfer>> transfers_;
  std::vector<HttpRequestId> failedAtStart_;  // reported by the next Poll
};

}  // namespace quorvel
