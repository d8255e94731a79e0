// The save table's fields: for every row of the save table, in its order, which subsystem's state
// holds the value and which member. Checked against the table when it compiles: the same keys in
// the same order, and a member of the row's stored kind (a list for a list row).
#include <string_view>
#include <type_traits>

#include "app/game_state.hpp"
#include "core/save_access.hpp"

namespace quorvel {

namespace {

// A field's type as the save table knows it.
enum class FieldType : uint8_t { Int, Long, Text, IntList, TextList };

// Maps a member's exact C++ type to the table's type, so int32_t gives Int and a vector of int32_t
// gives IntList. There is no return for other types: reaching the end of the function is not
// allowed in a constant expression, so binding a bool or a float member stops the build at
// kFields. A new storable type needs a line here, a FieldType value and a case in FitsRow.
template <class T>
constexpr FieldType TypeOf() {
  if constexpr (std::is_same_v<T, int32_t>) return FieldType::Int;
  if constexpr (std::is_same_v<T, int64_t>) return FieldType::Long;
  if constexpr (std::is_same_v<T, std::string>) return FieldType::Text;
  if constexpr (std::is_same_v<T, std::vector<int32_t>>) return FieldType::IntList;
  if constexpr (std::is_same_v<T, std::vector<std::string>>) return FieldType::TextList;
}

// One table entry. The table is a compile-time constant while a GameState exists only at run time,
// so an entry can't hold an address; it holds a function that finds the member in whichever state
// it is given.
struct FieldBinding {
  std::string_view key;
  FieldType type;
  FieldPtr (*locate)(GameState&);
};

// Which part of the state (Part) and which member of it (Member).
template <auto Part, auto Member>
constexpr FieldBinding Bind(std::string_view key) {
  using Value = std::remove_reference_t<decltype(std::declval<GameState&>().*Part.*Member)>;
  // Part and Member are template arguments, so the lambda captures nothing and converts to the
  // plain function pointer that locate needs. For the coinNum entry, Part is &GameState::ledger
  // and Member is &LedgerState::coinNum, so calling locate(state) returns &state.ledger.coinNum,
  // and the type is deduced from that same member rather than written by hand.
  return {key, TypeOf<Value>(),
          [](GameState& state) -> FieldPtr { return &(state.*Part.*Member); }};
}

// Position matters: entry i belongs to row i of kSaveRows, and BindSaveFields goes by the index
// alone. A row added to, removed from or moved in the save table needs the same edit at the same
// place here. The key serves the compile-time check, which compares key text and type with the
// row; the pairing of key and member is written by hand, so keep both names the same in each
// entry. The ShadowState entries form one block at the end.
constexpr FieldBinding kFields[] = {
    Bind<&GameState::ads, &AdsState::infoTrueAdsTimesToday>("infoTrueAdsTimesToday"),
    Bind<&GameState::timeFly, &TimeFlyState::timeFlyUsedTimesToday>("timeFlyUsedTimesToday"),
    Bind<&GameState::timeFly, &TimeFlyState::timeFlyUsedTimesTotal>("timeFlyUsedTimesTotal"),
    Bind<&GameState::timeFly, &TimeFlyState::timeFlyUsedFreeTimesTotal>(
        "timeFlyUsedFreeTimesTotal"),
    Bind<&GameState::extras, &ExtrasState::isFirstStart>("isFirstStart"),
    Bind<&GameState::ledger, &LedgerState::startGameTimes>("startGameTimes"),
    Bind<&GameState::ledger, &LedgerState::userId>("userId"),
    Bind<&GameState::extras, &ExtrasState::isAgeOver18>("isAgeOver18"),
    Bind<&GameState::ledger, &LedgerState::coinNum>("coinNum"),
    Bind<&GameState::ledger, &LedgerState::diamondNum>("diamondNum"),
    Bind<&GameState::ledger, &LedgerState::nowStage>("nowStage"),
    Bind<&GameState::idle, &IdleIncomeState::autoAddCoinLeftTime>("autoAddCoinLeftTime"),
    Bind<&GameState::idle, &IdleIncomeState::autoAddCoinMulLevel>("autoAddCoinMulLevel"),
    Bind<&GameState::ads, &AdsState::infoTrueAdsTimesAfterV240>("infoTrueAdsTimesAfterV240"),
    Bind<&GameState::ads, &AdsState::freeAdsNeedTimes>("freeAdsNeedTimes"),
    Bind<&GameState::ads, &AdsState::infoFreeAdsTimes>("infoFreeAdsTimes"),
    Bind<&GameState::ledger, &LedgerState::inGameLastTime>("inGameLastTime"),
    Bind<&GameState::ledger, &LedgerState::inGameLastDay>("inGameLastDay"),
    Bind<&GameState::extras, &ExtrasState::isPrivacyAgreed>("isPrivacyAgreed"),
    Bind<&GameState::sound, &SoundState::settingBgMusic>("settingBgMusic"),
    Bind<&GameState::sound, &SoundState::settingEffectMusic>("settingEffectMusic"),
    Bind<&GameState::shop, &ShopState::shopDiamondLevel>("shopDiamondLevel"),
    Bind<&GameState::shop, &ShopState::shopDiamondTimeUsed>("shopDiamondTimeUsed"),
    Bind<&GameState::ads, &AdsState::adsGetLastTime>("adsGetLastTime"),
    Bind<&GameState::shop, &ShopState::shopBuffLevel>("shopBuffLevel"),
    Bind<&GameState::shop, &ShopState::shopBuffBuyTimes>("shopBuffBuyTimes"),
    Bind<&GameState::shop, &ShopState::shopCoinBuyTimes>("shopCoinBuyTimes"),
    Bind<&GameState::axes, &AxesState::axeUpgradeLevel>("axeUpgradeLevel"),
    Bind<&GameState::axes, &AxesState::axeUsedId>("axeUsedId"),
    Bind<&GameState::axes, &AxesState::axeLevel>("axeLevel"),
    Bind<&GameState::axes, &AxesState::axeProperty>("axeProperty"),
    Bind<&GameState::axes, &AxesState::axeLock>("axeLock"),
    Bind<&GameState::ledger, &LedgerState::cheatTimes>("cheatTimes"),
    Bind<&GameState::ledger, &LedgerState::isCheatPunish>("isCheatPunish"),
    Bind<&GameState::skills, &SkillsState::skillLevel>("skillLevel"),
    Bind<&GameState::skills, &SkillsState::skillPointNum>("skillPointNum"),
    Bind<&GameState::idle, &IdleIncomeState::offlineCoinNumSave>("offlineCoinNumSave"),
    Bind<&GameState::extras, &ExtrasState::qqEgg1>("qqEgg1"),
    Bind<&GameState::extras, &ExtrasState::qqEgg2>("qqEgg2"),
    Bind<&GameState::extras, &ExtrasState::moreGameConnect>("moreGameConnect"),
    Bind<&GameState::ads, &AdsState::isBeforeVersion247>("isBeforeVersion247"),
    Bind<&GameState::shadows, &ShadowState::infoCheatTrueCheckAdsTimesToday>(
        "infoCheatTrueCheckAdsTimesToday"),
    Bind<&GameState::shadows, &ShadowState::timeCheatFlyCheckUsedTimesToday>(
        "timeCheatFlyCheckUsedTimesToday"),
    Bind<&GameState::shadows, &ShadowState::timeCheatFlyCheckUsedTimesTotal>(
        "timeCheatFlyCheckUsedTimesTotal"),
    Bind<&GameState::shadows, &ShadowState::timeCheatFlyCheckUsedFreeTimesTotal>(
        "timeCheatFlyCheckUsedFreeTimesTotal"),
    Bind<&GameState::shadows, &ShadowState::coinCheatNumCheck>("coinCheatNumCheck"),
    Bind<&GameState::shadows, &ShadowState::diamondCheatNumCheck>("diamondCheatNumCheck"),
    Bind<&GameState::shadows, &ShadowState::nowCheatStageCheck>("nowCheatStageCheck"),
    Bind<&GameState::shadows, &ShadowState::autoCheatAddCheckCoinLeftTime>(
        "autoCheatAddCheckCoinLeftTime"),
    Bind<&GameState::shadows, &ShadowState::autoCheatAddCheckCoinMulLevel>(
        "autoCheatAddCheckCoinMulLevel"),
    Bind<&GameState::shadows, &ShadowState::infoCheatTrueCheckAdsTimesAfterV240>(
        "infoCheatTrueCheckAdsTimesAfterV240"),
    Bind<&GameState::shadows, &ShadowState::freeCheatAdsCheckNeedTimes>(
        "freeCheatAdsCheckNeedTimes"),
    Bind<&GameState::shadows, &ShadowState::infoCheatFreeCheckAdsTimes>(
        "infoCheatFreeCheckAdsTimes"),
    Bind<&GameState::shadows, &ShadowState::inCheatGameCheckLastTime>("inCheatGameCheckLastTime"),
    Bind<&GameState::shadows, &ShadowState::inCheatGameCheckLastDay>("inCheatGameCheckLastDay"),
    Bind<&GameState::shadows, &ShadowState::shopCheatDiamondCheckLevel>(
        "shopCheatDiamondCheckLevel"),
    Bind<&GameState::shadows, &ShadowState::shopCheatDiamondCheckTimeUsed>(
        "shopCheatDiamondCheckTimeUsed"),
    Bind<&GameState::shadows, &ShadowState::shopCheatBuffCheckLevel>("shopCheatBuffCheckLevel"),
    Bind<&GameState::shadows, &ShadowState::shopCheatBuffCheckBuyTimes>(
        "shopCheatBuffCheckBuyTimes"),
    Bind<&GameState::shadows, &ShadowState::shopCheatCoinCheckBuyTimes>(
        "shopCheatCoinCheckBuyTimes"),
    Bind<&GameState::shadows, &ShadowState::axeCheatLevelCheck>("axeCheatLevelCheck"),
    Bind<&GameState::shadows, &ShadowState::cheatCheatTimesCheck>("cheatCheatTimesCheck"),
    Bind<&GameState::shadows, &ShadowState::skillCheatLevelCheck>("skillCheatLevelCheck"),
    Bind<&GameState::shadows, &ShadowState::skillCheatPointCheckNum>("skillCheatPointCheckNum"),
    Bind<&GameState::shadows, &ShadowState::offlineCheatCoinCheckNumSave>(
        "offlineCheatCoinCheckNumSave"),
    Bind<&GameState::shadows, &ShadowState::coinDoubleNumCheat>("coinDoubleNumCheat"),
    Bind<&GameState::shadows, &ShadowState::diamondDoubleNumCheat>("diamondDoubleNumCheat"),
    Bind<&GameState::shadows, &ShadowState::nowDoubleStageCheat>("nowDoubleStageCheat"),
};

// Tells whether an entry may stand for a row: the key must be equal and the member's type must be
// the one the row's kind and list flag call for. An Int row, for example, takes an int32_t member,
// or a vector of int32_t if it is a list; a text list row takes a vector of strings.
constexpr bool FitsRow(const FieldBinding& field, const SaveRow& row) {
  if (field.key != row.key) return false;
  switch (row.kind) {
    case StoredKind::Int:
      return field.type == (row.IsList() ? FieldType::IntList : FieldType::Int);
    case StoredKind::Long:
      // FieldType has no list of 64-bit numbers, so a Long row marked as a list fits no field and
      // stops the build.
      return !row.IsList() && field.type == FieldType::Long;
    case StoredKind::String:
      return field.type == (row.IsList() ? FieldType::TextList : FieldType::Text);
  }
  // Reached only by a kind without a case above; such a row counts as unfit until it gets one.
  return false;
}
constexpr bool FieldsFitRows() {
  // Compared first, which keeps the loop inside both arrays and catches a row added at the end of
  // only one of them. With equal lengths, two swapped entries, say at 2 and 3, fail at i = 2
  // because the keys differ.
  if (std::size(kFields) != std::size(kSaveRows)) return false;
  for (size_t i = 0; i < std::size(kFields); ++i) {
    if (!FitsRow(kFields[i], kSaveRows[i])) return false;
  }
  return true;
}
static_assert(FieldsFitRows(), "one field of the row's kind per save-table row, in its order");

}  // namespace

// Fills one pointer per row, all leading into the given state, which must therefore outlive the
// result and not move. A list's pointer leads to the vector object and not to its elements, so the
// list may grow or shrink without being bound again.
SaveFields BindSaveFields(GameState& state) {
  SaveFields fields;
  // The assertion above makes index i mean the same row here as in kSaveRows, so no key is looked
  // up at run time.
  for (size_t i = 0; i < std::size(kFields); ++i) fields[i] = kFields[i].locate(state);
  return fields;
}

}  // namespace quorvel
