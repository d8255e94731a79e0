// HttpClient for tests and the headless runner: every request is answered at the next Poll()
// as the caller has scripted the server (a Date header, no Date header, or a failure), and
// requests are counted. A new client fails every request until told otherwise.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>

#include "platform/http_client.hpp"

namespace quorvel {

class ScriptedHttpClient final : public HttpClient {
 public:
  // Answers from now on with a "Date" header holding `text`, or what `date` returns at each
  // answer (a server's clock that moves on).
  void AnswerWithDate(std::string text);
  void AnswerWithDate(std::function<std::string()> date);
  void AnswerWithoutDate();
  void FailRequests();

  // An unreachable network makes every request fail, whatever the mode.
  bool reachable = true;

  HttpRequestId Get(std::string url, std::function<void(const HttpResponse&)> done) override;
  void Cancel(HttpRequestId id) override;
  // Answers the requests made before this call, in the order they were made, as scripted at
  // the moment of answering.
  void Poll() override;

  int64_t RequestCount() const { return requestCount_; }
  const std::string& LastUrl() const { return lastUrl_; }
  size_t PendingCount() const { return pending_.size(); }

 private:
  enum class Mode { kDate, kNoDate, kFail };
  struct Pending {
    HttpRequestId id;
    std::function<void(const HttpResponse&)> done;
  };

  HttpResponse Answer() const;

  Mode mode_ = Mode::kFail;
  std::function<std::string()> date_;
  HttpRequestId nextId_ = 1;
  std::deque<Pending> pending_;  // in request order
  int64_t requestCount_ = 0;
  std::string lastUrl_;
};

}  // namespace quorvel
