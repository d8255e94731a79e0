// The modelled player: sessions and absences on the game's clock, and in each session the turns a
// player takes on the main screen (popups claimed, the speed-up video, the shop, axe upgrades,
// talents, property rerolls, the time skip, a fight), all of them through taps on the game's named
// nodes.
#include "hosts/sim/sim_player.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "battle/fight.hpp"
#include "battle/fight_control.hpp"
#include "battle/fight_result.hpp"
#include "core/save_ledger.hpp"
#include "economy/ads_control.hpp"
#include "economy/auto_add_coin.hpp"
#include "economy/idle_income.hpp"
#include "economy/shop_control.hpp"
#include "economy/time_fly_control.hpp"
#include "growth/axe_control.hpp"
#include "growth/axe_facts.hpp"
#include "growth/skill_control.hpp"
#include "hosts/headless/headless_game.hpp"

namespace quorvel {

namespace {

// The sim starts on 2027-01-04 at local midnight (UTC+8), plus the profile's first session hour.
constexpr int64_t kStartLocalMidnightUtc = 1'798'992'000;
constexpr int32_t kTzMinutes = 480;
constexpr double kSecondsPerHour = 3600.0;
constexpr double kSecondsPerDay = 86400.0;
// How long the player waits on a video (the local ad service plays 5 s) and on a claim's coins.
constexpr double kVideoWaitSeconds = 6.0;
constexpr double kClaimWaitSeconds = 1.5;
constexpr double kLetterWaitSeconds = 3.0;
// Longer than any swing, walk and enemy answer take; longer than a fight takes to open or close.
constexpr double kLongestTurnSeconds = 30.0;
constexpr int32_t kMostSwings = 500;
// After a lost fight with nothing to buy, the player leaves the game running this long before
// trying again, as the idle income builds up.
constexpr double kIdleAfterLossSeconds = 60.0;
// The player's aim draws from a stream of its own, never from the game's random.
constexpr uint64_t kAimStream = 0x5eed'a1f0'0000'0001;
constexpr int32_t kMostQuality = 12;  // the quality marks a property's text can show run from 1

class SimPlayer {
 public:
  SimPlayer(const PlayerProfile& profile, uint64_t seed, int32_t days)
      : profile_(profile),
        days_(days),
        host_(HeadlessOptions{kStartLocalMidnightUtc + int64_t{profile.firstSessionHour} * 3600,
                              kTzMinutes, seed}),
        aim_(seed, kAimStream),
        startTicks_(host_.clock.UtcTicks()) {}

  SeedResult Play() {
    const double sessionSeconds = profile_.sessionMinutes * 60.0;
    const double sessionStride = sessionSeconds + profile_.absenceHours * kSecondsPerHour;
    for (int32_t day = 0; day < days_; ++day) {
      for (int32_t s = 0; s < profile_.sessionsPerDay; ++s) {
        const double start = day * kSecondsPerDay + s * sessionStride;
        BeAwayUntil(start);
        PlaySession(start + sessionSeconds);
      }
    }
    BeAwayUntil(days_ * kSecondsPerDay);
    result_.simulatedSeconds = Elapsed();
    return std::move(result_);
  }

 private:
  double Elapsed() const {
    return static_cast<double>(host_.clock.UtcTicks() - startTicks_) / kTicksPerSecond;
  }
  Game& control() { return host_.game(); }

  // The game is closed: the rows of the hours that pass show the progress as it was left.
  void BeAwayUntil(double elapsed) {
    if (host_.launched()) {
      host_.Close();
      host_.Kill();
    }
    if (seenGame_) RecordDue(elapsed);  // before the first session there is nothing to show
    const double away = elapsed - Elapsed();
    if (away > 0) host_.clock.AdvanceSeconds(away);
  }

  void PlaySession(double end) {
    host_.Launch();
    seenGame_ = true;
    Observe();
    while (Elapsed() < end) TakeTurn();
  }

  void TakeTurn() {
    ClaimPopups();
    if (profile_.watchesAds) WatchSpeedUpVideo();
    VisitShop();
    if (profile_.skipsTime) SkipTime();
    const bool boughtAxe = VisitAxes();  // axes before talents, every turn
    const bool raisedTalent = RaiseTalents();
    if (!Fight() && !boughtAxe && !raisedTalent) Wait(kIdleAfterLossSeconds);
  }

