// The axe list and its rows: template, level and quality texts, the in-use marker, locked rows,
// the multiplier, the row upgrade with the property slots it opens, the new properties, opening
// an axe's detail view, and the help panel.
#include "growth/axe_view.hpp"

#include <algorithm>
#include <array>

#include "art/art.hpp"
#include "core/game_parts.hpp"
#include "core/save_ledger.hpp"
#include "core/services.hpp"
#include "engine/builder.hpp"
#include "growth/axe_control.hpp"
#include "growth/axe_facts.hpp"
#include "growth/axe_property_view.hpp"
#include "growth/axes_state.hpp"
#include "text/formats.hpp"
#include "ui/main_screen.hpp"
#include "ui/palette.hpp"
#include "ui/screen.hpp"
#include "ui/sound.hpp"
#include "ui/view_frame.hpp"
#include "ui/view_registry.hpp"

namespace quorvel {

namespace {

constexpr int32_t kColumnCount = 2;
// Row geometry in the panel: column centres, first row centre, row step, row size.
constexpr float kColumnX[kColumnCount] = {-168.0f, 168.0f};
// Rows are 150 high at a step of 160, and columns are 336 apart for a width of 326, so the gap is
// 10 both ways. Twelve axes fill six rows, with centres from 290 down to -510.
constexpr float kFirstRowY = 290.0f;
constexpr float kRowStep = 160.0f;
constexpr float kRowWidth = 326.0f;
constexpr float kRowHeight = 150.0f;

// The property types a roll draws from, one seventh each.
constexpr std::array<int32_t, 7> kPropertyTypeCodes = {11, 15, 16, 17, 18, 19, 51};

// The multiplier after `level`: 1 -> 10 -> 100 -> 1000 -> 1; any other value stays.
int32_t NextUpgradeLevel(int32_t level) {
  switch (level) {
    case 1:
      return 10;
    case 10:
      return 100;
    case 100:
      return 1000;
    case 1000:
      return 1;
    default:
      return level;
  }
}

}  // namespace

void AxeControl::ClickToShowAxeView() {
  sound().PlayEffectMusic(EffectMusicType::ClickBtn);
  // The new view gets the stored multiplier through Init, and its Start then creates the rows.
  CreateAxeView(scene(), mainScreen().axeViewArea).Init(parts(), state.axeUpgradeLevel);
}

// --- The row ---

std::string AxeState::ChangeQualityIntToString(int32_t quality) {
  return QualityName(quality);
}

void AxeState::Init(const GameParts* _parts, AxeView* _axeView, int32_t _axeId,
                    NodeHandle _axePropertyViewArea) {
  ViewBehaviour::Init(_parts);
  axeView = Ref<AxeView>(&scene(), _axeView->node());
  axeId = _axeId;
  axePropertyViewArea = _axePropertyViewArea;
  axeLevel = axes().GetAxeLevel(axeId);
  // The unlock state is read once, when the row is created. UpdateAxeUnlockShow and the row's
  // click both use this kept value.
  isUnlock = IsAxeUnlocked(save().GetNowStage(), axeId);
  if (Node* icon = scene().Get(iconObj)) icon->image->sprite = axes().GetAxeSprite(axeId);
  const int32_t stage = save().GetNowStage();
  // The loop climbs while the current stage is above the row's threshold and stops at the first
  // one not passed. With thresholds 20, 40 and 60 for rows 2 to 4, stage 50 ends at property stage
  // 3, and stage 20 does not yet pass row 2.
  for (int32_t r = 2; r <= maxDesignPropertyStage && stage > AxeUnlockStage(r, axeId); ++r) {
    nowPropertyStage = r;
  }
  propertyNum = CountedPropertyEntries(axes().GetAxeProperty(axeId));
}

void AxeState::Start() {
  scene().SetText(usedText, Text("AxeUsed"));
  UpdateAxeLevelShow();
  UpdateAxePropertyQualityShow();
  UpdateAxeUsedShow();
  UpdateAxeUnlockShow();
  // This sets the price and the affordable flag that Update compares with from then on.
  UpdateUpgradeBtnShow();
}

void AxeState::Update(float) {
  const bool enough = save().GetCoinNum() >= upgradeCostNum;
  // The picture is changed only when affordability flips, since the price and its text do not
  // depend on the coins held.
  if (enough == isEnoughCoin) return;
  isEnoughCoin = enough;
  UpdateUpgradeBtnColor();
}

void AxeState::UpdateAxeLevelShow() {
  scene().SetText(levelText, Text("AxeLevel", std::to_string(axeLevel)));
}

void AxeState::UpdateAxePropertyQualityShow() {
  qualityMax = nowPropertyStage + 2;
  // The lowest quality held, at most the cap. An edited entry without a quality (00, or not
  // digits) holds nothing; with no quality held the text starts at B.
  const std::string& properties = axes().GetAxeProperty(axeId);
  // Zero stands for no quality found yet. With a cap of 3 and stored qualities 5, 2 and 0, the 5
  // counts as 3, the 2 becomes the lowest and the 0 is skipped, so the text reads "A/S".
  qualityNow = 0;
  for (int32_t i = 0; i < CountedPropertyEntries(properties); ++i) {
    const int32_t quality = std::min(PropertyEntryAt(properties, i).quality, qualityMax);
    if (quality >= 1) qualityNow = qualityNow == 0 ? quality : std::min(qualityNow, quality);
  }
  if (qualityNow == 0) qualityNow = 1;
  scene().SetText(qualityText, ChangeQualityIntToString(qualityNow) + "/" +
                                   ChangeQualityIntToString(qualityMax));
  // The colour follows the lowest quality held, not the cap shown after the slash.
  if (Node* text = scene().Get(qualityText)) text->label->color = QualityColor(qualityNow);
}

void AxeState::UpdateAxeUsedShow() {
  scene().SetActive(usedObj, axes().GetAxeUsedId() == axeId);
}

void AxeState::UpdateAxeUnlockShow() {
  // The two groups of widgets exclude each other: level, quality and upgrade button for an
  // unlocked axe, lock and stage text for a locked one.
  scene().SetActive(levelText, isUnlock);
  scene().SetActive(qualityText, isUnlock);
  scene().SetActive(upgradeBtn, isUnlock);
  scene().SetActive(unlockText, !isUnlock);
  scene().SetActive(lockObj, !isUnlock);
  if (Node* row = scene().Get(node())) {
    row->image->tint = isUnlock ? palette::kCellPanel : palette::kLockedRow;
  }
  if (!isUnlock) {
    scene().SetText(unlockText, Text("AxeUnlock", std::to_string(AxeUnlockStage(1, axeId))));
  }
}

void AxeState::UpdateUpgradeBtnShow() {
  axeUpgradeLevel = axes().GetAxeUpgradeLevel();
  scene().SetText(upgradeBtnText, Text("AxeUpgradeBtn", std::to_string(axeUpgradeLevel)));
  // The price depends on the current level and the multiplier, so this method must run again after
  // either changes. ClickUpgradeBtn charges the value kept here.
  upgradeCostNum = AxeControl::GetAxeUpgradeCost(axeLevel, axeUpgradeLevel);
  scene().SetText(upgradeCostText, ChangeLongNumToStringK(static_cast<double>(upgradeCostNum)));
  isEnoughCoin = save().GetCoinNum() >= upgradeCostNum;
  UpdateUpgradeBtnColor();
}

void AxeState::UpdateUpgradeBtnColor() {
  if (Node* button = scene().Get(upgradeBtn)) {
    button->image->sprite = isEnoughCoin ? "button" : "button_gray";
  }
}

void AxeState::ClickUpgradeBtn() {
  PlayClickSound();
  // The coins are read afresh because isEnoughCoin is only brought up to date by Update and may
  // lag behind.
  if (save().GetCoinNum() < upgradeCostNum) {
    screen().ShowMsg(Text("CommonNoCoinTips"));
    return;
  }
  const int64_t cost = upgradeCostNum;
  // The levels, their price and the property slots they open are saved together.
  const SaveLedger::CommitBatch purchase(save());
  axes().UpdateAxeLevel(axeId, axeUpgradeLevel);
  axeLevel = axes().GetAxeLevel(axeId);  // the level stops at its limit
  save().UpdateCoinNum(-cost);
  UpdateAxeLevelShow();
  // This comes after the level and the coins have changed because it reads both for the next price
  // and the button's picture.
  UpdateUpgradeBtnShow();

  const int32_t open = AxeControl::GetAxeOpenPropertyNum(axeLevel);
  // A large multiplier can pass several opening levels in one press, so the fill goes up to the
  // open count and is not limited to one slot.
  if (propertyNum < open) {
    if (AxeView* view = axeView.get()) view->FillPropertySlots(axeId, open);
    // The count is read back from the stored string instead of being set to open, so it stays true
    // even if the list view was gone and nothing was filled.
    propertyNum = CountedPropertyEntries(axes().GetAxeProperty(axeId));
    UpdateAxePropertyQualityShow();
  }
  axes().InitHeroProperty();
  if (AxeView* view = axeView.get()) view->UpdateHelpPropertyShow();
  axes().UpdateAxeUpgradeNeedCoinLeast();
}

void AxeState::ClickToOpenAxePropertyView() {
  PlayClickSound();
  if (isUnlock) {
    if (AxeView* view = axeView.get()) {
      // The row passes itself along so that the upgrade button in the detail view can go through
      // this row's ClickUpgradeBtn. Level and property stage are handed over as they stand now.
      CreateAxePropertyView(scene(), axePropertyViewArea)
          .Init(parts(), view, this, axeId, axeLevel, nowPropertyStage);
    }
    return;
  }
  screen().ShowMsg(Text("AxeUnlockTips", std::to_string(AxeUnlockStage(1, axeId)),
                        Text("AxeName" + std::to_string(axeId + 1))));
}

// --- The list ---

void AxeView::Init(const GameParts* _parts, int32_t _axeUpgradeLevel) {
  View::Init(_parts);
  axeUpgradeLevel = _axeUpgradeLevel;
}

void AxeView::Start() {
  scene().SetText(axeViewTitleText, Text("AxeViewTitle"));
  for (int32_t id = 0; id < kAxeCount; ++id) {
    // A row is initialised right after it is created, with this list as its owner and the area
    // where its detail view will open. The list keeps a Ref to it for later refreshes.
    AxeState& row = CreateAxeState(scene(), axeStateArea, id);
    row.Init(parts(), this, id, axePropertyViewArea);
    axeStateArray[id] = Ref<AxeState>(&scene(), row.node());
  }
  scene().SetText(upgradeLevelBtnText, "X" + std::to_string(axeUpgradeLevel));
  UpdateHelpPropertyShow();
}

void AxeView::ClickUpgradeLevelBtn() {
  PlayClickSound();
  axeUpgradeLevel = NextUpgradeLevel(axeUpgradeLevel);
  // The new multiplier is stored before the rows are refreshed, because they read it back through
  // GetAxeUpgradeLevel to work out their prices.
  axes().UpdateAxeUpgradeLevel(axeUpgradeLevel);
  scene().SetText(upgradeLevelBtnText, "X" + std::to_string(axeUpgradeLevel));
  for (const Ref<AxeState>& row : axeStateArray) {
    if (row) row->UpdateUpgradeBtnShow();
  }
  axes().UpdateAxeUpgradeNeedCoinLeast();
  axes().UpdateAxeRedDot();
}

void AxeView::UpdateHelpPropertyShow() {
  scene().SetText(helpPropertyText,
                  Text("AxeHelpPropertyTotal", std::to_string(axes().GetPropertyHpHelp()),
                       std::to_string(axes().GetPropertyAtkHelp())));
}

void AxeView::SetAxeHelpPropertyViewActive(bool isShow) {
  if (Node* n = scene().Get(helpPropertyView)) n->active = isShow;
}

void AxeView::UpdateAllAxeUsedShow() {
  for (const Ref<AxeState>& row : axeStateArray) {
    if (row) row->UpdateAxeUsedShow();
  }
}

std::string AxeView::CreatAProperty(int32_t axeId) {
  const int32_t cap = AxeQualityCap(save().GetNowStage(), axeId);
  Random& random = services().random;
  const float r = random.Range(0.0f, 1.0f);
  int32_t quality = 1;
  float sum = 0.0f;
  // The chances are added up from the cap downwards: 0.2 for a quality of 3 or more, 0.3 for 2 and
  // 0.5 for 1. Cap 3 gives 20, 30 and 50 percent. With cap 4 and r at 0.65, the sums 0.2 and 0.4
  // fall short and 0.7 is reached at quality 2. From cap 7 on, the five highest qualities take up
  // practically the whole range.
  for (int32_t q = cap; q >= 1; --q) {
    sum += q >= 3 ? 0.2f : (q == 2 ? 0.3f : 0.5f);
    if (r <= sum) {
      quality = q;
      break;
    }
  }
  const int32_t type =
      kPropertyTypeCodes[random.Range(0, static_cast<int32_t>(kPropertyTypeCodes.size()))];
  // An entry must be exactly four characters, since the stored string is read in steps of four.
  // Type 15 with quality 2 gives "1502".
  return std::to_string(type) + TwoDigits(quality);
}

void AxeView::FillPropertySlots(int32_t axeId, int32_t openNum) {
  std::string properties = axes().GetAxeProperty(axeId);
  const int32_t have = CountedPropertyEntries(properties);
  if (have >= openNum) return;
  // Cutting to whole entries makes the new ones start at a multiple of four. "11031" holds one
  // entry and is cut to "1103", and with openNum 3 two more bring it to twelve characters. Entries
  // already counted are kept.
  properties.resize(static_cast<size_t>(have) * 4);
  for (int32_t slot = have; slot < openNum; ++slot) properties += CreatAProperty(axeId);
  axes().UpdateAxeProperty(axeId, properties);
}

// --- Templates ---

AxeState& CreateAxeState(Scene& scene, NodeHandle area, int32_t axeId) {
  // Ids run left to right, then down. Axe 5 lands in the right column of the third row, at x 168
  // and y -30.
  const float x = kColumnX[axeId % kColumnCount];
  const float y = kFirstRowY - kRowStep * static_cast<float>(axeId / kColumnCount);
  NodeBuilder row = Build(scene, "ClickToOpenAxePropertyView" + std::to_string(axeId), area);
  row.At(x, y).Size(kRowWidth, kRowHeight).Panel(palette::kCellPanel, 20);
  auto& state = scene.Attach<AxeState>(row.handle());
  // The handlers refer to the attached component, so it has to exist before they are set.
  row.OnClick([&state] { state.ClickToOpenAxePropertyView(); });
  state.iconObj = row.Child("iconObj").At(-118, -20).Size(52, 104).Sprite("axe0");
  NodeBuilder used =
      row.Child("usedObj").At(-112, 52).Size(92, 34).Panel(palette::kQualityBack, 17);
  state.usedObj = used;
  state.usedText = used.Child("usedText").Size(92, 34).Text("", 22, palette::kBadgeText);
  state.levelText =
      row.Child("levelText").At(0, 50).Size(120, 36).Text("", 26, palette::kTitle, TextAlign::Left);
  // Quality colours are bright: they sit on a dark pill.
  state.qualityText = row.Child("qualityText")
                          .At(110, 50)
                          .Size(96, 36)
                          .Panel(palette::kQualityBack, 18)
                          .Text("", 26);
  NodeBuilder upgrade =
      row.Child("ClickUpgradeBtn").At(48, -24).Size(220, 88).Sprite("button").OnClick([&state] {
        state.ClickUpgradeBtn();
      });
  state.upgradeBtn = upgrade;
  state.upgradeBtnText =
      upgrade.Child("upgradeBtnText").At(0, 17).Size(200, 34).Text("", 24, palette::kButtonLabel);
  upgrade.Child("costIcon").At(-70, -19).Size(28, 28).Sprite("icon_coin");
  state.upgradeCostText = upgrade.Child("upgradeCostText")
                              .At(16, -19)
                              .Size(140, 32)
                              .Text("", 22, palette::kCounterText)
                              .Outline(palette::kTextOutline);
  // The lock and the unlock text start hidden, and UpdateAxeUnlockShow picks the right group when
  // the row starts.
  state.lockObj = row.Child("lockObj").At(48, 30).Size(52, 52).Sprite("lock").Active(false);
  state.unlockText = row.Child("unlockText")
                         .At(48, -30)
                         .Size(220, 40)
                         .Text("", 28, palette::kBodyText)
                         .Active(false);
  return state;
}

AxeView& CreateAxeView(Scene& scene, NodeHandle parent) {
  NodeBuilder root = Build(scene, "AxeView", parent);
  auto& view = scene.Attach<AxeView>(root.handle());
  NodeBuilder panel = BuildViewPanel(root);

  // Header: multiplier button, title, close button.
  NodeBuilder multiplier = panel.Child("ClickUpgradeLevelBtn")
                               .At(-250, kViewHeaderY)
                               .Size(160, 88)
                               .Sprite("button")
                               .OnClick([&view] { view.ClickUpgradeLevelBtn(); });
  view.upgradeLevelBtnText =
      multiplier.Child("upgradeLevelBtnText").Size(150, 80).Text("", 36, palette::kButtonLabel);
  view.axeViewTitleText = BuildViewTitle(panel, "axeViewTitleText", 300);
  BuildCloseButton(panel, "ClickCloseBtn", [&view] { view.Close(); });

  // The summed support properties of all axes.
  NodeBuilder help =
      panel.Child("helpPropertyView").At(0, 440).Size(640, 118).Panel(palette::kCellPanel, 20);
  view.helpPropertyView = help;
  view.helpPropertyText =
      help.Child("helpPropertyText").Size(620, 110).Text("", 24, palette::kBodyText);

  view.axeStateArea = panel.Child("axeStateArea").handle();
  // The axe detail view opens above the list.
  view.axePropertyViewArea = root.Child("axePropertyViewArea").handle();
  return view;
}

namespace {
const ViewRegistration kRegistration = RegisterView<AxeView, CreateAxeView>("AxeView");
}  // namespace

}  // namespace quorvel
