// The device's real clock: UTC from the system's real-time clock and the local offset of the
// operating system's time zone at the current instant.
#pragma once

#include "platform/clock.hpp"

namespace quorvel {

class SystemClock final : public Clock {
 public:
  int64_t UtcTicks() const override;
  int32_t LocalOffsetMinutes() const override;
};

}  // namespace quorvel