  // --- What the player sees and presses ---

  bool Shown(const std::string& path) { return !host_.scene().FindAll(path).empty(); }

  // Presses the one active button at `path` as a finger would; false when there is none to press.
  bool Tap(const std::string& path) {
    const std::vector<NodeHandle> found = host_.scene().FindAll(path);
    if (found.size() != 1) return false;
    const Node& node = host_.scene().At(found[0]);
    if (!node.button || !node.button->interactable) return false;
    const std::optional<Vec2> at = host_.scene().PressPoint(found[0]);
    if (!at) return false;
    host_.scene().PointerDown(*at);
    host_.scene().PointerUp(*at);
    Frames(1);
    return true;
  }

  // The text of the one label at `path`, as the player reads it; empty when there is none.
  std::string Label(const std::string& path) {
    const std::vector<NodeHandle> found = host_.scene().FindAll(path);
    if (found.size() != 1) return "";
    const Node& node = host_.scene().At(found[0]);
    return node.label ? node.label->text : "";
  }

  void Frames(int64_t count) {
    for (int64_t i = 0; i < count; ++i) {
      host_.Frames(1);
      playedSeconds_ += 1.0 / host_.fps();
      Observe();
    }
  }
  void Wait(double seconds) { Frames(std::llround(seconds * host_.fps())); }

  // --- Turns ---

  void ClaimPopups() {
    if (Tap("OffLine/panel/ClickOffLineBtn")) Wait(kClaimWaitSeconds);
    if (Tap("Thanks/panel/ClickGetBtn")) Wait(kLetterWaitSeconds);
  }

  // An ad pays once its cool-down is over; once the day's videos are used up, every further ad
  // is a thank-you letter that pays at once, with no cool-down.
  bool AdOffered() {
    return control().ads().GetIsAdsCDFinished() ||
           control().ads().GetInfoTrueAdsTimesToday() >=
               control().ads().GetInfoTrueAdsTimesTodayMax();
  }

  // Presses an ad button and waits out its video, or the letter's claim when no video played.
  bool TapAd(const std::string& path) {
    const int32_t videos = host_.ads.ShowCount();
    if (!Tap(path)) return false;
    Wait(host_.ads.ShowCount() != videos ? kVideoWaitSeconds : kClaimWaitSeconds);
    return true;
  }

  void WatchSpeedUpVideo() {
    if (!AdOffered() || control().idle().GetAutoAddCoinLeftTime() > kAutoAddCoinAdsMaxLeftTime)
      return;
    if (!Tap("ClickToShowAutoAddCoinView")) return;
    TapAd("AutoAddCoin/panel/ClickAdsBtn");
    Tap("AutoAddCoin/panel/ClickCloseBtn");
  }

  // Diamonds by ad for a player who watches ads (every claim the game offers now), and the buff
  // when diamonds allow.
  void VisitShop() {
    auto claimOffered = [&] {
      return profile_.watchesAds && AdOffered() && control().shop().GetShopDiamondLeftTimes() > 0;
    };
    const bool buff = profile_.buysShopBuff &&
                      control().save().GetDiamondNum() >= control().shop().GetShopBuffCostNum();
    if ((!claimOffered() && !buff) || !Tap("ClickToShowShopView")) return;
    while (claimOffered()) {
      const int32_t left = control().shop().GetShopDiamondLeftTimes();
      if (!TapAd("ClickAdsToGetDiamond") || control().shop().GetShopDiamondLeftTimes() == left)
        break;
    }
    if (profile_.buysShopBuff &&
        control().save().GetDiamondNum() >= control().shop().GetShopBuffCostNum() &&
        Tap("ClickToUpgradeBuffLevel")) {
      Tap("ClickOKBtnInSureView");
    }
    Tap("Shop/panel/ClickCloseBtn");
  }

