// The platform services a game runs on, handed to it by its host. The game never reaches the OS
// directly, so the same code runs in the window, in the headless runner and in the browser.
#pragma once

#include "platform/ad_service.hpp"
#include "platform/anti_addiction.hpp"
#include "platform/audio.hpp"
#include "platform/clock.hpp"
#include "platform/device.hpp"
#include "platform/http_client.hpp"
#include "platform/pref_store.hpp"
#include "platform/random.hpp"
#include "platform/settings.hpp"

namespace quorvel {

struct Services {
  PrefStore& store;
  const Clock& clock;
  Random& random;
  Audio& audio;
  HttpClient& http;
  Device& device;
  AdService& ads;
  AntiAddiction& antiAddiction;
  const Settings& settings;
};

}  // namespace quorvel
