// Tests of response header lookup and of the scripted client used by tests and the runner.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/scripted_http_client.hpp"

namespace quorvel {
namespace {

// Header lookup must compare whole names, ignoring case, and give nullopt when none matches. In
// the scripted client, Get only queues a request and returns its id, and Poll delivers the
// answers, so the tests poll before they check results or change the script.
TEST(HttpResponseTest, HeaderNamesIgnoreCaseAndTheFirstMatchWins) {
  HttpResponse response;
  response.headers = {{"Server", "x"}, {"date", "first"}, {"DATE", "second"}};
  EXPECT_EQ(response.Header("Date"), "first");
  EXPECT_EQ(response.Header("DATE"), "first");
  EXPECT_EQ(response.Header("sErVeR"), "x");
  EXPECT_EQ(response.Header("Dat"), std::nullopt);
  EXPECT_EQ(response.Header("Dates"), std::nullopt);
}

// The optional tells an answer without a Date header from one with an empty value.
struct Answer {
  bool ok;
  std::optional<std::string> date;
};

TEST(ScriptedHttpClientTest, AnswersAsScriptedAtTheNextPoll) {
  ScriptedHttpClient client;
  std::vector<Answer> answers;
  auto record = [&](const HttpResponse& r) { answers.push_back({r.ok, r.Header("Date")}); };

  client.AnswerWithDate("Tue, 01 Dec 2026 08:00:00 GMT");
  client.Get("https://time.example", record);
  EXPECT_TRUE(answers.empty());  // never from inside Get
  client.Poll();
  client.AnswerWithoutDate();
  client.Get("https://time.example", record);
  client.Poll();
  client.FailRequests();
  client.Get("https://time.example", record);
  client.Poll();
  client.AnswerWithDate("Tue, 01 Dec 2026 08:00:00 GMT");
  // The script still promises a dated answer, so only the lost connection can make this request
  // fail.
  client.reachable = false;
  client.Get("https://time.example", record);
  client.Poll();

  ASSERT_EQ(answers.size(), 4u);
  EXPECT_TRUE(answers[0].ok);
  EXPECT_EQ(answers[0].date, "Tue, 01 Dec 2026 08:00:00 GMT");
  EXPECT_TRUE(answers[1].ok);
  EXPECT_EQ(answers[1].date, std::nullopt);
  EXPECT_FALSE(answers[2].ok);
  EXPECT_FALSE(answers[3].ok);  // unreachable wins over the mode
  // Failed requests count too.
  EXPECT_EQ(client.RequestCount(), 4);
  EXPECT_EQ(client.LastUrl(), "https://time.example");
}

// Two requests are due in the first poll; the first cancels the second and queues a retry, which
// leaves one pending for the second poll.
TEST(ScriptedHttpClientTest, CancelSilencesAndRetriesWaitForTheNextPoll) {
  ScriptedHttpClient client;
  client.AnswerWithoutDate();
  int firstCalls = 0, retryCalls = 0;
  // Declared ahead because the first callback needs an id that exists only after the second Get;
  // it is filled in before Poll runs that callback.
  HttpRequestId cancelled = 0;
  client.Get("a", [&](const HttpResponse&) {
    ++firstCalls;
    client.Cancel(cancelled);  // due in this same round
    client.Get("retry", [&](const HttpResponse&) { ++retryCalls; });
  });
  cancelled = client.Get("b", [&](const HttpResponse&) { ADD_FAILURE() << "cancelled ran"; });
  client.Poll();
  EXPECT_EQ(firstCalls, 1);
  EXPECT_EQ(retryCalls, 0);
  EXPECT_EQ(client.PendingCount(), 1u);
  client.Poll();
  EXPECT_EQ(retryCalls, 1);
  client.Cancel(12345);  // unknown ids are ignored
  EXPECT_EQ(client.PendingCount(), 0u);
}

}  // namespace
}  // namespace quorvel
