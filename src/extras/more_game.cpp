// The linking view: the catalogue and its hints, the link code, the view's template and panels,
// and the controller's operations that open it and open links.
#include "extras/more_game.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <utility>

#include "core/game_parts.hpp"
#include "core/save_ledger.hpp"
#include "core/services.hpp"
#include "engine/builder.hpp"
#include "extras/extras_control.hpp"
#include "extras/more_game_icon.hpp"
#include "growth/skill_control.hpp"
#include "platform/log.hpp"
#include "text/formats.hpp"
#include "ui/main_screen.hpp"
#include "ui/palette.hpp"
#include "ui/screen.hpp"
#include "ui/sound.hpp"
#include "ui/view_frame.hpp"
#include "ui/view_registry.hpp"

namespace quorvel {

namespace {

// Links two games by a code that one of them makes from the other's ID and the other checks by
// making it again. The game picked on the icon ring becomes the target; its panel shows this
// game's ID and takes the code typed on a digit pad, and a right code is saved through
// ExtrasControl. The opposite panel takes another game's ID and shows a code for it. Both
// directions go through MakeLinkCode, so its arithmetic and the settings behind it must agree in
// both games. Init has to come before Start, which fills the texts, and ShowPanel switches between
// the panels.
struct CatalogueGame {
  std::string_view title;
  std::string_view version;  // from which it has the linking entry; empty when none is known
  bool boldBeforeBreak;      // its entry hint opens the bold part before the line break
};
// Ordered by game id, which counts from 1: id 2 is the second row. Inserting or reordering rows
// would change which title, version and hint an id gets.
constexpr std::array<CatalogueGame, kCatalogueGameCount> kCatalogue = {{
    {"Tarnwheel", "4.4.0", false},
    {"Quorvel", "2.4.0", false},
    {"Osketh", "3.5.0", false},
    {"Fennowar", "3.4.0", false},
    {"Gildrum", "3.3.0", true},
    {"Yaskeri", "3.4.0", false},
    {"Plenvo", "", false},
}};

// Both directions rely on this length. A link code is a two-digit prefix plus one digit per row of
// settings.linkSelection, so a code can only be accepted when that table has six rows.
constexpr size_t kGameIdDigits = 8;       // a game ID and a link code
// Together with the two digits of the game's own id this makes up the eight of kGameIdDigits;
// change one only with the other.
constexpr size_t kUserIdDigitsShown = 6;  // the player's id's part in the game ID

// True for an empty text as well, so callers that need digits test the length too.
bool AllAsciiDigits(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// An id outside the catalogue gives empty brackets, since CatalogueTitle returns nothing for it.
std::string Bracketed(int32_t gameId1toN) {
  return "《" + std::string(CatalogueTitle(gameId1toN)) + "》";
}

// Where the game gives link codes, where it shows its ID, and where to find its entry.
std::string CodeHint(int32_t gameId1toN) {
  return "这个联动码可在游戏<b>" + Bracketed(gameId1toN) +
         "</b>的主界面上的联动图标进入后\n点击“<b>获取给其他游戏的联动码</b>”按钮获得";
}
std::string IdHint(int32_t gameId1toN) {
  return "目标游戏ID可在游戏<b>" + Bracketed(gameId1toN) + "</b>的主界面上的联动图标进入查看";
}
std::string EntryHint(int32_t gameId1toN) {
  // An unknown id adds no hint. The other results begin with a line break because callers append
  // them to CodeHint or IdHint.
  if (gameId1toN < 1 || gameId1toN > kCatalogueGameCount) return {};
  const CatalogueGame& game = kCatalogue[gameId1toN - 1];
  const std::string title = Bracketed(gameId1toN);
  if (game.version.empty()) {
    return "\n若找不到联动图标，需要在" + title +
           "中\n<b>累计实际观看5个广告</b>后才会在主界面上显示联动图标";
  }
  const std::string version(game.version);
  // The two forms read the same and differ only in whether the bold tag opens before or after the
  // line break.
  const char* watched = game.boldBeforeBreak ? "或以上版本中<b>\n累计实际观看5个广告</b>"
                                             : "或以上版本中\n<b>累计实际观看5个广告</b>";
  return "\n若找不到联动图标，请先更新目标游戏到" + version + "或以上版本\n需要在" + title +
         version + watched + "后才会在主界面上显示联动图标";
}

// A digit pad: keys 1 to 9 and 0 in six columns, then a key two columns wide that empties what
// was typed.
void BuildDigitPad(NodeBuilder& area, const std::string& numName, const std::string& cleanName,
                   float topY, const std::function<void(int32_t)>& onDigit,
                   std::function<void()> onClean) {
  constexpr float kKeyStep = 102.0f;
  constexpr float kRowStep = 100.0f;
  constexpr int32_t kColumns = 6;
  constexpr std::array<int32_t, 10> kDigits = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0};
  for (size_t i = 0; i < kDigits.size(); ++i) {
    const int32_t digit = kDigits[i];
    // Centres the six columns on 0: column 0 lies at -2.5 * 102 = -255 and column 5 at 255. Index
    // 6, the digit 7, starts the second row, and index 9, the digit 0, ends up in its fourth
    // column.
    const float x = (static_cast<float>(i % kColumns) - 2.5f) * kKeyStep;
    const float y = topY - kRowStep * static_cast<float>(i / kColumns);
    // The handler takes its own copy of onDigit, because the parameter is a reference that may be
    // gone by the time a key is pressed.
    area.Child(numName + std::to_string(digit))
        .At(x, y)
        .Size(96, 90)
        .Panel(palette::kCellPanel, 20)
        .OnClick([onDigit, digit] { onDigit(digit); })
        .Child("digitText")
        .Size(80, 80)
        .Text(std::to_string(digit), 44, palette::kTitle);
  }
  // Fills the two places the ten digits leave free in the second row. Its centre, 204, is midway
  // between columns 4 and 5 (153 and 255), and its width of 198 runs from 105 to 303, exactly the
  // outer edges of two 96-wide keys.
  area.Child(cleanName)
      .At(2.0f * kKeyStep, topY - kRowStep)
      .Size(198, 90)
      .Panel(palette::kButtonMuted, 20)
      .OnClick(std::move(onClean))
      .Child("cleanText")
      .Size(180, 80)
      .Text("清空", 36, palette::kButtonLabel);
}

// A text field: a light box with a left-aligned label.
NodeHandle InputBox(NodeBuilder& area, const char* labelName, float y) {
  NodeBuilder box = area.Child(std::string(labelName) + "Box")
                        .At(0, y)
                        .Size(600, 76)
                        .Panel(palette::kCounterText, 16);
  return box.Child(labelName).Size(560, 70).Text("", 36, palette::kTitle, TextAlign::Left);
}

NodeHandle Picture(NodeBuilder& area, const char* name, float x, float y, float size) {
  return area.Child(name).At(x, y).Size(size, size).Sprite("");  // the view shows a game
}

NodeHandle Paragraph(NodeBuilder& area, const char* name, float x, float y, float w, float h,
                     float fontSize, TextAlign align = TextAlign::Left) {
  return area.Child(name).At(x, y).Size(w, h).Text("", fontSize, palette::kBodyText, align);
}

// A button with its label (`text`, or empty for one the view fills); returns the label.
NodeHandle WideButton(NodeBuilder& area, const char* name, const char* labelName, const char* text,
                      Vec2 at, float w, std::function<void()> click) {
  // The returned handle is the label's, not the button's, so that the view can change the wording
  // later; the button itself is reached only through its click.
  NodeBuilder button = area.Child(name)
                           .At(at.x, at.y)
                           .Size(w, 96)
                           .Panel(palette::kButton, 48)
                           .OnClick(std::move(click));
  return button.Child(labelName).Size(w - 24, 88).Text(text, 30, palette::kButtonLabel);
}

}  // namespace

std::string_view CatalogueTitle(int32_t gameId1toN) {
  // Checked before the subtraction below, as id 0 would otherwise index the row before the first.
  // The view returned points at a string literal and stays valid.
  if (gameId1toN < 1 || gameId1toN > kCatalogueGameCount) return {};
  return kCatalogue[gameId1toN - 1].title;
}

std::string CatalogueIconSprite(int32_t gameId1toN) {
  // The id is not checked against the catalogue, so the caller must pass one that has an icon.
  return "MoreGame/gameIcon" + std::to_string(gameId1toN);
}

// The code is the prefix, gameId + linkPrefixAdd, followed by one check digit per row of
// linkSelection. Say the prefix is 42, the ID 12345678, the modulus 10 and a row 0 to 7 in order:
// t = 4, o = 2, and the value is 2 + 4 * (1 + 2) + 2 * (3 - 4) + 5 * 6 + 7 * 8 = 98, which adds
// the digit 8. Bad input gives an empty string, which callers must not take for a code.
std::string MakeLinkCode(const Settings& settings, int32_t gameId, std::string_view idStr) {
  if (idStr.size() != kGameIdDigits || !AllAsciiDigits(idStr)) return {};
  const int64_t prefix = int64_t{gameId} + settings.linkPrefixAdd;
  // Exactly two digits are needed: they open the code as two characters, and t and o must each be
  // a single digit. The sum is made in 64 bits so that a large linkPrefixAdd cannot overflow
  // before this test.
  if (prefix < 10 || prefix > 99) return {};
  const int32_t t = static_cast<int32_t>(prefix / 10);
  const int32_t o = static_cast<int32_t>(prefix % 10);
  std::array<int32_t, kGameIdDigits> d{};
  for (size_t i = 0; i < kGameIdDigits; ++i) d[i] = idStr[i] - '0';
  std::string code = std::to_string(prefix);
  // Each row names the eight digits once, in four pairs.
  for (const std::array<int32_t, 8>& r : settings.linkSelection) {
    // The row's entries index d directly, so they must lie between 0 and 7.
    const int32_t value = (t - o) + t * (d[r[0]] + d[r[1]]) + o * (d[r[2]] - d[r[3]]) +
                          d[r[4]] * d[r[5]] + d[r[6]] * d[r[7]];
    // The difference above can make the value negative: with t = 1, o = 9 and a difference of -9
    // it is -8 - 81 = -89 when the other digits are 0. Without abs the remainder would be negative
    // and the character would fall below '0'. The modulus must be from 1 to 10 for the result to
    // be one digit.
    code += static_cast<char>('0' + std::abs(value) % settings.linkCheckModulus);
  }
  return code;
}

// --- The controller's side ---

void ExtrasControl::ClickMoreGameBtn() {
  sound().PlayEffectMusic(EffectMusicType::ClickBtn);
  OpenView(scene(), parts(), moreGameViewObj, &CreateMoreGameView, mainScreen().msgArea,
           moreGameNowGameID, moreGameIDListForAndroid);
}

// With the id "abc123456", a count of 6 gives "123456", while 7 reaches the "c" and gives nothing.
// The result is a view, not a copy, so a caller that keeps it should copy it at once, as
// UpdateNowGameShow does.
std::string_view ExtrasControl::GetUserIdDigits(size_t count) const {
  if (save().GetUserId().size() < count) return {};
  const std::string_view tail =
      std::string_view(save().GetUserId()).substr(save().GetUserId().size() - count);
  return AllAsciiDigits(tail) ? tail : std::string_view{};
}

void ExtrasControl::OpenLink(const std::string& link) {
  if (!IsHttpsLink(link)) {
    LogLine("links: refused to open a link that is not an https:// address");
    return;
  }
  services().device.OpenUrl(link);
}

MoreGame* ExtrasControl::GetMoreGameView() const {
  return moreGameViewObj.get();
}

// With the list 7, 6, 5, 4, 3, 1 and this game being 2, the answer is 7. A list holding no other
// game falls back to this game's own id, so the help text still has a title to show.
int32_t ExtrasControl::GetMoreGameNoticeTargetGameID() const {
  for (int32_t id : moreGameIDListForAndroid) {
    if (id != moreGameNowGameID) return id;
  }
  return moreGameNowGameID;
}

// --- The view ---

void MoreGame::Init(const GameParts* _parts, int32_t _nowGameID,
                    std::vector<int32_t> _moreGameIdList) {
  View::Init(_parts);
  nowGameID = _nowGameID;
  moreGameIdList = std::move(_moreGameIdList);
}

// The panel for a chosen game is not filled here, since it needs a target; ClickSelectNowGame does
// that later. ShowPanel comes last and leaves only the main panel visible.
void MoreGame::Start() {
  CreateMoreGameIcon();
  UpdateConnectDesShow();
  UpdateOtherGameInputIDShow();
  UpdateOtherGameOutputPasswordShow();
  UpdateNoticeShow();
  ShowPanel(Panel::Main);
}

bool MoreGame::IsListed(int32_t gameId1toN) const {
  return std::find(moreGameIdList.begin(), moreGameIdList.end(), gameId1toN) !=
         moreGameIdList.end();
}

// Reads the game from the first two digits: "07123456" gives 7 if that game is listed. This game's
// own id, an unlisted one and a text too short all give 0, which is free to mean none because
// catalogue ids start at 1.
int32_t MoreGame::ListedGameOf(std::string_view idStr) const {
  if (idStr.size() < 2 || !AllAsciiDigits(idStr.substr(0, 2))) return 0;
  const int32_t id = (idStr[0] - '0') * 10 + (idStr[1] - '0');
  return id != nowGameID && IsListed(id) ? id : 0;
}

// The one place that switches panels: each call sets all four areas, so one is visible at a time,
// and the way back is hidden only on the main panel. What was typed in a panel is not touched.
void MoreGame::ShowPanel(Panel panel) {
  shownPanel = panel;
  scene().SetActive(mainArea, panel == Panel::Main);
  scene().SetActive(activeNowGameArea, panel == Panel::NowGame);
  scene().SetActive(activeOtherGameArea, panel == Panel::OtherGame);
  scene().SetActive(noticeArea, panel == Panel::Notice);
  scene().SetActive(backBtn, panel != Panel::Main);
}

void MoreGame::CreateMoreGameIcon() {
  scene().At(nowGameIconObj).image->sprite = CatalogueIconSprite(nowGameID);
  // With no games there is nothing to place, and the division below would be by zero.
  if (moreGameIdList.empty()) return;
  const float step = 360.0f / static_cast<float>(moreGameIdList.size());
  for (size_t i = 0; i < moreGameIdList.size(); ++i) {
    // Qualified because the member function of the same name hides the free function that builds
    // an icon.
    MoreGameIcon& icon = quorvel::CreateMoreGameIcon(scene(), moreGameIconArea, moreGameIdList[i]);
    scene().At(icon.node()).position = {0.0f, 160.0f};
    // Angles start at 90 degrees and go down by an equal step: six games are 60 apart, giving 90,
    // 30, -30, -90, -150 and -210. All icons start at the ring's centre, and the angle tells them
    // apart.
    icon.Init(parts(), this, moreGameIdList[i], 90.0f - step * static_cast<float>(i));
  }
}

void MoreGame::UpdateConnectDesShow() {
  // The bonus comes from the count asked with false, while the number of linked games in the text
  // is asked with true. They are separate queries, so do not fold them into one.
  const int32_t bonus = skills().GetMoreGameConnectNum(false) * kAimLevelsPerLinkedGame;
  const int32_t bonusMax = skills().GetMoreGameConnectNumMax() * kAimLevelsPerLinkedGame;
  scene().SetText(mainAreaConnectDesText,
                  Bracketed(nowGameID) + "\n当前联动游戏数：" +
                      std::to_string(skills().GetMoreGameConnectNum(true)) +
                      "\n\n联动效果\n每联动一款我们工作室其余的游戏\n【天赋-瞄准】等级永久+" +
                      std::to_string(kAimLevelsPerLinkedGame) + "\n当前联动加成：" +
                      std::to_string(bonus) + "，<size=22>（最高加成" + std::to_string(bonusMax) +
                      "）</size>");
}

// Fills the whole panel for nowGameConnectTargetGameID, which must be set before the call.
void MoreGame::UpdateNowGameShow() {
  const int32_t target = nowGameConnectTargetGameID;
  // An edited id with too few digits, or with anything but digits in the part shown, counts as
  // too short: there is no game ID to show.
  const std::string_view tail = extras().GetUserIdDigits(kUserIdDigitsShown);
  if (tail.empty()) {
    scene().Destroy(node());
    return;
  }
  // This is the ID the player types into the other game. It is also what ClickNowGameOKBtn makes
  // the expected code from, so the text shown and the check cannot differ.
  userId = TwoDigits(nowGameID) + std::string(tail);
  scene().SetText(nowGameIDText, "您<b>" + Bracketed(nowGameID) + "</b>的游戏ID\nID：<b><size=32>" +
                                     userId + "</size></b>");
  scene().SetText(nowGameConnectTargetGameText,
                  "在游戏<b>" + Bracketed(target) + "</b>\n中输入左边ID<b>获取联动码</b>");
  for (NodeHandle picture : {nowGameConnectTargetGameIconObj1, nowGameConnectTargetGameIconObj2}) {
    scene().At(picture).image->sprite = CatalogueIconSprite(target);
  }
  scene().At(nowGameConnectNowGameIconObj).image->sprite = CatalogueIconSprite(nowGameID);
  scene().SetText(nowGameInputPasswordTipsText,
                  "输入您在游戏<b>" + Bracketed(target) + "</b>中获取的<b>联动码</b>");
  scene().SetText(nowGameOKBtnText, "给" + Bracketed(nowGameID) + "激活联动");
  scene().SetText(nowGameTipsText, CodeHint(target) + EntryHint(target));
  // Digits typed for an earlier target would not fit the new one, whose codes begin with another
  // prefix.
  nowGameInputPasswordStr.clear();
  UpdateNowGameInputPasswordShow();
}

void MoreGame::UpdateNowGameInputPasswordShow() {
  // Same sum as in MakeLinkCode, so the hint names the digits a right code begins with. It is only
  // a hint: the player types all eight digits, the prefix included.
  const int64_t prefix = int64_t{nowGameConnectTargetGameID} + services().settings.linkPrefixAdd;
  scene().SetText(nowGameInputPasswordText, "<size=22>" + std::to_string(prefix) +
                                                "开头的联动码：</size>" + nowGameInputPasswordStr);
}

void MoreGame::UpdateOtherGameInputIDShow() {
  scene().SetText(otherGameInputIDText, "<size=22>ID：</size>" + otherGameInputIDStr);
  // A game is looked up only once the ID is complete; until then its description, hint and icon
  // stay hidden, even if the first two digits already match a listed game.
  const int32_t listed =
      otherGameInputIDStr.size() == kGameIdDigits ? ListedGameOf(otherGameInputIDStr) : 0;
  for (NodeHandle shown : {otherGameDesText, otherGameTipsText, otherGameTargetGameIconObj}) {
    scene().SetActive(shown, listed != 0);
  }
  if (listed == 0) {
    scene().SetText(otherGameOKBtnText, "先输入要联动的目标游戏ID后获取联动码");
    return;
  }
  const std::string title = Bracketed(listed);
  scene().SetText(otherGameDesText,
                  "您输入的为<b>" + title + "</b>的ID\n获取的联动码在" + title + "中输入使用");
  scene().SetText(otherGameTipsText, IdHint(listed) + EntryHint(listed));
  scene().At(otherGameTargetGameIconObj).image->sprite = CatalogueIconSprite(listed);
  scene().SetText(otherGameOKBtnText, "获取给" + title + "的联动码");
}

void MoreGame::UpdateOtherGameOutputPasswordShow() {
  scene().SetText(otherGameOutputPasswordText,
                  "<size=22>联动码：</size>" + otherGameOutputPasswordStr);
}

void MoreGame::UpdateNoticeShow() {
  const std::string n = Bracketed(nowGameID);
  // The help text needs some other game for its worked example, so it names the first one listed
  // that is not this one.
  const std::string e = Bracketed(extras().GetMoreGameNoticeTargetGameID());
  scene().SetText(
      noticeDesText,
      "<b><color=#107E22>一句话说明：在其他游戏中输入本游戏的ID获取联动码，再将联动码填回本游戏就"
      "可以了！</color></b>\n\n详细说明如下：\n"
      "假如当前游戏为" +
          n + "，你要给当前游戏激活和" + e +
          "的联动\n\n\n"
          "<b>1.在本游戏" +
          n + "中进入联动界面，在上面本游戏图标周围有一圈我们其他的游戏，点击其中的" + e +
          "图标，进入输入联动码的界面</b>\n"
          "<size=22>※这里你可以看到您" +
          n +
          "的游戏ID</size>\n\n\n"
          "<b>2.在另一款游戏" +
          e +
          "中进入联动界面，在下面按钮区域点击“获取给其他游戏的联动码”按钮，"
          "进入获取联动码界面</b>\n"
          "<size=22>※输入您在上面第1步看到的" +
          n +
          "的游戏ID</size>\n"
          "<size=22>※点击“获取给" +
          n +
          "的联动码”按钮，获取联动码</size>\n"
          "<size=22>※若在" +
          e + "中找不到联动图标，等在" + e +
          "中<color=#107E22><b>累计观看5次真实广告后就会显示了</b></color></size>\n\n\n"
          "<b>3.回到第1步本游戏" +
          n + "中，输入第2步获得的联动码，点击“给" + n +
          "激活联动”按钮，之后就激活成功了</b>\n"
          "<size=22>"
          "※如果提示联动码错误，那肯定是上面哪一步填错了，注意看每一步是在哪个游戏中的，填的是"
          "哪个游戏的ID或联动码</size>");
}

void MoreGame::ClickCloseBtn() {
  Close();
}

void MoreGame::ClickBackBtn() {
  PlayClickSound();
  ShowPanel(Panel::Main);
}

void MoreGame::ClickSelectNowGame(int32_t _targetGameId, MoreGameIcon* _targetGameIconObj) {
  PlayClickSound();
  // A linked game is turned away before the target changes, so the panel's earlier state stays as
  // it was.
  if (extras().GetMoreGameConnect(_targetGameId) == 1) {
    screen().ShowMsg("已经联动过了");
    return;
  }
  nowGameConnectTargetGameID = _targetGameId;
  // Held as a Ref and looked up again when the code is confirmed, instead of keeping the raw
  // pointer until then. A null icon gives an empty Ref, and the link still works without it.
  nowGameConnectTargetGameIconObj = _targetGameIconObj
                                        ? Ref<MoreGameIcon>(&scene(), _targetGameIconObj->node())
                                        : Ref<MoreGameIcon>();
  UpdateNowGameShow();
  if (userId.empty()) return;  // no game ID: the view is closing
  ShowPanel(Panel::NowGame);
}

void MoreGame::ClickSelectOtherGame() {
  PlayClickSound();
  // Unlike the panel for a chosen game, this one is not reset on opening: an ID typed earlier and
  // its code are still there.
  ShowPanel(Panel::OtherGame);
}

void MoreGame::ClickNoticeBtn() {
  PlayClickSound();
  ShowPanel(Panel::Notice);
}

void MoreGame::ClickLookTargetURLBtn() {
  PlayClickSound();
  const int32_t target = nowGameConnectTargetGameID;
  // Guards the index below, which is the target minus one.
  if (target < 1 || target > kCatalogueGameCount) return;
  extras().OpenLink(services().settings.catalogueLinksAndroid[target - 1]);
}

void MoreGame::ClickNowGameNumBtn(int32_t num) {
  PlayClickSound();
  // Further digits are dropped without a message; only the click is heard.
  if (nowGameInputPasswordStr.size() >= kGameIdDigits) return;  // digits beyond the eighth
  nowGameInputPasswordStr += static_cast<char>('0' + num);
  UpdateNowGameInputPasswordShow();
}

void MoreGame::ClickNowGameCleanBtn() {
  PlayClickSound();
  nowGameInputPasswordStr.clear();
  UpdateNowGameInputPasswordShow();
}

void MoreGame::ClickNowGameOKBtn() {
  PlayClickSound();
  const int32_t target = nowGameConnectTargetGameID;
  // The length test is needed besides the comparison: GetPasswordStr returns an empty string when
  // it can make no code, and an empty input would equal that. The code is made for the target's id
  // and this game's ID, just as the target game makes it.
  if (nowGameInputPasswordStr.size() != kGameIdDigits ||
      GetPasswordStr(target, userId) != nowGameInputPasswordStr) {
    screen().ShowMsg("输入的联动码错误");
    return;
  }
  // Saved first, because the bonus text and the icon refreshed below show the link just made.
  extras().UpdateMoreGameConnect(target, 1);
  UpdateConnectDesShow();
  // The icon may be gone or may never have been given, so it is refreshed only if it can still be
  // found.
  if (MoreGameIcon* icon = nowGameConnectTargetGameIconObj.get()) icon->UpdateShow();
  ShowPanel(Panel::Main);
  screen().ShowMsg("联动成功");
}

void MoreGame::ClickOtherGameNumBtn(int32_t num) {
  PlayClickSound();
  // Also keeps a code shown below in step with its ID: once eight digits are in, only the clear
  // key can change them.
  if (otherGameInputIDStr.size() >= kGameIdDigits) return;  // digits beyond the eighth
  otherGameInputIDStr += static_cast<char>('0' + num);
  UpdateOtherGameInputIDShow();
}

void MoreGame::ClickOtherGameCleanBtn() {
  PlayClickSound();
  otherGameInputIDStr.clear();
  // The code belongs to the ID just cleared, so it goes as well; left standing, it could be taken
  // for the code of the next ID typed.
  otherGameOutputPasswordStr.clear();
  UpdateOtherGameInputIDShow();
  UpdateOtherGameOutputPasswordShow();
}

void MoreGame::ClickOtherGameOKBtn() {
  PlayClickSound();
  if (otherGameInputIDStr.size() != kGameIdDigits) {
    screen().ShowMsg("输入的ID错误");
    return;
  }
  // An ID of this game is refused before any code is made: a player who types the one shown on the
  // other panel has mixed up the two games. Only the first two digits decide.
  if (otherGameInputIDStr.substr(0, 2) == TwoDigits(nowGameID)) {
    screen().ShowMsg("请勿输入本游戏的ID\n您需要输入的是联动的另外一款游戏内的ID");
    return;
  }
  // A code is made even for an ID of a game this version does not know.
  otherGameOutputPasswordStr = GetPasswordStr(nowGameID, otherGameInputIDStr);
  UpdateOtherGameOutputPasswordShow();
  // The code is already on show in either case; the message only adds a warning when the first two
  // digits name no listed game.
  screen().ShowMsg(ListedGameOf(otherGameInputIDStr) != 0
                       ? "联动码获取成功"
                       : "联动码获取成功\n但您输入的ID无法识别属于哪款游戏\n如没有输错，"
                         "建议更新本游戏到最新版本");
}

// The first argument is the game that gives the code, not always this one. Giving a code passes
// this game's id with the other game's ID; checking one passes the target's id with this game's
// ID.
std::string MoreGame::GetPasswordStr(int32_t _nowGameID, std::string_view _idStr) const {
  return MakeLinkCode(services().settings, _nowGameID, _idStr);
}

// --- Template ---

namespace {

// Picture and text handles are stored in the view as they are built, because Start fills them; the
// two buttons keep fixed labels and need no handle.
void BuildMainArea(NodeBuilder& panel, MoreGame& view) {
  NodeBuilder area = panel.Child("mainArea");
  view.mainArea = area;
  // The ring's centre is 160 above the area's origin, where the icons are placed.
  NodeBuilder ring = area.Child("moreGameIconArea").At(0, 40);
  view.moreGameIconArea = ring;
  view.nowGameIconObj = Picture(ring, "nowGameIconObj", 0, 160, 140);
  view.mainAreaConnectDesText =
      Paragraph(area, "mainAreaConnectDesText", 0, -265, 620, 290, 28, TextAlign::Center);
  WideButton(area, "ClickSelectOtherGame", "selectOtherGameText", "获取给其他游戏的联动码",
             {-105, -500}, 430, [&view] { view.ClickSelectOtherGame(); });
  WideButton(area, "ClickNoticeBtn", "noticeBtnText", "联动说明", {220, -500}, 200,
             [&view] { view.ClickNoticeBtn(); });
}

// Checking the code another game made for this game's ID.
void BuildNowGameArea(NodeBuilder& panel, MoreGame& view) {
  NodeBuilder area = panel.Child("activeNowGameArea");
  view.activeNowGameArea = area;
  view.nowGameConnectNowGameIconObj = Picture(area, "nowGameConnectNowGameIconObj", -170, 410, 100);
  // The target's icon appears twice, here by the arrow and again beside the code's prompt;
  // UpdateNowGameShow sets both together.
  view.nowGameConnectTargetGameIconObj1 =
      Picture(area, "nowGameConnectTargetGameIconObj1", 170, 410, 100);
  area.Child("arrowText").At(0, 410).Size(80, 60).Text("→", 48, palette::kAccentText);
  view.nowGameIDText = Paragraph(area, "nowGameIDText", -170, 300, 320, 100, 26, TextAlign::Center);
  view.nowGameConnectTargetGameText =
      Paragraph(area, "nowGameConnectTargetGameText", 170, 300, 320, 100, 26, TextAlign::Center);
  WideButton(area, "ClickLookTargetURLBtn", "lookTargetURLText", "下载该游戏", {170, 195}, 260,
             [&view] { view.ClickLookTargetURLBtn(); });
  view.nowGameConnectTargetGameIconObj2 =
      Picture(area, "nowGameConnectTargetGameIconObj2", -270, 90, 80);
  view.nowGameInputPasswordTipsText =
      Paragraph(area, "nowGameInputPasswordTipsText", 50, 90, 520, 60, 26);
  view.nowGameInputPasswordText = InputBox(area, "nowGameInputPasswordText", 10);
  // The pad's rows lie at -95 and -195, which leaves room above the confirm button at -305. Moving
  // the pad means moving what is below it.
  BuildDigitPad(
      area, "ClickNowGameNumBtn", "ClickNowGameCleanBtn", -95,
      [&view](int32_t digit) { view.ClickNowGameNumBtn(digit); },
      [&view] { view.ClickNowGameCleanBtn(); });
  // The label starts empty because it names this game, which the view knows only after Init.
  view.nowGameOKBtnText = WideButton(area, "ClickNowGameOKBtn", "nowGameOKBtnText", "", {0, -305},
                                     500, [&view] { view.ClickNowGameOKBtn(); });
  view.nowGameTipsText = Paragraph(area, "nowGameTipsText", 0, -480, 630, 220, 22);
}

// Making a code for another game's ID.
void BuildOtherGameArea(NodeBuilder& panel, MoreGame& view) {
  NodeBuilder area = panel.Child("activeOtherGameArea");
  view.activeOtherGameArea = area;
  view.otherGameInputIDText = InputBox(area, "otherGameInputIDText", 430);
  view.otherGameTargetGameIconObj = Picture(area, "otherGameTargetGameIconObj", -260, 310, 90);
  view.otherGameDesText = Paragraph(area, "otherGameDesText", 50, 310, 520, 100, 26);
  BuildDigitPad(
      area, "ClickOtherGameNumBtn", "ClickOtherGameCleanBtn", 185,
      [&view](int32_t digit) { view.ClickOtherGameNumBtn(digit); },
      [&view] { view.ClickOtherGameCleanBtn(); });
  // The label is filled by UpdateOtherGameInputIDShow, which turns it from a prompt into the name
  // of the recognised game.
  view.otherGameOKBtnText = WideButton(area, "ClickOtherGameOKBtn", "otherGameOKBtnText", "",
                                       {0, -30}, 600, [&view] { view.ClickOtherGameOKBtn(); });
  view.otherGameOutputPasswordText = InputBox(area, "otherGameOutputPasswordText", -145);
  view.otherGameTipsText = Paragraph(area, "otherGameTipsText", 0, -390, 630, 360, 22);
}

}  // namespace

MoreGame& CreateMoreGameView(Scene& scene, NodeHandle parent) {
  NodeBuilder root = Build(scene, "MoreGame", parent);
  // Attached before the panels are built, since their handlers refer to the view and their handles
  // are stored in it.
  auto& view = scene.Attach<MoreGame>(root.handle());
  NodeBuilder panel = BuildViewPanel(root);

  // Header: the way back from a panel, title, close button.
  NodeBuilder back = panel.Child("ClickBackBtn")
                         .At(-262, kViewHeaderY)
                         .Size(140, 90)
                         .Panel(palette::kButtonMuted, 45)
                         .OnClick([&view] { view.ClickBackBtn(); })
                         .Active(false);
  back.Child("backBtnText").Size(120, 80).Text("返回", 34, palette::kButtonLabel);
  view.backBtn = back;
  BuildViewTitle(panel, "titleText", 360, "游戏联动");
  BuildCloseButton(panel, "ClickCloseBtn", [&view] { view.ClickCloseBtn(); });

  // The areas are built on top of one another in the same panel and none is hidden here;
  // ShowPanel, called at the end of Start, leaves one of them visible.
  BuildMainArea(panel, view);
  BuildNowGameArea(panel, view);
  BuildOtherGameArea(panel, view);
  NodeBuilder notice = panel.Child("noticeArea");
  view.noticeArea = notice;
  view.noticeDesText = Paragraph(notice, "noticeDesText", 0, -30, 640, 1060, 24);
  return view;
}

namespace {
// A constant at namespace scope, so the view is registered during static initialisation without a
// call from elsewhere.
const ViewRegistration kRegistration = RegisterView<MoreGame, CreateMoreGameView>("MoreGame");
}  // namespace

}  // namespace quorvel
