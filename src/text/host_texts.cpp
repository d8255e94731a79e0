// The host's save notices (host_texts.hpp).
#include "text/host_texts.hpp"

namespace quorvel {

std::string_view SaveRestoredText() {
  return "存档损坏，已恢复最近的备份";
}

std::string_view SaveStartedFreshText() {
  return "存档损坏且无备份，已开始新游戏";
}

}  // namespace quorvel
