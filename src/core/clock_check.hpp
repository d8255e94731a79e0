// The day check and the clock check: the daily reset of the shop, ad and time-skip counters when
// the local date passes the stored day stamp (core/day.cpp), and the comparison of the device
// clock with a web server's Date header, asked for whenever the date changes (core/web_time.cpp
// parses the header; the check is in core/clock_check.cpp). What the verdicts mean for the parts
// above reaches them through ClockEvents.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "core/game_parts.hpp"
#include "platform/http_client.hpp"

namespace quorvel {

struct ClockEvents {
  // The daily counters were reset (a new day, or a time skip's reset).
  std::function<void()> newDay;
  // The device clock is off by half an hour or more.
  std::function<void()> clockWrong;
  // The clock is right, but the play clock was stamped beyond the true time: the absence paid
  // since the last check was measured on a clock that has been put right since.
  std::function<void()> absenceUnproven;
  // The clock is right and the absence paid since the last check really passed.
  std::function<void()> absenceProven;
};

class ClockCheck final : public GamePart {
 public:
  using GamePart::GamePart;
  // The game is closing: checks in flight are cancelled.
  void Shutdown();
  void SetEvents(ClockEvents events) { events_ = std::move(events); }

  // The frame's part: a check asked for and due is sent.
  void Update();
  void UpdateInGameLastDay(bool onlyTimeFlyReset);
  void GetWebTimeToCheatCheck();
  // A check is asked for: sent at the next frame, once a failed check's back-off has passed.
  void RequestWebTimeCheck() { needGetWebTimeToCheatCheck = true; }

 private:
  void OnWebTime(const HttpResponse& response);
  // After a clock check that found the device clock right: stamps beyond the trusted time are
  // brought back to it.
  void RepairFutureStamps(int64_t webSeconds);

  ClockEvents events_;
  bool needGetWebTimeToCheatCheck = false;
  int32_t lastDayTemp = 0;
  // Web-time checks in flight, and the back-off after a failed one (seconds of play time).
  std::vector<HttpRequestId> webTimeRequests;
  double webTimeRetryAt = 0.0;
  float webTimeRetryDelay = 0.0f;
};

}  // namespace quorvel
