// The hosts' own texts (host_texts.hpp).
#include "text/host_texts.hpp"

namespace quorvel {

// The view points at a string literal, which lives as long as the program, so a caller may keep it
// without copying; the other functions here work the same way.
std::string_view SaveRestoredText() {
  return "存档损坏，已恢复最近的备份";
}

std::string_view SaveStartedFreshText() {
  return "存档损坏且无备份，已开始新游戏";
}

std::string_view SettingsUnreadableText() {
  return "设置文件无法读取，已使用内置设置";
}

std::string_view SaveOtherSettingsText() {
  return "存档由其他设置写成，未作改动。请恢复当时的设置文件：";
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

std::string_view AdVideoCloseSureText() {
  return "现在关闭将拿不到奖励，\n真的不看完吗？";
}

std::string_view AdVideoContinueText() {
  return "继续观看";
}

std::string_view AdVideoCloseSureBtnText() {
  return "关闭视频";
}

const CertificationTexts& CertificationPanelTexts() {
  // Filled by position in the order of the struct's fields, so the two must change together. Being
  // static, it outlives the call that returns a reference to it.
  static constexpr CertificationTexts kTexts{
      "实名认证",
      "TapTap快速实名认证",
      "根据国家有关规定，游戏用户需完成实名认证后才能进入游戏。\n\n"
      "未成年人仅可在周五、周六、周日的20:00至21:00进行游戏。\n\n"
      "请确认您的身份：",
      "我已成年",
      "我未成年",
      "取消",
  };
  return kTexts;
}

}  // namespace quorvel
