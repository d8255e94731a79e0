// Deterministic services for the benchmarks that run the whole game: a fixed clock and seed,
// recorded audio and device, a scripted time server.
#pragma once

#include "core/services.hpp"
#include "platform/scripted_http_client.hpp"

namespace quorvel {

struct BenchServices {
  Services For(PrefStore& store) { return {store, clock, random, audio, http, device, settings}; }

  ManualClock clock{1'798'632'000, 480};
  SeededRandom random{1};
  RecordingAudio audio;
  ScriptedHttpClient http;
  RecordingDevice device;
  Settings settings = Settings::Defaults();
};

}  // namespace quorvel
