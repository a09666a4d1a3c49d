#pragma once

#include <any>
#include <string>

#include "platform/core/DateTime.h"
#include "progress/DebugLines.h"
#include "progress/DesignerValues.h"
#include "progress/StoreTimes.h"
#include "progress/TempValues.h"

namespace zv {

class RemoteSettings;

/// The player's record: named properties over preference-store keys (each write saved at once),
/// whole days since the first start, generic key access, remote settings with defaults and the
/// trusted current time; with the store's timers (StoreTimes) and the process's temporary
/// values (TempValues) under the names the game calls them by.
class Stats {
 public:
  /// The one store, created (and loaded) on first use.
  static Stats& Instance();
  /// Drops the store (tests, application shutdown); the next Instance() loads a new one.
  static void ResetInstance();

  /// Number of special skins; the default special-skins mask owns that many.
  static void SetSpecialSkinsCount(int count);
  static int SpecialSkinsCount();
  static constexpr int kDefaultSpecialSkinsCount = 6;

  /// Every store write made while one exists reaches the disk in one commit when the outermost
  /// ends: a payout, a purchase or a prize is wholly saved or not at all, whenever the process
  /// dies.
  class Transaction {
   public:
    Transaction();
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
  };

  ~Stats();
  Stats(const Stats&) = delete;
  Stats& operator=(const Stats&) = delete;

  // Balances. A rise of coins or Diamonds also raises TotalCoins or TotalDiamonds.
  int coins() const;
  void coins(int v);
  int Diamonds() const;
  void Diamonds(int v);
  int TotalCoins() const;
  void TotalCoins(int v);
  int TotalDiamonds() const;
  void TotalDiamonds(int v);

  int level() const;
  void level(int v);
  /// Best distance in metres; a value not strictly greater than the stored one is ignored.
  float MaxFlyDistance() const;
  void MaxFlyDistance(float v);

  // Upgrade levels.
  int firstJumpLevel() const;
  void firstJumpLevel(int v);
  int forwardLevel() const;
  void forwardLevel(int v);
  int cashLevel() const;
  void cashLevel(int v);
  int parachuteLevel() const;
  void parachuteLevel(int v);

  // Skins and ownership masks.
  int HatSkin() const;
  void HatSkin(int v);
  int HatSkinsOpened() const;
  void HatSkinsOpened(int v);
  int JetpackSkin() const;
  void JetpackSkin(int v);
  int CharSkin() const;
  void CharSkin(int v);
  int BikeSkin() const;
  void BikeSkin(int v);
  std::string JetpackShopMask() const;
  void JetpackShopMask(const std::string& v);
  std::string CharShopMask() const;
  void CharShopMask(const std::string& v);
  std::string BikeShopMask() const;
  void BikeShopMask(const std::string& v);
  std::string NewSkinsShopMask() const;
  void NewSkinsShopMask(const std::string& v);

  // Settings and switches.
  bool muteSFX() const;
  void muteSFX(bool v);
  bool muteVibro() const;
  void muteVibro(bool v);
  /// The music switch, off by its own key; a save from before it follows the sound switch.
  bool muteMusic() const;
  void muteMusic(bool v);
  int IsTutorialPassed() const;
  void IsTutorialPassed(int v);
  /// -1 not yet decided, 1 on, 0 off.
  int AchivEnable() const;
  void AchivEnable(int v);

  // Prize steps collected per achievement kind.
  int AchivDistance() const;
  void AchivDistance(int v);
  int AchivLevel() const;
  void AchivLevel(int v);
  int AchivTramplin() const;
  void AchivTramplin(int v);
  int AchivJetpack() const;
  void AchivJetpack(int v);
  int AchivOffline() const;
  void AchivOffline(int v);
  int AchivTotalCoins() const;
  void AchivTotalCoins(int v);
  int AchivTotalDiamonds() const;
  void AchivTotalDiamonds(int v);
  int AchivOpenHats() const;
  void AchivOpenHats(int v);
  int AchivOpenJetpacks() const;
  void AchivOpenJetpacks(int v);
  int AchivOpenCharacters() const;
  void AchivOpenCharacters(int v);
  int AchivOpenBikes() const;
  void AchivOpenBikes(int v);
  int AchivRewardedVideo() const;
  void AchivRewardedVideo(int v);