  // The unlocked axe whose next level costs least, or -1 when none is unlocked.
  int32_t CheapestAxe(int64_t& cost) {
    int32_t best = -1;
    for (int32_t axe = 0; axe < kAxeCount; ++axe) {
      if (!IsAxeUnlocked(control().save().GetNowStage(), axe)) continue;
      const int64_t c = AxeControl::GetAxeUpgradeCost(control().axes().GetAxeLevel(axe), 1);
      if (best < 0 || c < cost) {
        best = axe;
        cost = c;
      }
    }
    return best;
  }

  // Once the day's diamond claims are used up the time skip resets them (and the day's ads); the
  // player uses it while the day's and the lifetime's uses allow, as its view shows them.
  void SkipTime() {
    const int32_t today = control().timeFly().GetTimeFlyUsedTimesToday();
    const bool allowed = control().shop().GetShopDiamondLeftTimes() == 0 &&
                         today < control().timeFly().GetTimeFlyCanUsedTimesTodayMax() &&
                         (today == 0 || control().timeFly().GetTimeFlyUsedTimesTotal() <
                                            control().timeFly().GetTimeFlyCanUsedTimesTotalMax());
    if (!allowed || !Tap("ClickMainTimeFlyBtn")) return;
    Tap("TimeFly/panel/ClickOKBtn");
    Tap("TimeFly/panel/ClickCloseBtn");
  }

  // Cheapest upgrade first, one level at a time, while coins allow; then the newest axe is taken
  // up and the one in use rerolled as the profile says.
  bool VisitAxes() {
    int64_t cost = 0;
    int32_t axe = CheapestAxe(cost);
    const int32_t newest = NewestAxe();
    const bool equip = newest >= 0 && control().axes().GetAxeUsedId() != newest;
    const bool reroll = WantsReroll();
    if ((axe < 0 || cost > control().save().GetCoinNum()) && !equip && !reroll) return false;
    if (!Tap("ClickToShowAxeView")) return false;
    bool bought = false;
    while (axe >= 0 && cost <= control().save().GetCoinNum()) {
      const int32_t level = control().axes().GetAxeLevel(axe);
      const std::string row = "ClickToOpenAxePropertyView" + std::to_string(axe);
      if (!Tap(row + "/ClickUpgradeBtn") || control().axes().GetAxeLevel(axe) == level) break;
      bought = true;
      axe = CheapestAxe(cost);
    }
    if (equip && Tap("ClickToOpenAxePropertyView" + std::to_string(newest))) {
      Tap("AxePropertyView/panel/normalBtnArea/ClickUseBtn");
      Tap("AxePropertyView/panel/ClickCloseBtn");
    }
    if (WantsReroll() &&
        Tap("ClickToOpenAxePropertyView" + std::to_string(control().axes().GetAxeUsedId()))) {
      Reroll();
      Tap("AxePropertyView/panel/ClickCloseBtn");
    }
    Tap("AxeView/panel/ClickCloseBtn");
    return bought;
  }

  // Rerolls are worth a look once the axe in use has a property slot open and the diamonds go
  // beyond those the profile keeps; the view then shows what one costs.
  bool WantsReroll() {
    const int32_t used = control().axes().GetAxeUsedId();
    return profile_.rerollsPerVisit > 0 &&
           AxeControl::GetAxeOpenPropertyNum(control().axes().GetAxeLevel(used)) > 0 &&
           control().save().GetDiamondNum() > profile_.rerollDiamondsKept;
  }

  // The quality a property's text shows in its mark, 0 for none.
  static int32_t ShownQuality(const std::string& text) {
    for (int32_t quality = kMostQuality; quality >= 1; --quality) {
      if (text.find(" (" + QualityName(quality) + ")</color>") != std::string::npos) return quality;
    }
    return 0;
  }

