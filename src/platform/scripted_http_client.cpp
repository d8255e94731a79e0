// Scripted answers for the web-time check, delivered one Poll() after the request.
#include "platform/scripted_http_client.hpp"

#include <algorithm>
#include <utility>

namespace quorvel {

void ScriptedHttpClient::AnswerWithDate(std::string text) {
  AnswerWithDate([text = std::move(text)] { return text; });
}

void ScriptedHttpClient::AnswerWithDate(std::function<std::string()> date) {
  mode_ = Mode::kDate;
  date_ = std::move(date);
}

void ScriptedHttpClient::AnswerWithoutDate() {
  mode_ = Mode::kNoDate;
}

void ScriptedHttpClient::FailRequests() {
  mode_ = Mode::kFail;
}

HttpRequestId ScriptedHttpClient::Get(std::string url,
                                      std::function<void(const HttpResponse&)> done) {
  const HttpRequestId id = nextId_++;
  ++requestCount_;
  lastUrl_ = std::move(url);
  pending_.push_back({id, std::move(done)});
  return id;
}

void ScriptedHttpClient::Cancel(HttpRequestId id) {
  std::erase_if(pending_, [id](const Pending& pending) { return pending.id == id; });
}

HttpResponse ScriptedHttpClient::Answer() const {
  HttpResponse response;
  if (!reachable) {
    response.error = "network unreachable";
    return response;
  }
  switch (mode_) {
    case Mode::kDate:
      response.ok = true;
      response.status = 200;
      response.headers = {{"Content-Type", "text/html"}, {"Date", date_()}};
      break;
    case Mode::kNoDate:
      response.ok = true;
      response.status = 200;
      response.headers = {{"Content-Type", "text/html"}};
      break;
    case Mode::kFail:
      response.error = "connection refused";
      break;
  }
  return response;
}

void ScriptedHttpClient::Poll() {
  // Requests made by the callbacks below wait for the next Poll, as a real server's would; a
  // callback may also cancel a request that is due in this round.
  const HttpRequestId lastDue = nextId_ - 1;
  while (!pending_.empty() && pending_.front().id <= lastDue) {
    Pending due = std::move(pending_.front());
    pending_.pop_front();
    if (due.done) due.done(Answer());
  }
}

}  // namespace quorvel
