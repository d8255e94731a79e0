// Response header lookup, with names compared without regard to ASCII case as HTTP defines.
#include "platform/http_client.hpp"

#include <algorithm>

namespace quorvel {
namespace {

char AsciiLower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return AsciiLower(x) == AsciiLower(y);
         });
}

}  // namespace

std::optional<std::string> HttpResponse::Header(std::string_view name) const {
  for (const auto& [headerName, value] : headers) {
    if (SameNameIgnoringCase(headerName, name)) return value;
  }
  return std::nullopt;
}

}  // namespace quorvel