  // Up to the profile's number of rerolls of the open axe while the diamonds kept allow; a new
  // property is saved when its quality is above the one it would replace (the struck-out slot).
  void Reroll() {
    const std::string view = "AxePropertyView/panel/";
    for (int32_t n = 0; n < profile_.rerollsPerVisit; ++n) {
      int64_t cost = 0;
      const std::string costText = Label(view + "normalBtnArea/ClickRandBtn/costText");
      const auto [end, ec] =
          std::from_chars(costText.data(), costText.data() + costText.size(), cost);
      if (ec != std::errc() || cost <= 0 ||
          control().save().GetDiamondNum() - cost < profile_.rerollDiamondsKept) {
        return;
      }
      const int64_t diamonds = control().save().GetDiamondNum();
      if (!Tap(view + "normalBtnArea/ClickRandBtn") || control().save().GetDiamondNum() == diamonds)
        return;
      ++rerolls_;
      int32_t replaced = 0;
      for (int32_t slot = 0; slot < kMaxPropertySlots; ++slot) {
        const std::string text = view + "propertySlot" + std::to_string(slot) + "/propertyText";
        if (Shown(text + "/strikeLine")) replaced = ShownQuality(Label(text));
      }
      const bool better = ShownQuality(Label(view + "newPropertyArea/newPropertyText")) > replaced;
      Tap(view + "newPropertyArea/" +
          (better ? "ClickNewPropertySaveBtn" : "ClickNewPropertyNotSaveBtn"));
    }
  }

  int32_t NewestAxe() {
    for (int32_t axe = kAxeCount - 1; axe >= 0; --axe) {
      if (IsAxeUnlocked(control().save().GetNowStage(), axe)) return axe;
    }
    return -1;
  }

  // Talents by the profile's list: a level for each in turn, round after round, while points allow.
  bool RaiseTalents() {
    auto anyCanUpgrade = [&] {
      return std::any_of(profile_.talentOrder.begin(), profile_.talentOrder.end(),
                         [&](int32_t id) { return control().skills().GetSkillCanUpgrade(id); });
    };
    if (!anyCanUpgrade() || !Tap("ClickToShowSkillView")) return false;
    bool raised = false;
    for (bool progressed = true; progressed && anyCanUpgrade();) {
      progressed = false;
      for (const int32_t id : profile_.talentOrder) {
        if (!control().skills().GetSkillCanUpgrade(id)) continue;
        const int32_t level = control().skills().GetSkillLevel(id);
        if (Tap("skillGrid/ClickSkill" + std::to_string(id)) && Tap("ClickSkillUpgradeBtn") &&
            control().skills().GetSkillLevel(id) != level) {
          progressed = raised = true;
        }
      }
    }
    Tap("SkillView/panel/ClickCloseBtn");
    return raised;
  }

  static bool AwaitsSwing(const quorvel::Fight* fight) {
    return fight != nullptr && fight->GetFightState() == FightState::PlayerTime &&
           fight->GetFightResultViewObj() == nullptr;
  }

  // Frames until `done` holds or the longest turn has passed.
  template <class Done>
  void FramesUntil(Done done) {
    const int64_t longest = std::llround(kLongestTurnSeconds * host_.fps());
    for (int64_t frame = 0; frame < longest && !done(); ++frame) Frames(1);
  }

  // One fight, played out and claimed; false when it was lost (or could not be opened).
  bool Fight() {
    if (!Tap("ClickToShowFightView")) return false;
    auto fight = [&] { return control().battle().GetFightViewObj(); };
    auto over = [&] { return fight() == nullptr || fight()->GetFightResultViewObj() != nullptr; };
    FramesUntil([&] { return over() || AwaitsSwing(fight()); });
    for (int32_t swings = 0; swings < kMostSwings && AwaitsSwing(fight()); ++swings) {
      Swing();
      FramesUntil([&] { return over() || AwaitsSwing(fight()); });
    }
    FramesUntil(over);
    if (Shown("ClickWinNormalBtn")) {
      ++fightsWon_;
      const bool doubled = profile_.watchesAds && AdOffered() && TapAd("ClickWinAdsBtn");
      if (!doubled || fight() != nullptr) Tap("ClickWinNormalBtn");
      Wait(kClaimWaitSeconds);
      return true;
    }
    if (Tap("ClickLoseOkBtn")) {
      ++fightsLost_;
      CountLossAtStage();
      Wait(kClaimWaitSeconds);
    }
    // A fight the player could not finish is given up.
    if (fight() != nullptr && Tap("ClickFightQuitBtn")) Tap("ClickQuitSureViewOkBtn");
    return false;
  }

