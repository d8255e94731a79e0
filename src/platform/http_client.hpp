// Asynchronous HTTP GET. Requests never block the caller; completions are delivered from Poll(),
// which the frame loop calls on the game thread.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvel {

struct HttpResponse {
  bool ok = false;     // the transfer completed (any HTTP status); false on a network error
  int32_t status = 0;  // HTTP status code when ok
  std::string error;   // reason when !ok
  std::vector<std::pair<std::string, std::string>> headers;  // in arrival order, as received

  // The first header whose name matches without regard to case.
  std::optional<std::string> Header(std::string_view name) const;
};

using HttpRequestId = uint64_t;

class HttpClient {
 public:
  virtual ~HttpClient() = default;
  // Starts a GET with certificate validation. `done` runs once, from a later Poll().
  virtual HttpRequestId Get(std::string url, std::function<void(const HttpResponse&)> done) = 0;
  // Drops a request; its callback never runs. Unknown or finished ids are ignored.
  virtual void Cancel(HttpRequestId id) = 0;
  // Advances transfers and runs the callbacks of those that finished.
  virtual void Poll() = 0;
};

}  // namespace quorvel
