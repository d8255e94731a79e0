// The hosts' own texts (host_texts.hpp).
#include "text/host_texts.hpp"

namespace quorvel {

std::string_view SaveRestoredText() {
  return "存档损坏，已恢复最近的备份";
}

std::string_view SaveStartedFreshText() {
  return "存档损坏且无备份，已开始新游戏";
}

std::string_view AdVideoTitleText() {
  return "广告";
}

std::string_view AdVideoSloganText() {
  return "长按蓄力，松手挥斧";
}

std::string_view AdVideoTipsText() {
  return "看完视频即可获得奖励";
}

std::string_view AdVideoCloseText() {
  return "关闭";
}

}  // namespace quorvel
