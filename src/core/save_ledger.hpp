// The save and the ledger: loading every saved field, the plain and the guarded writes (change,
// write, tamper test, repair, commit), batches of commits, and the values every subsystem reads:
// coins, diamonds, the stage, the player, the play clock and the cheat count. Its changes reach
// the parts above it through LedgerEvents, which the game's composition wires.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/game_facts.hpp"
#include "core/save_table.hpp"

namespace quorvel {

struct Services;
struct LedgerState;
struct ShadowState;

// The guarded values, one row each in the guarded table (core/guarded_values.cpp).
enum class Guarded : uint8_t {
  CoinNum,
  DiamondNum,
  NowStage,
  AutoAddCoinLeftTime,
  AutoAddCoinMulLevel,
  InfoTrueAdsTimesToday,
  InfoTrueAdsTimesAfterV240,
  InfoFreeAdsTimes,
  FreeAdsNeedTimes,
  TimeFlyUsedTimesToday,
  TimeFlyUsedTimesTotal,
  TimeFlyUsedFreeTimesTotal,
  ShopDiamondLevel,
  ShopDiamondTimeUsed,
  ShopBuffLevel,
  ShopBuffBuyTimes,
  ShopCoinBuyTimes,
  AxeLevel,
  SkillLevel,
  SkillPointNum,
  CheatTimes,
  OfflineCoinNumSave,
  InGameLastTime,
  InGameLastDay,
  Count,
};

// What a change in the ledger means above it.
struct LedgerEvents {
  std::function<void()> coinsChanged;
  std::function<void()> diamondsChanged;
  // Inside the stage's commit batch, so that what it earns commits with it.
  std::function<void(int32_t oldStage)> stageChanged;
  // A guarded value did not match its shadows: the punishment.
  std::function<void()> tampered;
};

class SaveLedger {
 public:
  // Loads the whole save into `fields` (GetCustomData).
  SaveLedger(const Services& services, LedgerState& state, ShadowState& shadows,
             const SaveFields& fields);
  SaveLedger(const SaveLedger&) = delete;
  SaveLedger& operator=(const SaveLedger&) = delete;
  void SetEvents(LedgerEvents events) { events_ = std::move(events); }

  // --- The save (core/save_store.cpp) ---
  std::string ChangeNameAToB(std::string_view key) const;
  void GetCustomData();
  // Every saved field by name, lists as arrays, in save-table order.
  void VisitSavedFields(const SavedFieldVisitor& visitor) const;
  // The commits of one action: while a batch lives, the commits its writes ask for wait, and
  // its end commits them together, so that a killed game keeps all of the action or none of it.
  // Batches nest; the outermost one commits.
  class CommitBatch {
   public:
    explicit CommitBatch(SaveLedger& ledger);
    ~CommitBatch();
    CommitBatch(const CommitBatch&) = delete;
    CommitBatch& operator=(const CommitBatch&) = delete;

   private:
    SaveLedger& ledger_;
  };
  void Commit();
  enum class PlainWrite : uint8_t { OnChange, Always };
  // The unguarded writers: set the field (only when it changes, or always), write, commit.
  void UpdatePlain(std::string_view key, int32_t index, const SavedScalar& value, PlainWrite when);
  // Writes the field's value to the store without a commit of its own: the next commit carries it.
  void WriteSaved(std::string_view key, int32_t index);

  // --- Guarded values (core/guarded_values.cpp) ---
  // Add an amount, set a new value, move a stamp forward, or rewrite the value with its shadows
  // at its own encoding (the day's reset to zero, the repair of a stamp in the future).
  enum class GuardedMode : uint8_t { Add, SetValue, Advance, Rewrite };
  // The one guarded-write algorithm: the change, the tamper test with its repair, and the commit.
  // `afterWrites` runs right after the value writes for the rows that refresh something there.
  void GuardedWrite(Guarded which, int32_t index, GuardedMode mode, int64_t amount,
                    const std::function<void()>& afterWrites = {});
  // The smaller of a counter and what its shadow says: an edit never raises what it allows.
  int32_t ShadowCheckedMin(Guarded which) const;

  // --- The ledger's own values ---
  void UpdateCoinNum(int64_t numAdd);
  void UpdateDiamondNum(int64_t numAdd);
  void UpdateNowStage(int32_t stageAdd);
  void UpdateCheatTimes(int32_t addNum);
  void UpdateInGameLastTime(int32_t newTime);
  void UpdateStartGameTimes(int32_t addValue);
  void UpdateUserId(const std::string& newValue);
  void UpdateIsCheatPunish(int32_t newValue);
  int64_t GetCoinNum() const;
  int64_t GetDiamondNum() const;
  int32_t GetNowStage() const;
  int32_t GetCheatTimes() const;
  int32_t GetIsCheatPunish() const;
  int32_t GetStartGameTimes() const;
  const std::string& GetUserId() const;
  int32_t GetInGameLastTime() const;
  int32_t GetInGameLastDay() const;
  // The player id: UTC ticks followed by a random number from 1000 to 9998.
  std::string MakeUserId();

 private:
  void WriteRow(const SaveRow& row, int32_t index);
  const SaveRow& RowOf(std::string_view key) const;
  void Tampered() const {
    if (events_.tampered) events_.tampered();
  }

  const Services& services_;
  LedgerState& state_;
  ShadowState& shadows_;
  SaveFields fields_;
  LedgerEvents events_;
  int32_t cheatDataMulValue_;
  int32_t cheatDataAddValue_;
  int32_t cheatDoubleDataAddValue_;
  int32_t commitBatchDepth_ = 0;  // CommitBatch objects alive
  bool commitDeferred_ = false;   // a commit waits for the outermost batch's end
};

}  // namespace quorvel