  /// Score of the last finished run in whole metres; not persisted; negative stores 0.
  int scores() const { return m_scores; }
  void scores(int v) { m_scores = v < 0 ? 0 : v; }
  /// Day offset subtracted by DaysBetweenStart; nothing in the game changes it.
  int LastDayStart() const { return m_lastDayStart; }

  /// Spends `need` coins if the balance covers it (equality is enough); false changes nothing.
  bool SpendCoins(int need);

  /// The trusted current time; every time rule of the game uses it.
  DateTime TimeNow() const;
  /// Midnight of the first day the game ran.
  DateTime FirstStart() const { return m_firstStart; }
  /// Whole days from the first start to now, truncated toward zero.
  int DaysFromStart() const;
  int DaysBetweenStart() const;

  // Timers and stored date-times: StoreTimes says what each does.
  void SetTimer(const std::string& name, int seconds);
  float GetTimer(const std::string& name);
  bool HasTimer(const std::string& name) const;
  void SaveDTime(const std::string& paramName, DateTime dt);
  DateTime LoadDTime(const std::string& paramName, DateTime def);
  bool HasSavedDTime(const std::string& paramName) const;
  /// DateText::Parse: "M/d/yyyy[ H:m[:s[.fff]]][ AM|PM]" as local time.
  static bool ParseIndp(const std::string& text, DateTime& out);

  // Values that live for the process only: TempValues' Set, Get and GetInt.
  void SetTempVar(const std::string& name, std::any v);
  std::any GetTempVar(const std::string& name) const;
  int GetTempVarInt(const std::string& name, int default_int) const;

  // Any preference key. Writes save at once.
  int GetParamInt(const std::string& name, int defValue) const;
  std::string GetParamStr(const std::string& name, const std::string& defValue) const;
  void SetParam(const std::string& name, int value);
  void SetParam(const std::string& name, const std::string& value);
  /// Adds `addValue` to the integer key (default 0), saves and returns the sum.
  int ParamIncInt(const std::string& name, int addValue);
  bool HasParam(const std::string& name) const;
  /// Removes the key and saves.
  void DeleteParam(const std::string& name);

  // Remote settings, with the default applying while the service holds no value.
  int GetRemoteInt(const std::string& name, int defaultValue) const;
  float GetRemoteFloat(const std::string& name, float defaultValue) const;
  bool GetRemoteBool(const std::string& name, bool defaultValue) const;
  std::string GetRemoteStr(const std::string& name, const std::string& defaultValue) const;
  /// A designer value: its remote setting while one is delivered, else its built-in value.
  int GetDesignerInt(Designer value) const;
  float GetDesignerFloat(Designer value) const;
  /// Handler of the remote settings' completion event.
  void RemoteSettingsCompleted(bool wasUpdatedFromServer, bool settingsChanged, int serverResponse);

  /// Where RemoteSettingsCompleted reports (none: nowhere). The sink must outlive this store or
  /// be taken back with nullptr.
  void SetDebugLines(DebugLines* lines) { m_debugLines = lines; }

 private:
  Stats() = default;
  void Load();

  int ReadInt(const char* key, int def) const;
  void WriteInt(const char* key, int v);
  std::string ReadString(const char* key, const std::string& def) const;
  void WriteString(const char* key, const std::string& v);

  StoreTimes m_times;
  TempValues m_temp;
  DebugLines* m_debugLines = nullptr;
  DateTime m_firstStart;
  int m_scores = 0;
  int m_lastDayStart = 0;
  RemoteSettings* m_subscribedRemote = nullptr;
  int m_remoteSubscription = 0;
};

}  // namespace zv
