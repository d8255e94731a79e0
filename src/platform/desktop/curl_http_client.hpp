// HttpClient on libcurl, each transfer in a process of its own (quorvel-fetch, beside the
// program): libcurl and its TLS libraries never load into the game, whose memory stays that
// much smaller for the one request a run makes. Transfers are collected only inside Poll(),
// which never blocks. Certificates and host names are verified, each request has a time limit,
// response headers are collected and bodies are discarded. Cancelling or destroying ends the
// transfer's process at once.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/http_client.hpp"

namespace quorvel {

class CurlHttpClient final : public HttpClient {
 public:
  static constexpr int32_t kDefaultTimeoutMs = 10'000;

  // `helper`: the transfer program; empty: quorvel-fetch in the folder of the running program.
  explicit CurlHttpClient(int32_t timeoutMs = kDefaultTimeoutMs, std::string helper = {});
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

  void End(Transfer& transfer);

  int32_t timeoutMs_;
  std::string helper_;
  HttpRequestId nextId_ = 1;
  std::unordered_map<HttpRequestId, std::unique_ptr<Transfer>> transfers_;
};

}  // namespace quorvel
