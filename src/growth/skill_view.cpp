// The talent view and its cells: template, selection, the selected talent's details, upgrade and
// the hidden bonus button.
#include "growth/skill_view.hpp"

#include <algorithm>

#include "core/game_parts.hpp"
#include "core/save_ledger.hpp"
#include "engine/builder.hpp"
#include "extras/extras_control.hpp"
#include "growth/skill_control.hpp"
#include "growth/skills_state.hpp"
#include "ui/main_screen.hpp"
#include "ui/palette.hpp"
#include "ui/screen.hpp"
#include "ui/sound.hpp"
#include "ui/view_frame.hpp"
#include "ui/view_registry.hpp"

namespace quorvel {

namespace {

// Shows the talents as a grid of clickable cells and spends points on the selected one. The
// template functions build the nodes with empty texts and store their handles; Start then fills in
// the texts and creates the cells, so the handles have to be set before it runs. A click on a cell
// passes through SkillState to SkillView::ClickASkillIcon, which keeps the single selection in
// nowSelectSkillId and swaps the overview for the details. Levels and points belong to
// SkillControl, so the view reads them again after an upgrade and refreshes what shows them.
constexpr int32_t kEggBtnNeedClickTimes = 10;
constexpr int32_t kColumnCount = 3;
// Grid geometry in the panel: column centres, row centres, cell size.
constexpr float kColumnX[kColumnCount] = {-212.0f, 0.0f, 212.0f};
// Row r is centred at 345 - 206 * r, which puts the first three rows at 345, 139 and -67. With
// cells 192 high, the step leaves a gap of 14 between rows.
constexpr float kFirstRowY = 345.0f;
constexpr float kRowStep = 206.0f;
constexpr float kCellWidth = 196.0f;
constexpr float kCellHeight = 192.0f;

// The text key of a talent's name.
std::string SkillNameKey(int32_t skillId) {
  // Talent ids count from 0 but text keys from 1: id 0 reads "SkillName1".
  return "SkillName" + std::to_string(skillId + 1);
}

// A maximum of 0 in the table stands for no limit.
std::string MaxLevelShow(int32_t skillId) {
  const int32_t maxLevel = SkillControl::GetSkillMaxLevelTable(skillId);
  return maxLevel == 0 ? "∞" : std::to_string(maxLevel);
}

// The test for 0 has to come first: without it an unlimited talent would count as full at any
// level, since every level from 0 up is >= 0.
bool AtMaxLevel(const SkillControl& skills, int32_t skillId) {
  const int32_t maxLevel = SkillControl::GetSkillMaxLevelTable(skillId);
  return maxLevel != 0 && skills.GetSkillLevelEffective(skillId) >= maxLevel;
}

}  // namespace

std::string SkillLevelShow(const SkillControl& skills, int32_t skillId) {
  return std::to_string(skills.GetSkillLevelEffective(skillId)) + "/" + MaxLevelShow(skillId);
}

SkillView* SkillControl::GetSkillView() const {
  return skillViewObj.get();
}

void SkillControl::ClickToShowSkillView() {
  sound().PlayEffectMusic(EffectMusicType::ClickBtn);
  OpenView(scene(), parts(), skillViewObj, &CreateSkillView, mainScreen().skillViewArea);
}

// Takes the same path as the button, so the click sound plays here too.
void SkillControl::ReOpenSkillView() {
  ClickToShowSkillView();
}

// --- The cell ---

void SkillState::Init(const GameParts* _parts, SkillView* _skillView, int32_t _skillId) {
  ViewBehaviour::Init(_parts);
  // Kept as a Ref to the view's node, which ClickSkill tests before each use.
  skillView = Ref<SkillView>(&scene(), _skillView->node());
  skillId = _skillId;
}

// Init has to come first: until then skillId is 0 and the cell would show the first talent's name,
// icon and level.
void SkillState::Start() {
  scene().At(nameText).label->text = Text(SkillNameKey(skillId));
  // Unlike the text keys, the sprite names use the id as it is, counting from 0.
  scene().At(iconObj).image->sprite = "talent_icon" + std::to_string(skillId);
  UpdateSkillLevelShow();
  UpdateSkillRedDotShow();
}

void SkillState::UpdateSelectStateShow(bool value) {
  scene().At(selectObj).active = value;
}

void SkillState::UpdateSkillRedDotShow() {
  scene().At(redDotObj).active = skills().GetSkillCanUpgrade(skillId);
}

void SkillState::UpdateSkillLevelShow() {
  scene().At(levelText).label->text = SkillLevelShow(skills(), skillId);
}

void SkillState::ClickSkill() {
  PlayClickSound();
  if (SkillView* view = skillView.get()) view->ClickASkillIcon(skillId);
}

// --- The view ---

void SkillView::Start() {
  scene().SetText(skillViewTitleText, Text("SkillViewTitle"));
  for (int32_t i = 0; i < kColumnCount; ++i) {
    scene().SetText(skillTypeNameText[i], Text("SkillTypeName" + std::to_string(i + 1)));
  }
  scene().SetText(skillSPTipsText, Text("SkillSPTips"));
  scene().SetText(skillUpgradeBtnText, Text("SkillUpgradeBtn"));
  scene().SetText(skillUpgradeMaxBtnText, Text("SkillUpgradeMaxBtn"));
  scene().SetText(skillResetBtnText, Text("SkillResetBtn"));
  for (int32_t id = 0; id < kSkillCount; ++id) {
    // The template sets the cell's widgets but not its id or its view; Init supplies both. The
    // stored Ref lets later refreshes find the cell by its id.
    SkillState& cell = CreateSkillState(scene(), skillGrid, id);
    cell.Init(parts(), this, id);
    skillStateArray[id] = Ref<SkillState>(&scene(), cell.node());
  }
  scene().SetActive(overviewArea, true);
  scene().SetActive(selectArea, false);
  UpdateLeftSP();
}

// Gives null for an id out of range, including the -1 that means no selection, so callers test the
// result.
SkillState* SkillView::GetSkillState(int32_t skillId) const {
  return skillId >= 0 && skillId < kSkillCount ? skillStateArray[skillId].get() : nullptr;
}

void SkillView::UpdateLeftSP() {
  scene().SetText(skillLeftSPText,
                  Text("SkillLeftSP", std::to_string(skills().GetSkillPointNum())));
}

// Clicking the selected talent again clears the selection: with 4 selected, a click on 4 gives -1,
// while a click on 5 gives 5.
void SkillView::ClickASkillIcon(int32_t skillId) {
  nowSelectSkillId = nowSelectSkillId == skillId ? -1 : skillId;
  // All markers are cleared before one is set, so no more than one stays lit and the previous
  // selection need not be remembered.
  for (const Ref<SkillState>& cell : skillStateArray) {
    if (cell) cell->UpdateSelectStateShow(false);
  }
  const bool selected = nowSelectSkillId != -1;
  scene().SetActive(overviewArea, !selected);
  scene().SetActive(selectArea, selected);
  if (!selected) return;
  if (SkillState* cell = GetSkillState(nowSelectSkillId)) cell->UpdateSelectStateShow(true);
  UpdateSelectSkillShow();
}

void SkillView::UpdateSelectSkillShow() {
  const int32_t id = nowSelectSkillId;
  if (id == -1) return;
  scene().SetText(selectSkillNameText,
                  Text(SkillNameKey(id)) + "（" + SkillLevelShow(skills(), id) + "）");

  // A talent still at level 0 describes what its first level gives.
  const int32_t valueLevel = std::max(1, skills().GetSkillLevelCapped(id));
  // The value comes from the capped level, while the name line above shows the effective one, so
  // the two can differ. At a capped level of 0 the value for level 1 is used; at 5, that for level
  // 5.
  std::string des = Text("SkillDes" + std::to_string(id + 1),
                         std::to_string(SkillControl::GetSkillValueAtLevel(id, valueLevel)));
  // The required talent is the one a row up in the same column, three ids back: talent 4 names
  // talent 1. Ids 0 to 2 have none, so this relies on their condition counting as met.
  if (!skills().GetSkillConditionMet(id)) {
    des = "<color=#E32919>" + Text("SkillUpgradeCondition", Text(SkillNameKey(id - 3))) +
          "</color>\n" + des;
  }
  scene().SetText(selectSkillDesText, des);

  const bool atMax = AtMaxLevel(skills(), id);
  scene().SetActive(skillUpgradeMaxBtnText, atMax);
  scene().SetActive(skillUpgradeBtnText, !atMax);
  scene().SetActive(skillUpgradeCostText, !atMax);
  // At the maximum only the button's tint and label change; it still takes presses, and
  // ClickSkillUpgradeBtn ignores them.
  if (Node* button = scene().Get(skillUpgradeBtn)) {
    button->image->tint = atMax ? palette::kButtonMuted : palette::kButton;
  }
  if (!atMax) {
    scene().SetText(skillUpgradeCostText,
                    Text("SkillUpgradeCost", std::to_string(SkillControl::GetSkillCostTable(id))));
  }
  // The points appear a second time here because the overview, which holds the text UpdateLeftSP
  // sets, is hidden during a selection.
  scene().SetText(selectSkillLeftSPText,
                  Text("SkillLeftSP", std::to_string(skills().GetSkillPointNum())));
}

// Every check comes before the first change, so a refused press spends nothing. No selection or a
// full talent returns silently; an unmet condition or too few points shows a message.
void SkillView::ClickSkillUpgradeBtn() {
  PlayClickSound();
  const int32_t id = nowSelectSkillId;
  if (id == -1 || AtMaxLevel(skills(), id)) return;
  if (!skills().GetSkillConditionMet(id)) {
    screen().ShowMsg(Text("SkillUpgradeCondition", Text(SkillNameKey(id - 3))));
    return;
  }
  const int32_t cost = SkillControl::GetSkillCostTable(id);
  if (skills().GetSkillPointNum() < cost) {
    screen().ShowMsg(Text("SkillNoSPTips"));
    return;
  }
  // This has to be a named variable declared ahead of both updates: it lives until the function
  // returns, whereas a temporary would end with its own statement.
  const SaveLedger::CommitBatch purchase(save());  // the points and the level together
  // Both calls take a difference, not a new total: at a cost of 3 the points change by -3 and the
  // level by 1.
  skills().UpdateSkillPointNum(-cost);
  skills().UpdateSkillLevel(id, 1);
  screen().ShowMsg(Text("CommonUpgradeSucessTips"));
  UpdateSelectSkillShow();
  if (SkillState* cell = GetSkillState(id)) cell->UpdateSkillLevelShow();
  // The points are shared and this talent's level can be another's condition, so every cell's dot
  // is worked out again, while only the upgraded cell needs a new level text.
  for (const Ref<SkillState>& cell : skillStateArray) {
    if (cell) cell->UpdateSkillRedDotShow();
  }
  UpdateLeftSP();
}

void SkillView::ClickResetSkillBtn() {
  PlayClickSound();
  skills().ClickSkillResetBtn();
}

// The count lives in the view, so a new view starts again from 0. Presses 1 to 9 do nothing
// visible; from the tenth on the toast is shown, and the flag is set and the view reopened only if
// the flag is not yet 1.
void SkillView::ClickEggBtn() {
  ++eggBtnClickTimes;
  if (eggBtnClickTimes < kEggBtnNeedClickTimes) return;
  // Reopening replaces this view, so the toast's text is taken first.
  const std::string tips = Text("QQEgg2Tips");
  // The parts are also fetched before the reopening, so that nothing after it reads a member of
  // this view.
  const GameParts& owner = *parts();
  if (owner.extras->GetQqEgg2() != 1) {
    owner.extras->UpdateQqEgg2(1);
    owner.skills->ReOpenSkillView();
  }
  owner.screen->ShowMsg(tips);
}

// --- Templates ---

SkillState& CreateSkillState(Scene& scene, NodeHandle grid, int32_t skillId) {
  // The remainder gives the column and the quotient the row: id 5 falls in column 2, row 1, at
  // (212, 139).
  const float x = kColumnX[skillId % kColumnCount];
  const float y = kFirstRowY - kRowStep * static_cast<float>(skillId / kColumnCount);
  NodeBuilder cell = Build(scene, "ClickSkill" + std::to_string(skillId), grid);
  cell.At(x, y).Size(kCellWidth, kCellHeight).Panel(palette::kCellPanel, 24);
  auto& state = scene.Attach<SkillState>(cell.handle());
  // The handler holds a reference to the attached state, so the state must stay at its address for
  // as long as the cell can be clicked.
  cell.OnClick([&state] { state.ClickSkill(); });
  state.selectObj = cell.Child("selectObj")
                        .Size(kCellWidth, kCellHeight)
                        .Panel(palette::kSelectMarker, 24)
                        .Active(false);
  state.iconObj = cell.Child("iconObj").At(0, 32).Size(100, 100).Sprite("talent_icon0");
  state.nameText =
      cell.Child("nameText").At(0, -40).Size(184, 36).Text("", 26, palette::kTitle).handle();
  state.levelText =
      cell.Child("levelText").At(0, -77).Size(184, 32).Text("", 24, palette::kBodyText).handle();
  // The dot's centre is 22 in from the right and top edges, at (76, 74). Being 30 wide, it keeps a
  // margin of 7.
  state.redDotObj = cell.Child("redDotObj")
                        .At(kCellWidth / 2 - 22, kCellHeight / 2 - 22)
                        .Size(30, 30)
                        .Sprite("red_dot")
                        .Active(false);
  return state;
}

SkillView& CreateSkillView(Scene& scene, NodeHandle parent) {
  NodeBuilder root = Build(scene, "SkillView", parent);
  auto& view = scene.Attach<SkillView>(root.handle());
  NodeBuilder panel = BuildViewPanel(root);

  // Header: the hidden bonus spot (unmarked), title, close button, column headings.
  panel.Child("ClickEggBtn").At(-282, kViewHeaderY).Size(100, 100).OnClick([&view] {
    view.ClickEggBtn();
  });
  view.skillViewTitleText = BuildViewTitle(panel, "skillViewTitleText", 360);
  BuildCloseButton(panel, "ClickCloseBtn", [&view] { view.Close(); });
  for (int32_t i = 0; i < kColumnCount; ++i) {
    view.skillTypeNameText[i] = panel.Child("skillTypeNameText" + std::to_string(i + 1))
                                    .At(kColumnX[i], 472)
                                    .Size(kCellWidth, 48)
                                    .Text("", 32, palette::kAccentText);
  }
  // The grid is given no offset, so the cells line up with the headings, which use the same
  // kColumnX.
  view.skillGrid = panel.Child("skillGrid").handle();

  // Below the grid: the overview with nothing selected, otherwise the selected talent.
  NodeBuilder overview = panel.Child("overviewArea").At(0, -335).Size(640, 250);
  view.overviewArea = overview;
  view.skillLeftSPText =
      overview.Child("skillLeftSPText").At(0, 60).Size(600, 50).Text("", 34, palette::kTitle);
  view.skillSPTipsText =
      overview.Child("skillSPTipsText").At(0, -40).Size(600, 90).Text("", 28, palette::kBodyText);

  NodeBuilder select = panel.Child("selectArea").At(0, -335).Size(640, 320).Active(false);
  // Starts hidden to match nowSelectSkillId's initial -1. It shares its centre with the overview,
  // so just one of the two may be active.
  view.selectArea = select;
  view.selectSkillNameText =
      select.Child("selectSkillNameText").At(0, 130).Size(620, 46).Text("", 32, palette::kTitle);
  // The condition's red reads only on white.
  NodeBuilder desCard =
      select.Child("selectSkillDesCard").At(0, 45).Size(640, 120).Panel(palette::kCard, 16);
  view.selectSkillDesText = desCard.Child("selectSkillDesText")
                                .Size(620, 116)
                                .Text("", 24, palette::kBodyText, TextAlign::Left);
  NodeBuilder upgrade = select.Child("ClickSkillUpgradeBtn")
                            .At(-150, -85)
                            .Size(260, 96)
                            .Sprite("button", palette::kButton)
                            .OnClick([&view] { view.ClickSkillUpgradeBtn(); });
  view.skillUpgradeBtn = upgrade;
  view.skillUpgradeBtnText =
      upgrade.Child("skillUpgradeBtnText").Size(240, 80).Text("", 36, palette::kButtonLabel);
  view.skillUpgradeMaxBtnText = upgrade.Child("skillUpgradeMaxBtnText")
                                    .Size(240, 80)
                                    .Text("", 36, palette::kButtonLabel)
                                    .Active(false);
  // The cost's number is bright yellow: it sits on a dark pill.
  view.skillUpgradeCostText = select.Child("skillUpgradeCostText")
                                  .At(150, -60)
                                  .Size(240, 46)
                                  .Panel(palette::kPanelEdge, 23)
                                  .Text("", 28, palette::kCounterText)
                                  .Outline(palette::kTextOutline);
  view.selectSkillLeftSPText = select.Child("selectSkillLeftSPText")
                                   .At(150, -110)
                                   .Size(300, 44)
                                   .Text("", 28, palette::kBodyText);

  // The reset, granted by a rewarded ad.
  NodeBuilder reset = panel.Child("ClickResetSkillBtn")
                          .At(0, -548)
                          .Size(380, 96)
                          .Sprite("button", palette::kButtonGreen)
                          .OnClick([&view] { view.ClickResetSkillBtn(); });
  // The reset hangs from the panel and not from selectArea, so it can be pressed with no talent
  // selected.
  view.skillResetBtnText =
      reset.Child("skillResetBtnText").Size(360, 80).Text("", 34, palette::kButtonLabel);
  return view;
}

namespace {
// Initialising this constant performs the registration; nothing else here refers to it.
const ViewRegistration kRegistration = RegisterView<SkillView, CreateSkillView>("SkillView");
}  // namespace

}  // namespace quorvel
