// The text table's rows (simplified Chinese in full, one row each for traditional Chinese and
// English) and the lookup with placeholder filling. Rows are kept in the table's order; lookups go
// through a copy sorted by key at compile time.
#include "text/language.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>

namespace quorvel {
namespace {

// Row order matters only to Language::Entries, which hands the rows out as they stand; lookups
// search kSortedCN instead, so a new row may go anywhere as long as its key is new and the row
// count asserted below is raised. [0], [1] and so on mark where Fill puts its arguments. Other
// bracketed text, such as the [支援] prefix, and markup like <color=#FFF000> pass through unchanged,
// because Fill looks only for a digit between brackets. Keys are compared byte for byte, case
// included: "offLineTime" is not found as "OffLineTime".
constexpr TextEntry kTextsCN[] = {
    {"FirstStartBtn", "开始游戏"},
    {"FirstStartTips",
     "《健康游戏忠告》\n抵制不良游戏，拒绝盗版游戏。注意自我保护，谨防受骗上当。\n适度游戏益脑，沉"
     "迷游戏伤身。合理安排时间，享受健康生活。"},
    {"NowStage", "第[0]关"},
    {"StageTargetUnlock", "目标：通过第[0]关解锁[1]"},
    {"StageTargetEvolve", "目标：通过第[0]关[1]品质提升"},
    {"AutoAddCoinMul", "加速 X[0]"},
    {"MainFightBtn", "开始挑战"},
    {"MainAxeBtn", "斧头"},
    {"MainShopBtn", "商店"},
    {"MainSkillBtn", "天赋"},
    {"MainSettingBtn", "设置"},
    {"MainTimeFlyBtn", "法则"},
    {"AutoAddCoinTitle", "挂机加速"},
    {"AutoAddCoinDes",
     "每次观看广告可以获得2小时加速时间（超过24小时后不可叠加），同时，每看一次广告，加速倍率永久增"
     "加[0]"},
    {"AutoAddCoinTips", "加速时间内，挂机金币收益按加速倍率提升"},
    {"AutoAddCoinLeftTimeMaxTips", "当前加速时间已超过24小时，不可再增加"},
    {"AutoAddCoinSucessAddTimeTips", "加速成功"},
    {"OffLineTitle", "离线奖励"},
    {"offLineTime", "本次离线时间 [0]\n2倍领取可获得以下奖励"},
    {"OffLineTips", "离线时间最长为24小时"},
    {"OffLineBtn", "领取"},
    {"OffLineAdsBtn", "免广告\n2倍领取"},
    {"OffLineClickNormalBtnTips", "点那个2倍领取吧，反正免广告的，不要白不要啊！"},
    {"SettingTitle", "设置"},
    {"SettingBgMusicDes", "背景音乐"},
    {"SettingEffectMusicDes", "游戏音效"},
    {"SettingBgMusicOnBtn", "开启中"},
    {"SettingBgMusicOffBtn", "关闭中"},
    {"SettingEffectMusicOnBtn", "开启中"},
    {"SettingEffectMusicOffBtn", "关闭中"},
    {"SettingCleanAdsCache", "清理广告缓存"},
    {"SettingCleanAdsCacheSucessTips", "清理成功"},
    {"SettingTips", "请勿卸载游戏，否则存档数据将全部丢失"},
    {"ShopTitle", "商店"},
    {"ShopDiamondTitle", "钻石"},
    {"ShopDiamondTips", "每次领取后永久提升下次钻石数量<color=#FFF000>100</color>"},
    {"ShopDiamondBtn", "免费领取"},
    {"ShopDiamondLeftTimes", "今日剩余次数:<color=#FFF000>[0]</color>"},
    {"ShopDiamondNoTimesTips", "今日剩余次数已用完"},
    {"ShopBuffTitle", "玩的越久越强 [0]级"},
    {"ShopBuffDes", "我方总生命和总攻击永久提升\n<size=30>（和其他所有属性加成乘法叠加）</size>"},
    {"ShopBuffTips", "每日可免费提升一次，当日消耗价格递增，消耗价格次日重置"},
    {"ShopBuffBtn", "升级"},
    {"ShopBuffSureViewDes", "是否消耗[0]钻石来提升1级【玩的越久越强】？"},
    {"ShopBuffSureViewOKBtn", "确认"},
    {"ShopBuffSureViewCancelBtn", "取消"},
    {"ShopCoinTitle", "金币"},
    {"ShopCoinDes", "15分钟挂机收益"},
    {"ShopCoinTips", "金币数量受到挂机加速的加成\n当日消耗价格递增，消耗价格次日重置"},
    {"ShopCoinBtn", "兑换[0]次"},
    {"AxeViewTitle", "斧头"},
    {"AxeHelpPropertyTotal",
     "所有斧头支援属性汇总\n生命+[0]%，攻击+[1]%\n（点击武器可查看具体属性）"},
    {"AxeLevel", "[0]级"},
    {"AxeUsed", "使用中"},
    {"AxeUpgradeBtn", "升级[0]次"},
    {"AxeUnlock", "[0]关解锁"},
    {"AxeUnlockTips", "通过第[0]关解锁[1]"},
    {"AxeName1", "幽冥斧"},
    {"AxeName2", "冰晶斧"},
    {"AxeName3", "欧皇斧"},
    {"AxeName4", "碎灵斧"},
    {"AxeName5", "饮血斧"},
    {"AxeName6", "震荡斧"},
    {"AxeName7", "死神斧"},
    {"AxeName8", "龙翼斧"},
    {"AxeName9", "黑曜斧"},
    {"AxeName10", "旋风斧"},
    {"AxeName11", "恶魔斧"},
    {"AxeName12", "一击斧"},
    {"AxeDes1", "能够将自身损失的生命转化为力量，越战越勇，是每一位战士无畏的证明"},
    {"AxeDes2",
     "世间最柔软的是水，最坚硬的也是水，至柔即至刚。受力面积越小，压强越大是它的科学解释"},
    {"AxeDes3", "如何才能成为最强？是一力降十会？还是唯快不破？都不是！是欧！欧皇附体，天下无敌！"},
    {"AxeDes4", "拥有撕碎敌人灵魂的神秘力量，哪怕再小的伤口，也能带给敌人灵魂撕扯的无尽痛苦"},
    {"AxeDes5", "敌人的鲜血才是最好的颜料，染红了斧身，也带来了无尽的生命之力"},
    {"AxeDes6", "趁虚而入、恃强凌弱是不败的法门，给懵圈的敌人致命一击是我的仁慈"},
    {"AxeDes7", "听，是死神的声音！在死神面前无人可逃避，猫抓老鼠式的戏谑是死神最热衷的事情"},
    {"AxeDes8", "采用完整的翠龙之翼锻造而成，精美绝伦又蕴含龙威，最主要的是大"},
    {"AxeDes9", "通体由坚固的黑曜石打造，可轻松抵挡敌人的攻击，可惜斧头太重，有时候会挥不动"},
    {"AxeDes10", "拥有御风之力，无形的风劲常伴周围，能有效抵挡来自各个方向的攻击"},
    {"AxeDes11", "拥有深渊恶魔的契约之力，是丝血反杀、逆风翻盘、扮猪吃虎的最佳武器"},
    {"AxeDes12", "没有什么是一击不能搞定的，如果有，那两击也搞不定，还是放弃吧"},
    {"AxeSkill1", "自身血量每少1%，造成伤害就增加1%"},
    {"AxeSkill2", "斧刃宽度略窄，但伤害很高"},
    {"AxeSkill3", "伤害随机在1到10倍之间波动"},
    {"AxeSkill4", "每次攻击附带敌人最大生命15%的固定伤害"},
    {"AxeSkill5", "攻击吸血效果提升20%，同时每次击杀敌人时，回复自身15%的生命"},
    {"AxeSkill6", "眩晕概率+5%，攻击触发眩晕时，造成的伤害加倍"},
    {"AxeSkill7", "目标血量每少1%，造成伤害就增加1%，最少增加20%伤害"},
    {"AxeSkill8", "斧刃宽度很宽，更容易瞄准敌人，同时血量和攻击又都很高"},
    {"AxeSkill9", "减伤+5%，受到攻击时伤害在0到1.5倍之间波动，同时拥有超高的基础血量"},
    {"AxeSkill10", "吸血+1%，每场战斗前2次受到攻击时，伤害不会超过自身最大血量的30%"},
    {"AxeSkill11", "闪避+5%，每场战斗首次受到致死伤害时，保留1点生命"},
    {"AxeSkill12", "对每个敌人的第一次攻击必定暴击，同时拥有超高的基础攻击"},
    {"PropertyNormalTitle", "基础属性"},
    {"PropertyRandTitle", "附加属性"},
    {"PropertyRandTitleQuality", "当前最高[0]"},
    {"PropertyNormalDes", "生命 [0]（[1]*所有斧头总等级）\n攻击 [2]（[3]*所有斧头总等级）"},
    {"PropertyDesHpAndAtk", "生命和攻击+[0]%"},
    {"PropertyDesCrit", "暴击概率+[0]%"},
    {"PropertyDesCritHurt", "暴击伤害+[0]%"},
    {"PropertyDesVampiric", "吸血+[0]%"},
    {"PropertyDesDodge", "闪避+[0]%"},
    {"PropertyDesDmgReduce", "减伤+[0]%"},
    {"PropertyDesFinalHurt", "最终伤害+[0]%"},
    {"PropertyDesStun", "眩晕概率+[0]%"},
    {"PropertyDesHpAndAtkHelp", "[支援] 所有斧头生命和攻击+[0]%"},
    {"PropertyDesCritHelp", "[支援] 所有斧头暴击概率+[0]%"},
    {"PropertyDesCritHurtHelp", "[支援] 所有斧头暴击伤害+[0]%"},
    {"PropertyTipsBtn", "查看属性说明"},
    {"PropertyUseBtn", "使用"},
    {"PropertyInUseBtn", "使用中"},
    {"PropertyRandBtn", "重随一条属性"},
    {"PropertyNewTitle", "新属性"},
    {"PropertySaveBtn", "保存"},
    {"PropertyNotSaveBtn", "不保存"},
    {"PropertyTipsTitle", "属性说明"},
    {"PropertyTipsDes",
     "<size=30><b>基础属性</b></"
     "size>\n1.斧头的生命和攻击和所有斧头总等级有关（所以平均升级所有斧头的等级，效果最佳）\n2."
     "每把斧头都有自身特有的效果\n\n<size=30><b>附加属性</b></"
     "size>\n1.斧头每次升到一定等级后就可解锁一条随机的附加属性\n2."
     "附加属性有不同的品质和属性效果\n\n<size=30><b>支援属性</b></"
     "size>"
     "\n附加属性中可能会出现带有【支援】前缀的属性。该斧头无论是否在使用中，附加的“支援属性”都会生"
     "效（所以不使用的斧头的属性全刷成支援属性，效果最佳）\n\n<size=30><b>附加属性锁定</b></"
     "size>"
     "\n可以点击附加属性前的锁来锁定该条附加属性，重随属性时，锁定属性不会被重随。重随消耗的钻石数"
     "量随当前斧头锁定属性的条数增加而增加\n\n<size=30><b>品质提升</b></"
     "size>"
     "\n通过一定的关卡后可提升斧头品质，品质提升后可随机出更高品质的附加属性（可随机出的附加属性的"
     "最高品质等同于该斧头的当前品质\n\n<size=30><b>伤害计算</b></"
     "size>\n我方英雄攻击造成的伤害=使用中斧头的基础攻击*(1+使用中斧头属性中提升的攻击百分比+"
     "所有斧头支援属性提升的攻击百分比)*(1+使用中斧头属性中最终伤害百分比)*(1+"
     "玩的越久越强提升的攻击百分比)*战斗时的击中范围百分比"},
    {"PropertyNotUnlockDes", "该斧头升到[0]级时解锁该属性位"},
    {"PropertyRandNoPropertyTips", "该斧头强化到[0]级后才可以使用该功能"},
    {"PropertyRandAllLockTips", "请保证至少有一条属性未锁定"},
    {"PropertyLockNotUnlockTips", "该属性还未解锁"},
    {"CommonAdsFreeTips", "累计观看[0]次真实广告后当日所有广告全免"},
    {"CommonCDTipsWithTime", "请等待公共广告CD结束，剩余[0]秒"},
    {"CommonCDLeftDes", "公共广告冷却 [0]"},
    {"CommonCDTips", "请等待冷却时间结束"},
    {"CommonNoAdsNoNetworkTips", "无法获取广告，请检查网络"},
    {"CommonNoAdsHaveNetworkTips", "正在加载广告，请稍后再试"},
    {"CommonNoCoinTips", "金币数量不足"},
    {"CommonNoDiamondTips", "钻石数量不足"},
    {"CommonUpgradeSucessTips", "升级成功"},
    {"FightLeftEnemy", "剩余  [0]"},
    {"FightGuide1", "按住屏幕斧头变长\n松手后攻击"},
    {"FightGuide2", "敌人血条的总长度即为敌人的受击范围\n斧头和敌人受击范围重合越多伤害越高"},
    {"fightRangeLevel1", "未击中"},
    {"fightRangeLevel2", "太烂了 [0]%"},
    {"fightRangeLevel3", "马马虎虎 [0]%"},
    {"fightRangeLevel4", "不错哟 [0]%"},
    {"fightRangeLevel5", "真优秀 [0]%"},
    {"fightRangeLevel6", "完美一击 [0]%"},
    {"fightHurtShowCrit", "暴击"},
    {"fightHurtShowDodge", "闪避"},
    {"fightEnemyDie", "啊……我挂了……"},
    {"fightHeroLeastOneHp", "我还能再抢救一下"},
    {"fightStunShow", "我晕了……"},
    {"fightHeroDie", "我不想就这样狗带"},
    {"FightResultWinDes", "本关金币奖励等于[0]分钟挂机收益\n每秒挂机金币数量提升至[1]"},
    {"FightResultWinNormalBtn", "领取"},
    {"FightResultWinAdsBtn", "[0]倍领取"},
    {"FightResultWinAxeLock", "[0] <color=#FFF000>已解锁</color>"},
    {"FightResultWinAxeEvolve", "[0] 品质提升至<color=#FFF000>[1]</color>"},
    {"FightResultLoseTipsDes", "您可以通过以下方式变强"},
    {"FightResultLoseTips1", "升级斧头"},
    {"FightResultLoseTips2", "刷新属性"},
    {"FightResultLoseTips3", "升级天赋"},
    {"FightResultLoseTips4", "睡觉变强"},
    {"FightResultLoseNormalBtn", "确认"},
    {"FightResultLoseAdsBtn", "复活"},
    {"FightQuitDes", "是否离开战斗？"},
    {"FightQuitCancelBtn", "取消"},
    {"FightQuitOkBtn", "确认"},
    {"CheatPunishTitle", "你作弊了"},
    {"CheatPunishDes",
     "检测到你作弊了！\n\n请勿篡改游戏数据，或修改手机本地时间！\n检测到3次作弊后，将直接删除游戏存"
     "档。\n本次作为处罚，需要点击下方按钮[0]次后才可继续游戏。"},
    {"CheatPunishBtn", "我错了"},
    {"CheatPunishTips", "还需点击[0]次"},
    {"CheatPunishDeleteDes", "检测到你多次作弊！\n\n游戏存档已删除。\n确认后可重新开始新游戏。"},
    {"CheatPunishDeleteBtn", "开始新游戏"},
    {"SkillViewTitle", "天赋"},
    {"SkillTypeName1", "攻击"},
    {"SkillTypeName2", "防御"},
    {"SkillTypeName3", "辅助"},
    {"SkillName1", "雷击"},
    {"SkillName2", "格挡"},
    {"SkillName3", "瞄准"},
    {"SkillName4", "龙卷风"},
    {"SkillName5", "格挡精通"},
    {"SkillName6", "跳关"},
    {"SkillName7", "星火燎原"},
    {"SkillName8", "格挡回复"},
    {"SkillName9", "金币收益"},
    {"SkillDes1", "完美一击时额外召唤雷击，造成[0]%伤害"},
    {"SkillDes2", "受到攻击时可以格挡[0]%的伤害"},
    {"SkillDes3", "击中敌人时，击中百分比提升[0]%（最终的击中百分比不会超过100%）"},
    {"SkillDes4", "召唤雷击时有[0]%概率额外召唤龙卷风，造成100%伤害"},
    {"SkillDes5", "格挡时有[0]%的概率触发2倍格挡效果"},
    {"SkillDes6", "每次过关数+[0]，并获得被跳过关卡的奖励（10的倍数关不能跳过）"},
    {"SkillDes7", "召唤雷击时有[0]%概率额外召唤星火燎原，造成150%伤害，且可以触发斧头的吸血效果"},
    {"SkillDes8", "格挡时有[0]%概率会回复自身等同于格挡掉的伤害值的50%的生命值"},
    {"SkillDes9", "所有金币收益永久提升[0]%"},
    {"SkillUpgradeBtn", "升级"},
    {"SkillUpgradeMaxBtn", "已满级"},
    {"SkillUpgradeCost", "消耗：<color=#FFF000>[0]</color>"},
    {"SkillLeftSP", "剩余天赋点：[0]"},
    {"SkillSPTips", "每5关可获得1点天赋点\n点击天赋可查看详情"},
    {"SkillNoSPTips", "天赋点不足"},
    {"SkillUpgradeCondition", "需要【[0]】达到10级"},
    {"SkillJumpFightResultTips", "获得跳关奖励：金币[0]，钻石[1]"},
    {"SkillShieldShow", "格挡 [0]"},
    {"SkillShieldHealShow", "格挡回复 [0]"},
    {"SkillResetBtn", "重置全部天赋"},
    {"SkillResetSucessTips", "天赋重置成功"},
    {"SkillResetNothingTips", "还没有加过点的天赋，无需重置"},
    {"TimeFlyViewTitle", "时间法则"},
    {"TimeFlyViewDes",
     "时间法则（终身剩余[0]"
     "次）\n\n使用后立刻重置所有系统的每日次数\n同时挂机加速剩余时间扣除24小时\n（这样可以更快叠起"
     "加成）\n等同于直接跳到下一天\n\n时间法则每天最多使用[1]次，\n每天第一次不消耗剩余次数"},
    {"TimeFlyViewBtn", "使用"},
    {"TimeFlyViewBtnFree", "无消耗使用"},
    {"TimeFlyViewTipsSucess", "时间法则使用成功，时间来到了第二天"},
    {"TimeFlyViewTipsNoTotalTimes", "时间法则终身次数已用完"},
    {"TimeFlyViewTipsNoTodayTimes", "时间法则今日次数已用完"},
    {"TimeFlyViewTipsNoNeed",
     "每日商店钻石次数还未用完，您暂时还不需要使用时间法则。\n顺带也检查一下其他系统的每日次数是否"
     "用完，避免浪费。"},
    {"ThanksTitle", "Marrowbit的感谢信"},
    {"ThanksDes",
     "感谢您来玩我们【Marrowbit工作室】的游戏！\n\n为了您能有一个良好的游戏体验，本次广告无需观看，"
     "在您关闭该感谢信后，可直接获得奖励！\n\n也可以来群里和大家一起玩啊！\nQQ群："},
    {"ThanksBtn", "确认"},
    {"QQEgg1Tips", "激活游戏隐藏彩蛋：天赋-金币收益等级永久+5\n彩蛋只需激活一次，无需重复激活"},
    {"QQEgg2Tips", "激活游戏隐藏彩蛋：天赋-金币收益等级永久+15\n彩蛋只需激活一次，无需重复激活"},
    {"SettingTips2", "\n安卓官方正版下载渠道：TapTap"},
    {"SettingExportSaveBtn", "导出存档"},
    {"SettingImportSaveBtn", "导入存档"},
    {"SettingRestorePointsBtn", "恢复点"},
    {"SaveCodeCopied", "存档码已复制，可在其他设备上导入"},
    {"SaveCodeCopyRefused", "无法写入剪贴板"},
    {"SaveCodeNone", "剪贴板里没有存档码，请先复制存档码"},
    {"SaveCodeDamaged", "存档码不完整或有误，请重新复制"},
    {"SaveCodeOtherBuild", "该存档码来自其他版本的游戏，无法导入"},
    {"SaveReplaceImportTitle", "导入存档"},
    {"SaveReplaceRestoreTitle", "恢复存档"},
    {"SaveReplaceNow", "当前存档：第[0]关，金币[1]"},
    {"SaveReplaceNew", "替换为：第[0]关，金币[1]"},
    {"SaveReplaceTips", "当前存档会先保存为恢复点"},
    {"SaveReplaceCancelBtn", "取消"},
    {"SaveReplaceOkBtn", "确认"},
    {"RestorePointsTitle", "恢复点"},
    {"RestorePointsEmpty", "还没有恢复点\n导入或恢复存档时，\n原来的存档会保存在这里"},
    {"RestorePointRow", "[0]\n第[1]关  金币[2]"},
    {"RestorePointBtn", "恢复"},
};

// A lookup searches one language's table only and does not fall back to another, so a key that has
// no row here gives an empty text for TC. The same holds for the English table.
constexpr TextEntry kTextsTC[] = {
    {"Stage", "關卡 [0]"},
};

constexpr TextEntry kTextsEN[] = {
    {"Stage", "Level [0]"},
};

// Taking the rows by reference to an array keeps their number N in the type, so the result has
// exactly as many entries and no size is written by hand. The source table is copied first and
// keeps its own order for Language::Entries.
template <std::size_t N>
constexpr std::array<TextEntry, N> SortedByKey(const TextEntry (&rows)[N]) {
  std::array<TextEntry, N> sorted{};
  std::copy(std::begin(rows), std::end(rows), sorted.begin());
  // Keys sort by bytes, not by the numbers in them: "AxeName1", "AxeName10", "AxeName11",
  // "AxeName12", "AxeName2". Upper-case letters come before lower-case ones, so "offLineTime"
  // stands after "ThanksTitle". FindText's binary search compares in this same order; changing one
  // comparison without the other would make it miss rows that exist.
  std::sort(sorted.begin(), sorted.end(),
            [](const TextEntry& a, const TextEntry& b) { return a.key < b.key; });
  return sorted;
}

// Works only on rows already sorted by key, since only there do equal keys stand next to each
// other. adjacent_find returns the end when no neighbours match, which is also its answer for a
// table of a single row.
template <std::size_t N>
constexpr bool KeysUnique(const std::array<TextEntry, N>& sorted) {
  return std::adjacent_find(
             sorted.begin(), sorted.end(),
             [](const TextEntry& a, const TextEntry& b) { return a.key == b.key; }) == sorted.end();
}

// These copies are built by the compiler, so there is no sorting at startup, and code that runs
// during static initialization can already look texts up. They last as long as the program, which
// lets SortedEntries return spans over them and FindText return views from them.
constexpr auto kSortedCN = SortedByKey(kTextsCN);
constexpr auto kSortedTC = SortedByKey(kTextsTC);
constexpr auto kSortedEN = SortedByKey(kTextsEN);

// Makes a row lost or added by accident stop the build. A deliberate change to the table has to
// change this number too.
static_assert(std::size(kTextsCN) == 234, "the simplified Chinese table has 234 rows");
// std::sort does not keep equal keys in their original order, and FindText returns the first
// match, so with a repeated key the table's order would not tell which text is shown. A repeated
// key therefore fails the build.
static_assert(KeysUnique(kSortedCN) && KeysUnique(kSortedTC) && KeysUnique(kSortedEN),
              "text keys are unique");

// The sorted counterpart of Language::Entries, for FindText only. A new language needs a case in
// both switches, along with its own table and sorted copy.
std::span<const TextEntry> SortedEntries(LanguageType type) {
  switch (type) {
    case LanguageType::CN:
      return kSortedCN;
    case LanguageType::TC:
      return kSortedTC;
    case LanguageType::EN:
      return kSortedEN;
  }
  // Reached only by a value that matches no case. The empty span makes FindText find nothing, so
  // such a language gives empty texts.
  return {};
}

// Binary search by key, about eight comparisons for the 234 Chinese rows. The result is a view
// into the static tables and needs no copy to stay valid. An unknown key gives an empty view,
// which a caller cannot tell from a row whose text is empty.
std::string_view FindText(LanguageType type, std::string_view key) {
  const std::span<const TextEntry> sorted = SortedEntries(type);
  // lower_bound finds the first row whose key is not less than the one asked for, which is not yet
  // a match. "AxeName13", for example, lands on "AxeName2", the next key in byte order.
  const auto it =
      std::lower_bound(sorted.begin(), sorted.end(), key,
                       [](const TextEntry& e, std::string_view k) { return e.key < k; });
  // The end must be ruled out before the row is read: a key greater than every row's lands there,
  // and so does any key in an empty span. The equality test then rejects a mere neighbour.
  if (it != sorted.end() && it->key == key) return it->text;
  return {};
}

}  // namespace

// Built on the first call, and the language guarantees that this happens once even when several
// threads call together. The instance is const and made for CN; the other tables can be read
// through Entries.
const Language& Language::Instance() {
  static const Language instance(LanguageType::CN);
  return instance;
}

// Returns the rows in table order, with their placeholders unfilled. The span refers to static
// arrays, so it stays valid after the call; a value that matches no case gives an empty span.
std::span<const TextEntry> Language::Entries(LanguageType type) {
  switch (type) {
    case LanguageType::CN:
      return kTextsCN;
    case LanguageType::TC:
      return kTextsTC;
    case LanguageType::EN:
      return kTextsEN;
  }
  return {};
}

// Looks the key up in this object's language and puts args[n] in place of the placeholder numbered
// n. "StageTargetUnlock" with "10" and "冰晶斧" becomes "目标：通过第10关解锁冰晶斧". With fewer arguments than
// placeholders, the remaining ones stay visible in the text. An unknown key gives an empty string
// whatever the arguments, as there is nothing to replace. The result owns its characters, so the
// arguments need to live only until the call returns.
std::string Language::Fill(std::string_view key, std::span<const std::string_view> args) const {
  const std::string_view text = FindText(languageType_, key);
  // The text's size plus that of the arguments is an upper bound for the result, since each
  // replacement takes out three bytes and puts in one argument at most once. Reserving it up front
  // spares the replacements below any reallocation. "[0]级" with "12" reserves 8 bytes in UTF-8 and
  // ends up using 5.
  std::size_t argsSize = 0;
  for (std::string_view arg : args) argsSize += arg.size();
  std::string result;
  result.reserve(text.size() + argsSize);
  result.assign(text);
  // Each placeholder is filled in turn on the result of the step before, so an argument that
  // itself contains a later placeholder gets filled by that later step.
  char placeholder[] = "[0]";
  // The number is written as a single character, so args may hold at most ten entries, [0] to [9];
  // the overloads below pass five at most.
  for (std::size_t n = 0; n < args.size(); ++n) {
    placeholder[1] = static_cast<char>('0' + n);
    // Each search starts from the beginning because a text may name its placeholders in any order.
    // Matching bytes cannot hit the middle of a Chinese character: in UTF-8 every byte of one is
    // above the ASCII range, where the brackets and digits lie.
    const std::size_t pos = result.find(placeholder, 0, 3);
    // Only the first occurrence is replaced, so a number repeated in a text would be filled once.
    // An argument whose placeholder does not occur is left out silently. Numbers already dealt
    // with are not searched again: "[0] [1]" with "x" and "[0]" ends as "x [0]".
    if (pos != std::string::npos) result.replace(pos, 3, args[n]);
  }
  return result;
}

// With no arguments the loop in Fill does not run, so the text comes back exactly as the table has
// it: "AxeLevel" gives "[0]级", placeholder included.
std::string Language::GetLanguageText(std::string_view key) const {
  return Fill(key, {});
}

std::string Language::GetLanguageText(std::string_view key, std::string_view a) const {
  // Fill takes a span, which owns nothing, so the arguments need an array that lives until Fill
  // returns. The other overloads do the same.
  const std::string_view args[] = {a};
  return Fill(key, args);
}

// Position decides the number: a fills [0] and b fills [1], wherever they stand in the text.
// "SkillJumpFightResultTips" with "500" and "20" gives "获得跳关奖励：金币500，钻石20".
std::string Language::GetLanguageText(std::string_view key, std::string_view a,
                                      std::string_view b) const {
  const std::string_view args[] = {a, b};
  return Fill(key, args);
}

// Fits rows with placeholders up to [2], such as "RestorePointRow", where a is the first line and
// b and c are the stage and the coins on the second.
std::string Language::GetLanguageText(std::string_view key, std::string_view a, std::string_view b,
                                      std::string_view c) const {
  const std::string_view args[] = {a, b, c};
  return Fill(key, args);
}

// Fits rows up to [3]. In "PropertyNormalDes" the numbers alternate, so the order is health, its
// factor, attack, its factor: "200", "2", "100", "1" start the two lines with "生命 200（2*" and "攻击
// 100（1*".
std::string Language::GetLanguageText(std::string_view key, std::string_view a, std::string_view b,
                                      std::string_view c, std::string_view d) const {
  const std::string_view args[] = {a, b, c, d};
  return Fill(key, args);
}

std::string Language::GetLanguageText(std::string_view key, std::string_view a, std::string_view b,
                                      std::string_view c, std::string_view d,
                                      std::string_view e) const {
  // The array's length sets how many placeholders Fill looks for, here [0] to [4]. The order in
  // this list is what ties each parameter to its number, so swapping two entries would swap their
  // places in the text.
  const std::string_view args[] = {a, b, c, d, e};
  return Fill(key, args);
}

}  // namespace quorvel
