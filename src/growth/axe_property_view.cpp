// The axe detail view: template, the axe's texts and base values, use, upgrade, the property
// slots with their locks, the reroll and its pending choice, and the tips panel.
#include "growth/axe_property_view.hpp"

#include <algorithm>
#include <functional>

#include "art/art.hpp"
#include "core/game_facts.hpp"
#include "core/game_parts.hpp"
#include "core/save_ledger.hpp"
#include "core/services.hpp"
#include "engine/builder.hpp"
#include "growth/axe_control.hpp"
#include "growth/axe_view.hpp"
#include "text/formats.hpp"
#include "ui/palette.hpp"
#include "ui/screen.hpp"
#include "ui/view_frame.hpp"
#include "ui/view_registry.hpp"

namespace quorvel {

namespace {

// Diamonds for a reroll: row min(axe id, 5), column min(locked slots, 4).
constexpr int32_t kRandCostNumTable[6][5] = {
    {10, 12, 16, 25, 50},   {20, 25, 35, 50, 100},  {30, 35, 50, 75, 150},
    {40, 50, 65, 100, 200}, {50, 65, 85, 125, 250}, {60, 75, 100, 150, 300},
};

// What a property type's slot text says, and the table its number comes from.
struct PropertyText {
  // One row links a type to its text key and to the AxeControl table that turns a quality into the
  // number shown. ChangeARandPropertyToShowText searches the rows by type, so a type without a row
  // gets an empty slot text.
  PropertyType type;
  const char* key;
  int32_t (*value)(int32_t quality);
  bool hundredths;  // the table holds hundredths of a percent
};
constexpr PropertyText kPropertyTexts[] = {
    {PropertyType::HpAndAtk, "PropertyDesHpAndAtk", &AxeControl::GetPropertyHpTable, false},
    {PropertyType::Vampiric, "PropertyDesVampiric", &AxeControl::GetPropertyVampiricTable, true},
    {PropertyType::Dodge, "PropertyDesDodge", &AxeControl::GetPropertyDodgeTable, false},
    {PropertyType::DmgReduce, "PropertyDesDmgReduce", &AxeControl::GetPropertyDmgReduceTable,
     false},
    {PropertyType::FinalHurt, "PropertyDesFinalHurt", &AxeControl::GetPropertyFinalHurtTable,
     false},
    {PropertyType::Stun, "PropertyDesStun", &AxeControl::GetPropertyStunTable, false},
    {PropertyType::HpAndAtkHelp, "PropertyDesHpAndAtkHelp", &AxeControl::GetPropertyHpHelpTable,
     false},
};

// The coloured quality mark after a property's text; none outside the scale.
std::string PropertyColor(int32_t quality) {
  // This guard keeps QualityName within its scale. An entry stored with quality 00 therefore shows
  // its text without a mark.
  if (quality < 1 || quality > kQualityCount) return "";
  // Qualities 1 to 3 have their own colours, and from 4 upwards they share the last one.
  const char* color = quality == 1   ? "#adf426"
                      : quality == 2 ? "#7ce9ff"
                      : quality == 3 ? "#ff0000"
                                     : "#FF12E6";
  // The leading space separates the mark from the property text it is appended to. Quality 5, for
  // example, adds "(3S)" in the shared colour.
  return std::string(" <color=") + color + "> (" + QualityName(quality) + ")</color>";
}

// A product of a factor and the level total, in single precision, cut towards zero.
std::string BaseValueText(float factor, int64_t axeLevelTotal) {
  // The level total becomes a float before the multiplication, so totals above 16777216 may
  // already be rounded here. A factor of 0.5 and a total of 5 give 2.5, which the cast below cuts
  // to 2.
  const float product = factor * static_cast<float>(axeLevelTotal);
  return std::to_string(static_cast<int64_t>(product));
}

}  // namespace

// --- Opening ---

void AxePropertyView::Init(const GameParts* _parts, AxeView* _axeView, AxeState* _axeState,
                           int32_t _axeId, int32_t _axeLevel, int32_t _nowPropertyStage) {
  View::Init(_parts);
  // The list and the row are held as Ref, not as plain pointers. The click handlers fetch them
  // again and test for null before use.
  axeView = Ref<AxeView>(&scene(), _axeView->node());
  axeState = Ref<AxeState>(&scene(), _axeState->node());
  axeId = _axeId;
  axeLevel = _axeLevel;
  nowPropertyStage = _nowPropertyStage;
  isUsed = axeId == axes().GetAxeUsedId();

  // Slots the level has opened since the properties were last written get their entries now.
  const int32_t open = AxeControl::GetAxeOpenPropertyNum(axeLevel);
  // The fill has to come before propertyStr and propertyNum are read below, or the view would
  // start with the old, shorter string. The hero values and the help totals are refreshed in the
  // same step because the new entries are already stored.
  if (CountedPropertyEntries(axes().GetAxeProperty(axeId)) < open) {
    _axeView->FillPropertySlots(axeId, open);
    axes().InitHeroProperty();
    _axeView->UpdateHelpPropertyShow();
  }
  // This is a working copy of four characters per slot: two for the type code, two for the
  // quality. "11031502" counts as two entries, code 11 with quality 3 and code 15 with quality 2.
  propertyStr = axes().GetAxeProperty(axeId);
  propertyNum = CountedPropertyEntries(propertyStr);

  // A short lock string is padded with '0', which means unlocked, so "01" becomes "01000".
  // ClickLockBtn writes to lock[order] without checking the length and relies on this padding.
  std::string lock = axes().GetAxeLock(axeId);
  if (lock.size() < kMaxPropertySlots) {
    lock.resize(kMaxPropertySlots, '0');
    axes().UpdateAxeLock(axeId, lock);
  }
  // A lock on a slot not yet open (only an edited save has one) counts for nothing: a reroll
  // needs an open slot that is not locked.
  for (int32_t k = 0; k < kMaxPropertySlots; ++k)
    isLock[k] = k < propertyNum && lock[k] == '1' ? 1 : 0;
  // lockNum must stay equal to the number of ones in isLock. ClickLockBtn adjusts it by one per
  // press, and both the reroll price and the all-locked check read it.
  lockNum = static_cast<int32_t>(std::count(isLock.begin(), isLock.end(), 1));
}

// Init must have run before this, since the steps below read the axe id, stage, slots and locks it
// sets. The 0 passed to the two slot updates is ignored because the first argument asks for all
// slots.
void AxePropertyView::Start() {
  InitUITextLanguage();
  UpdateAxeNameIcon();
  UpdateAxeLevelAndNormalProperty();
  UpdateUseShow();
  UpdateLockShow(true, 0);
  UpdateRandPropertyShow(true, 0);
  UpdateRandCost();
  UpdateUpgradeBtnShow();
}

void AxePropertyView::InitUITextLanguage() {
  scene().SetText(usedText, Text("AxeUsed"));
  scene().SetText(normalTitleText, Text("PropertyNormalTitle"));
  // The cap is the property stage plus 2: stage 1 gives 3, shown as "S", and stage 10 gives 12,
  // shown as "10S". The stage is set in Init and not changed afterwards, so this title needs no
  // later refresh.
  scene().SetText(randTitleText,
                  Text("PropertyRandTitle") + "-" +
                      Text("PropertyRandTitleQuality", QualityName(nowPropertyStage + 2)));
  scene().SetText(tipsBtnText, Text("PropertyTipsBtn"));
  scene().SetText(randBtnText, Text("PropertyRandBtn"));
  scene().SetText(newPropertyTitleText, Text("PropertyNewTitle"));
  scene().SetText(notSaveBtnText, Text("PropertyNotSaveBtn"));
  scene().SetText(saveBtnText, Text("PropertySaveBtn"));
  scene().SetText(tipsTitleText, Text("PropertyTipsTitle"));
  scene().SetText(tipsDesText, Text("PropertyTipsDes"));
}

void AxePropertyView::UpdateAxeNameIcon() {
  // Axe ids start at 0 but the text keys start at 1, so axe 0 reads "AxeName1" and "AxeDes1".
  const std::string id = std::to_string(axeId + 1);
  scene().SetText(axeNameText, Text("AxeName" + id));
  scene().SetText(qualityText, QualityName(nowPropertyStage + 2));
  if (Node* text = scene().Get(qualityText))
    text->label->color = QualityColor(nowPropertyStage + 2);
  scene().SetText(axeDesText, Text("AxeDes" + id));
  if (Node* icon = scene().Get(axeIconObj)) icon->image->sprite = axes().GetAxeSprite(axeId);
}

void AxePropertyView::UpdateAxeLevelAndNormalProperty() {
  scene().SetText(levelText, Text("AxeLevel", std::to_string(axeLevel)));
  const float hpFactor = AxeControl::GetPropertyHpFactorTable(axeId);
  const float atkFactor = AxeControl::GetPropertyAtkFactorTable(axeId);
  // The base values scale with the level total from axes(), not with axeLevel, which appears only
  // in the level text. With a factor of 0.5 and a total of 120 the text gets 60 as the value and
  // the factor itself next to it.
  const int64_t total = axes().GetAxeLevelTotal();
  scene().SetText(
      normalPropertyText,
      Text("PropertyNormalDes", BaseValueText(hpFactor, total), ChangeFloatToPlainString(hpFactor),
           BaseValueText(atkFactor, total), ChangeFloatToPlainString(atkFactor)) +
          "\n" + Text("AxeSkill" + std::to_string(axeId + 1)));
}

// --- Use ---

void AxePropertyView::UpdateUseShow() {
  scene().SetActive(usedObj, isUsed);
  scene().SetText(useBtnText, Text(isUsed ? "PropertyInUseBtn" : "PropertyUseBtn"));
  // The grey picture does not disable the button. A press while the axe is in use still reaches
  // ClickUseBtn, which plays the sound and returns.
  if (Node* button = scene().Get(useBtn)) button->image->sprite = isUsed ? "button_gray" : "button";
}

void AxePropertyView::ClickUseBtn() {
  PlayClickSound();
  if (isUsed) return;
  isUsed = true;
  // The id is stored before any redraw because the rows compare themselves with GetAxeUsedId in
  // UpdateAxeUsedShow. Redrawing them first would leave the marker on the previous axe.
  axes().UpdateAxeUsedId(axeId);
  axes().UpdateMainAxeInHeroSprite();
  UpdateUseShow();
  if (AxeView* view = axeView.get()) view->UpdateAllAxeUsedShow();
  axes().InitHeroProperty();
}

// --- Upgrade ---

void AxePropertyView::UpdateUpgradeBtnShow() {
  scene().SetText(upgradeBtnText,
                  Text("AxeUpgradeBtn", std::to_string(axes().GetAxeUpgradeLevel())));
  // The price comes from the row, which also does the charging, so this button shows what a press
  // will cost. If the row is gone, the last known price stays.
  if (AxeState* row = axeState.get()) upgradeCostNum = row->GetUpgradeCostNum();
  scene().SetText(upgradeCostText, ChangeLongNumToStringK(static_cast<double>(upgradeCostNum)));
  // Holding exactly the price is enough. The result is kept so that Update can notice when it
  // changes.
  isEnoughCoin = save().GetCoinNum() >= upgradeCostNum;
  if (Node* button = scene().Get(upgradeBtn)) {
    button->image->sprite = isEnoughCoin ? "button" : "button_gray";
  }
}

void AxePropertyView::Update(float) {
  // The button is redrawn when affordability flips, not on every coin change. With a price of 500,
  // going from 499 to 500 coins triggers it, while going from 500 to 900 does not.
  if ((save().GetCoinNum() >= upgradeCostNum) != isEnoughCoin) UpdateUpgradeBtnShow();
}

void AxePropertyView::ClickUpgradeBtn() {
  AxeState* row = axeState.get();
  if (row == nullptr) return;
  // The row carries out the whole purchase: the coin check and its message, the charge, the level
  // and any new slots. This view then only catches up with the result.
  row->ClickUpgradeBtn();
  const int32_t level = axes().GetAxeLevel(axeId);
  // The level is compared because the row's press reports nothing back. After a press refused for
  // lack of coins it is unchanged, and there is nothing to redraw.
  if (level == axeLevel) return;
  axeLevel = level;
  // The row has already worked out the price of the next purchase during its press, so it can be
  // read from there now.
  UpdateUpgradeBtnShow();
  UpdateAxeLevelAndNormalProperty();
  // The row's press may have opened slots.
  if (row->GetPropertyNum() != propertyNum) {
    // The count and the string must be refreshed together. Saving a reroll writes this copy back
    // cut to propertyNum entries, so stale values would drop the slots just opened.
    propertyNum = row->GetPropertyNum();
    propertyStr = axes().GetAxeProperty(axeId);
    UpdateRandPropertyShow(true, 0);
    UpdateLockShow(true, 0);  // the new slots' locks are no longer dimmed
  }
}

// --- Slots and locks ---

std::string AxePropertyView::ChangeARandPropertyToShowText(const std::string& aRandProperty) const {
  // The argument is a single four-character entry, either a slice of propertyStr or a freshly
  // rolled property, hence index 0.
  const PropertyEntry entry = PropertyEntryAt(aRandProperty, 0);
  const PropertyType type = entry.type();
  const auto text = std::find_if(std::begin(kPropertyTexts), std::end(kPropertyTexts),
                                 [type](const PropertyText& t) { return t.type == type; });
  if (text == std::end(kPropertyTexts)) return "";
  // The cap limits what is shown and leaves the stored quality alone. With property stage 1, the
  // entry "1504" has quality 4 but is shown with the value and mark of quality 3.
  const int32_t quality = std::min(entry.quality, nowPropertyStage + 2);
  const int32_t value = text->value(quality);
  // A table value of 250 in hundredths becomes 2.5 here. Dividing by a float keeps the fraction
  // that integer division would drop.
  const std::string number = text->hundredths
                                 ? ChangeFloatToPlainString(static_cast<float>(value) / 100.0f)
                                 : std::to_string(value);
  return Text(text->key, number) + PropertyColor(quality);
}

void AxePropertyView::UpdateRandPropertyShow(bool isUpdateAll, int32_t orderIfNotUpdateAll) {
  for (int32_t k = 0; k < kMaxPropertySlots; ++k) {
    // A single-slot update skips a slot that is not open, while a full update visits the closed
    // ones too, to write the level that opens them.
    if (!isUpdateAll && (k != orderIfNotUpdateAll || k >= propertyNum)) continue;
    Node* text = scene().Get(propertyText[k]);
    if (text == nullptr) continue;
    const bool open = k < propertyNum;
    // Slot k covers characters 4k to 4k+3, so slot 2 starts at character 8. The substr stays in
    // range because propertyNum counts complete entries.
    text->label->text =
        open ? ChangeARandPropertyToShowText(propertyStr.substr(static_cast<size_t>(k) * 4, 4))
             : Text("PropertyNotUnlockDes",
                    std::to_string(AxeControl::GetAxeUnlockPropertyTable(k)));
    // The colour is set along with the text, so a slot that has just opened also loses its muted
    // look.
    text->label->color = open ? palette::kCounterText : palette::kButtonMuted;
  }
}

void AxePropertyView::UpdateLockShow(bool isUpdateAll, int32_t orderIfNotUpdateAll) {
  for (int32_t k = 0; k < kMaxPropertySlots; ++k) {
    if (!isUpdateAll && k != orderIfNotUpdateAll) continue;
    if (Node* icon = scene().Get(lockIconObj[k]))
      icon->image->sprite = isLock[k] ? "lock" : "unlock";
    // A locked slot's button is lit; the locks of slots not yet open are dimmed.
    if (Node* button = scene().Get(lockBtnObj[k])) {
      // The closed state is tested first, so a slot at or beyond propertyNum is dimmed whatever
      // its lock flag says.
      button->image->tint = k >= propertyNum ? palette::kButtonMuted
                            : isLock[k]      ? palette::kSelectMarker
                                             : palette::kCellPanel;
    }
  }
}

void AxePropertyView::ClickLockBtn(int32_t order) {
  PlayClickSound();
  // This check protects the index into both isLock and the lock string. With three open slots,
  // orders 0 to 2 pass and order 3 gets the message.
  if (order < 0 || order >= propertyNum) {
    screen().ShowMsg(Text("PropertyLockNotUnlockTips"));
    return;
  }
  isLock[order] = isLock[order] ? 0 : 1;
  UpdateLockShow(false, order);
  // isLock has been flipped already, so a 1 here means the slot was just locked and the count goes
  // up.
  lockNum += isLock[order] ? 1 : -1;
  // The string is read again from the store and one character is changed, which leaves the other
  // slots' characters as they were stored.
  std::string lock = axes().GetAxeLock(axeId);
  lock[order] = isLock[order] ? '1' : '0';  // the string holds five characters since opening
  axes().UpdateAxeLock(axeId, lock);
  UpdateRandCost();
}

void AxePropertyView::UpdateRandCost() {
  // Both indexes are clamped to the table: axes from id 5 on share the last row, and five locks
  // use the column for four. Axe 2 costs 35 diamonds with one lock and 50 with two.
  randCostNum = kRandCostNumTable[std::min(axeId, 5)][std::min(lockNum, 4)];
  scene().SetText(randCostText, std::to_string(randCostNum));
}

// --- Reroll ---

void AxePropertyView::ClickRandBtn() {
  PlayClickSound();
  // This test must come before the all-locked one. Without open slots lockNum is 0 as well, so the
  // two counts would match and the wrong message would appear.
  if (propertyNum == 0) {
    screen().ShowMsg(Text("PropertyRandNoPropertyTips",
                          std::to_string(AxeControl::GetAxeUnlockPropertyTable(0))));
    return;
  }
  if (propertyNum == lockNum) {
    screen().ShowMsg(Text("PropertyRandAllLockTips"));
    return;
  }
  if (save().GetDiamondNum() < randCostNum) {
    screen().ShowMsg(Text("CommonNoDiamondTips"));
    return;
  }
  // The list view makes the roll, so it is fetched before anything is charged. If it is gone, the
  // press ends without cost.
  AxeView* view = axeView.get();
  if (view == nullptr) return;

  // Any character but "1" counts as open, as the locks read it, so a candidate always exists.
  int32_t candidates[kMaxPropertySlots];
  int32_t candidateNum = 0;
  for (int32_t k = 0; k < propertyNum; ++k) {
    if (!isLock[k]) candidates[candidateNum++] = k;
  }
  Random& random = services().random;
  // The draw picks a position in the candidate list, not a slot number. With four open slots and
  // slot 1 locked, the candidates are 0, 2 and 3, and position 1 means slot 2.
  newRandPropertyOrder = candidates[random.Range(0, candidateNum)];
  const std::string old = propertyStr.substr(static_cast<size_t>(newRandPropertyOrder) * 4, 4);
  // The roll repeats until the entry differs from the one it would replace, so a paid reroll
  // offers a change. For an old "1603" another "1603" is thrown away, but "1602" is accepted. The
  // loop can end because several types can be rolled.
  do {
    newRandPropertyStr = view->CreatAProperty(axeId);
  } while (newRandPropertyStr == old);

  scene().SetText(newPropertyText, ChangeARandPropertyToShowText(newRandPropertyStr));
  // The diamonds are spent on the roll itself, before the player chooses. Declining the new
  // property gives nothing back.
  save().UpdateDiamondNum(-randCostNum);
  SetPendingShow(true);
}

// The strike line is found through newRandPropertyOrder, so that must be set before the pending
// state starts and stay the same until it ends. Hiding the close button keeps the player from
// leaving through it before choosing.
void AxePropertyView::SetPendingShow(bool pending) {
  scene().SetActive(normalBtnArea, !pending);
  scene().SetActive(closeBtn, !pending);
  scene().SetActive(strikeLineObj[newRandPropertyOrder], pending);
  scene().SetActive(newPropertyArea, pending);
}

void AxePropertyView::ClickNewPropertyNotSaveBtn() {
  PlayClickSound();
  SetPendingShow(false);
  // An empty string is what IsPending reads as no reroll waiting. The stored properties were not
  // touched, so nothing else has to be undone.
  newRandPropertyStr.clear();
}

void AxePropertyView::ClickNewPropertySaveBtn() {
  PlayClickSound();
  SetPendingShow(false);
  const size_t at = static_cast<size_t>(newRandPropertyOrder) * 4;
  const size_t end = static_cast<size_t>(propertyNum) * 4;
  // Four characters are swapped and the rest is kept. With three slots and order 1, at is 4 and
  // end is 12, so characters 0 to 3 and 8 to 11 stay around the new entry. Anything behind the
  // last counted entry is dropped.
  propertyStr =
      propertyStr.substr(0, at) + newRandPropertyStr + propertyStr.substr(at + 4, end - at - 4);
  newRandPropertyStr.clear();
  // The string is stored before InitHeroProperty and the help totals are refreshed, so that both
  // follow the new entry.
  axes().UpdateAxeProperty(axeId, propertyStr);
  UpdateRandPropertyShow(false, newRandPropertyOrder);
  axes().InitHeroProperty();
  if (AxeView* view = axeView.get()) view->UpdateHelpPropertyShow();
}

// --- Tips ---

void AxePropertyView::ClickTipsBtn() {
  PlayClickSound();
  scene().SetActive(tipsArea, true);
  // The help panel belongs to the list view, not to this one, so it is hidden through the list
  // while the tips are open. ClickCloseTipsBtn brings it back.
  if (AxeView* view = axeView.get()) view->SetAxeHelpPropertyViewActive(false);
}

void AxePropertyView::ClickCloseTipsBtn() {
  PlayClickSound();
  scene().SetActive(tipsArea, false);
  if (AxeView* view = axeView.get()) view->SetAxeHelpPropertyViewActive(true);
}

// --- Template ---

namespace {

// Slot rows: the first row's centre and the step between rows, in the panel.
constexpr float kFirstSlotY = 20.0f;
// The five rows are centred at 20, -72, -164, -256 and -348. A row is 88 high, which leaves a gap
// of 4.
constexpr float kSlotStep = 92.0f;

// One of the view's wide buttons with a centred label.
NodeBuilder TextButton(NodeBuilder& parent, std::string name, float x, float y, Color tint,
                       NodeHandle& label, std::function<void()> onClick) {
  // The label handle goes out through the reference parameter and the button itself is the return
  // value. The label starts empty and gets its text when the view starts.
  NodeBuilder button = parent.Child(std::move(name))
                           .At(x, y)
                           .Size(300, 96)
                           .Sprite("button", tint)
                           .OnClick(std::move(onClick));
  label = button.Child("labelText").Size(280, 80).Text("", 32, palette::kButtonLabel);
  return button;
}

// A button with a title over a cost (an icon and a number), as the upgrade and reroll buttons.
NodeBuilder CostButton(NodeBuilder& parent, std::string name, float x, float y, const char* icon,
                       NodeHandle& title, NodeHandle& cost) {
  // No click handler is set here. The callers chain OnClick to the returned builder.
  NodeBuilder button = parent.Child(std::move(name)).At(x, y).Size(300, 96).Sprite("button");
  title = button.Child("titleText").At(0, 19).Size(280, 38).Text("", 26, palette::kButtonLabel);
  button.Child("costIcon").At(-60, -20).Size(30, 30).Sprite(icon);
  cost = button.Child("costText")
             .At(30, -20)
             .Size(140, 34)
             .Text("", 24, palette::kCounterText)
             .Outline(palette::kTextOutline);
  return button;
}

// Header: name, quality cap, close button.
void BuildHeader(NodeBuilder& panel, AxePropertyView& view) {
  view.axeNameText =
      panel.Child("axeNameText").At(-80, kViewHeaderY).Size(280, 70).Text("", 46, palette::kTitle);
  view.qualityText = panel.Child("qualityText")
                         .At(130, kViewHeaderY)
                         .Size(110, 52)
                         .Panel(palette::kQualityBack, 26)
                         .Text("", 30);
  // The handle is kept because SetPendingShow hides this button while a reroll waits.
  view.closeBtn = BuildCloseButton(panel, "ClickCloseBtn", [&view] { view.Close(); });
}

// The axe: icon, level, in-use marker, description, then its base values and its rule.
void BuildAxeFacts(NodeBuilder& panel, AxePropertyView& view) {
  view.axeIconObj = panel.Child("axeIconObj").At(-268, 385).Size(85, 170).Sprite("axe0");
  view.levelText = panel.Child("levelText")
                       .At(-110, 452)
                       .Size(180, 44)
                       .Text("", 30, palette::kTitle, TextAlign::Left);
  NodeBuilder used =
      panel.Child("usedObj").At(60, 452).Size(110, 40).Panel(palette::kQualityBack, 20);
  view.usedObj = used;
  view.usedText = used.Child("usedText").Size(110, 40).Text("", 22, palette::kBadgeText);
  view.axeDesText = panel.Child("axeDesText")
                        .At(60, 360)
                        .Size(520, 110)
                        .Text("", 22, palette::kBodyText, TextAlign::Left);
  view.normalTitleText =
      panel.Child("normalTitleText").At(0, 268).Size(640, 40).Text("", 30, palette::kAccentText);
  view.normalPropertyText = panel.Child("normalPropertyText")
                                .At(0, 178)
                                .Size(640, 128)
                                .Text("", 24, palette::kBodyText, TextAlign::Left);
}

// The random properties: a lock and a text per slot.
void BuildPropertySlots(NodeBuilder& panel, AxePropertyView& view) {
  view.randTitleText =
      panel.Child("randTitleText").At(0, 88).Size(640, 44).Text("", 30, palette::kAccentText);
  for (int32_t k = 0; k < kMaxPropertySlots; ++k) {
    const std::string order = std::to_string(k);
    NodeBuilder slot = panel.Child("propertySlot" + order)
                           .At(0, kFirstSlotY - kSlotStep * static_cast<float>(k))
                           .Size(660, 88);
    // The slot number k is captured by value so that a button keeps its own number. A reference
    // would point to a loop variable that no longer exists when the button is pressed.
    NodeBuilder lock = slot.Child("ClickLockBtn" + order)
                           .At(-286, 0)
                           .Size(88, 88)
                           .Panel(palette::kCellPanel, 44)
                           .OnClick([&view, k] { view.ClickLockBtn(k); });
    view.lockBtnObj[k] = lock;
    view.lockIconObj[k] = lock.Child("lockIcon").Size(56, 56).Sprite("unlock");
    // Quality colours are bright: the text sits on a dark pill.
    NodeBuilder text = slot.Child("propertyText")
                           .At(44, 0)
                           .Size(568, 80)
                           .Panel(palette::kQualityBack, 20)
                           .Text("", 24, palette::kCounterText);
    view.propertyText[k] = text;
    // The line is a child of the text pill and starts hidden. SetPendingShow shows it across the
    // property that the waiting reroll would replace.
    view.strikeLineObj[k] =
        text.Child("strikeLine").Size(540, 6).Panel(palette::kAccentText, 3).Active(false);
  }
}

// The normal buttons: use and upgrade, tips and reroll.
void BuildNormalButtons(NodeBuilder& panel, AxePropertyView& view) {
  // This area has the same place and size as newPropertyArea, and SetPendingShow shows one of the
  // two at a time. A change to one layout should be matched in the other.
  NodeBuilder buttons = panel.Child("normalBtnArea").At(0, -500).Size(660, 208);
  view.normalBtnArea = buttons;
  view.useBtn = TextButton(buttons, "ClickUseBtn", -170, 52, palette::kUntinted, view.useBtnText,
                           [&view] { view.ClickUseBtn(); });
  view.upgradeBtn = CostButton(buttons, "ClickUpgradeBtn", 170, 52, "icon_coin",
                               view.upgradeBtnText, view.upgradeCostText)
                        .OnClick([&view] { view.ClickUpgradeBtn(); });
  TextButton(buttons, "ClickTipsBtn", -170, -52, palette::kButtonMuted, view.tipsBtnText,
             [&view] { view.ClickTipsBtn(); });
  NodeHandle randBtnTitle, randCost;
  CostButton(buttons, "ClickRandBtn", 170, -52, "icon_diamond", randBtnTitle, randCost)
      .OnClick([&view] { view.ClickRandBtn(); });
  view.randBtnText = randBtnTitle;
  view.randCostText = randCost;
}

// The pending reroll, in the normal buttons' place until the player chooses.
void BuildPendingReroll(NodeBuilder& panel, AxePropertyView& view) {
  // It starts inactive so that the view opens with the normal buttons.
  NodeBuilder pending = panel.Child("newPropertyArea").At(0, -500).Size(660, 208).Active(false);
  view.newPropertyArea = pending;
  view.newPropertyTitleText = pending.Child("newPropertyTitleText")
                                  .At(-250, 52)
                                  .Size(150, 80)
                                  .Text("", 30, palette::kAccentText);
  view.newPropertyText = pending.Child("newPropertyText")
                             .At(80, 52)
                             .Size(490, 80)
                             .Panel(palette::kQualityBack, 20)
                             .Text("", 24, palette::kCounterText)
                             .Outline(palette::kTextOutline);
  TextButton(pending, "ClickNewPropertyNotSaveBtn", -170, -52, palette::kButtonMuted,
             view.notSaveBtnText, [&view] { view.ClickNewPropertyNotSaveBtn(); });
  TextButton(pending, "ClickNewPropertySaveBtn", 170, -52, palette::kUntinted, view.saveBtnText,
             [&view] { view.ClickNewPropertySaveBtn(); });
}

// The tips, covering the whole panel while open.
void BuildTips(NodeBuilder& panel, AxePropertyView& view) {
  NodeBuilder tipsArea = panel.Child("tipsArea")
                             .Size(kViewPanelWidth, kViewPanelHeight)
                             .Panel(palette::kPanel, 36)
                             .Blocks()
                             .Active(false);
  view.tipsArea = tipsArea;
  view.tipsTitleText = tipsArea.Child("tipsTitleText")
                           .At(0, kViewHeaderY)
                           .Size(400, 70)
                           .Text("", 46, palette::kTitle);
  // The tips cover the header and its close button, so they carry a button of their own, which
  // closes the tips and not the view.
  BuildCloseButton(tipsArea, "ClickCloseTipsBtn", [&view] { view.ClickCloseTipsBtn(); });
  view.tipsDesText = tipsArea.Child("tipsDesText")
                         .At(0, -50)
                         .Size(640, 1060)
                         .Text("", 22, palette::kBodyText, TextAlign::Left);
}

}  // namespace

AxePropertyView& CreateAxePropertyView(Scene& scene, NodeHandle parent) {
  NodeBuilder root = Build(scene, "AxePropertyView", parent);
  // The component is attached before the parts are built because the helpers store their handles
  // in it and their click handlers refer to it. The caller still has to call Init, as
  // ClickToOpenAxePropertyView does.
  auto& view = scene.Attach<AxePropertyView>(root.handle());
  NodeBuilder panel = BuildViewPanel(root);
  BuildHeader(panel, view);
  BuildAxeFacts(panel, view);
  BuildPropertySlots(panel, view);
  BuildNormalButtons(panel, view);
  BuildPendingReroll(panel, view);
  BuildTips(panel, view);
  return view;
}

namespace {
const ViewRegistration kRegistration =
    RegisterView<AxePropertyView, CreateAxePropertyView>("AxePropertyView");
}  // namespace

}  // namespace quorvel