  // Holds the touch screen until the blade would land the profile's spread away from the middle
  // of the hit zone, as a player judges it by eye, and lets go.
  void Swing() {
    quorvel::Fight* fight = control().battle().GetFightViewObj();
    const std::optional<Fight::SwingGeometry> swing = fight->GetSwingGeometry();
    const std::optional<Vec2> at =
        host_.scene().PressPoint(host_.scene().Find("Fight/TouchScreen"));
    if (!swing || !at) return;
    // The blade spans [reach - blade, reach]: its middle on the zone's middle is the perfect hit.
    float reach = (swing->hitZoneNear + swing->hitZoneFar) / 2.0f + swing->blade / 2.0f;
    if (profile_.swingSpread > 0) reach += aim_.Range(-profile_.swingSpread, profile_.swingSpread);
    const float length = reach * (kAxeGrowSpeed / swing->reachPerSecond);
    host_.scene().PointerDown(*at);
    Frames(1);
    while ((fight = control().battle().GetFightViewObj()) != nullptr &&
           fight->GetFightState() == FightState::PlayerTime &&
           fight->GetAxeLengthNow() < std::min(length, fight->GetAxeLengthMax())) {
      Frames(1);
    }
    host_.scene().PointerUp(*at);
    Frames(1);
  }

  // --- Progress ---

  void CountLossAtStage() {
    const int32_t stage = control().save().GetNowStage();
    lossesAtStage_ = stage == lossStage_ ? lossesAtStage_ + 1 : 1;
    lossStage_ = stage;
    if (result_.wallStage == 0 && lossesAtStage_ >= kWallLosses) {
      result_.wallStage = stage;
      result_.wallHour = Elapsed() / kSecondsPerHour;
      result_.wallPlayedHours = playedSeconds_ / kSecondsPerHour;
    }
  }

  void Observe() {
    const int64_t coins = control().save().GetCoinNum();
    if (coins > lastCoins_) coinsEarned_ += coins - lastCoins_;
    lastCoins_ = coins;
    last_ = Snapshot();
    RecordDue(Elapsed());
  }

  ProgressRow Snapshot() {
    ProgressRow row;
    row.playedHours = playedSeconds_ / kSecondsPerHour;
    row.stage = control().save().GetNowStage();
    row.coins = control().save().GetCoinNum();
    row.coinsEarned = coinsEarned_;
    row.diamonds = control().save().GetDiamondNum();
    for (int32_t i = 0; i < kAxeCount; ++i) row.axeLevels[i] = control().axes().GetAxeLevel(i);
    for (int32_t i = 0; i < kSkillCount; ++i)
      row.talentLevels[i] = control().skills().GetSkillLevel(i);
    row.adsWatched = static_cast<int32_t>(host_.ads.ShowCount());
    row.fightsWon = fightsWon_;
    row.fightsLost = fightsLost_;
    row.rerolls = rerolls_;
    row.timeSkips = control().timeFly().GetTimeFlyUsedTimesTotal() +
                    control().timeFly().GetTimeFlyUsedFreeTimesTotal();
    row.axeUsed = control().axes().GetAxeUsedId();
    return row;
  }

  // A row for every hour up to `elapsed` that has none yet, from the last progress seen.
  void RecordDue(double elapsed) {
    const int32_t lastHour = days_ * 24;
    while (nextHour_ <= lastHour && nextHour_ * kSecondsPerHour <= elapsed) {
      last_.hour = nextHour_++;
      result_.rows.push_back(last_);
    }
  }

  const PlayerProfile& profile_;
  int32_t days_;
  HeadlessGame host_;
  SeededRandom aim_;
  int64_t startTicks_;
  SeedResult result_;
  ProgressRow last_;
  bool seenGame_ = false;
  int32_t nextHour_ = 0;
  double playedSeconds_ = 0;
  int64_t lastCoins_ = 0;
  int64_t coinsEarned_ = 0;
  int32_t fightsWon_ = 0;
  int32_t fightsLost_ = 0;
  int32_t rerolls_ = 0;
  int32_t lossStage_ = 0;
  int32_t lossesAtStage_ = 0;
};

}  // namespace

SeedResult SimulateSeed(const PlayerProfile& profile, uint64_t seed, int32_t days) {
  return SimPlayer(profile, seed, days).Play();
}

}  // namespace quorvel
