/*
 * Keeps the player's record as a thin layer over the preference store: balances, levels and skins
 * are read from it on demand with a default and written back with a save, so no copy of them here
 * can go stale. Instance() creates the one object and runs Load(), which enforces the stored
 * ranges, fixes the first-start day and subscribes to the remote settings. Changes that touch two
 * keys open a Transaction so that they commit together. Timers and temporary values are handed to
 * member objects, and designer values ask the remote service first, with the built-in value as the
 * fallback.
 */
#include "progress/Stats.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>

#include "platform/core/Platform.h"
#include "platform/services/RemoteSettings.h"
#include "platform/services/TrustedClock.h"
#include "platform/store/PrefStore.h"
#include "progress/DateText.h"
#include "progress/Saturating.h"
#include "progress/StoredRanges.h"

namespace zv {
namespace {

std::unique_ptr<Stats> s_instance;
// Lives outside the instance, so it can be set before the first Instance() and outlasts
// ResetInstance().
int s_specialSkinsCount = Stats::kDefaultSpecialSkinsCount;

constexpr const char* kFirstStartName = "first_start_day";

}  // namespace

Stats& Stats::Instance() {
  if (!s_instance) {
    // The constructor is private, so std::make_unique could not reach it. The pointer is set
    // before Load() runs, so a call to Instance() from within the loading finds this object
    // instead of creating another.
    s_instance.reset(new Stats());
    s_instance->Load();
  }
  return *s_instance;
}

// References obtained from Instance() dangle after this. What lives only in the object goes with
// it: the next one starts with a score of 0, no temporary values and no debug sink.
void Stats::ResetInstance() { s_instance.reset(); }

// Tying the batch to the object's lifetime closes it on an early return or an exception too.
// Transactions may nest: a caller can hold one around coins(int), which opens its own.
Stats::Transaction::Transaction() { Platform::Prefs().BeginBatch(); }
Stats::Transaction::~Transaction() { Platform::Prefs().EndBatch(); }

// A negative count must not get through: NewSkinsShopMask() casts the count to std::size_t, where
// -1 would ask for a gigantic string.
void Stats::SetSpecialSkinsCount(int count) { s_specialSkinsCount = count < 0 ? 0 : count; }
int Stats::SpecialSkinsCount() { return s_specialSkinsCount; }

// The callback registered in Load() captures this object, so it has to be withdrawn before the
// object is gone.
Stats::~Stats() {
  // Only the service we subscribed to knows the id; a replaced one may already be gone.
  if (m_subscribedRemote != nullptr && Platform::Services().remote == m_subscribedRemote) {
    m_subscribedRemote->Unsubscribe(m_remoteSubscription);
  }
}

void Stats::Load() {
  // Nothing reads the record before its values are known to be what play can store.
  StoredRanges::Enforce(Platform::Prefs());
  // Today's midnight is only the default for a record without a first day. Writing the result
  // straight back pins that day on the first run, so later runs count from it and not from their
  // own date.
  const DateTime today = TimeNow().Date();
  m_firstStart = LoadDTime(kFirstStartName, today);
  SaveDTime(kFirstStartName, m_firstStart);
  // Remembered so that the destructor can tell whether the current service is still the one that
  // issued the subscription id.
  m_subscribedRemote = &Platform::Remote();
  m_remoteSubscription =
      m_subscribedRemote->SubscribeCompleted([this](bool fromServer, bool changed, int response) {
        RemoteSettingsCompleted(fromServer, changed, response);
      });
}

// --- storage helpers ---

int Stats::ReadInt(const char* key, int def) const { return Platform::Prefs().GetInt(key, def); }

void Stats::WriteInt(const char* key, int v) {
  PrefStore& prefs = Platform::Prefs();
  prefs.SetInt(key, v);
  // Inside a Transaction this save is held back until the outermost one ends; outside, it takes
  // effect at once.
  prefs.Save();
}

std::string Stats::ReadString(const char* key, const std::string& def) const {
  return Platform::Prefs().GetString(key, def);
}

void Stats::WriteString(const char* key, const std::string& v) {
  PrefStore& prefs = Platform::Prefs();
  prefs.SetString(key, v);
  prefs.Save();
}

// --- balances ---

int Stats::coins() const { return ReadInt("num_coins", 0); }
void Stats::coins(int v) {
  // The total and the balance are one change: never the one without the other.
  Transaction tx;
  const int old = coins();
  // The old balance has to be read before the write below. Only a rise counts: going from 100 to
  // 150 lifts a total of 900 to 950, while going from 100 to 60 leaves it at 900. The braces widen
  // the first operand, so the whole sum runs in 64 bits and is clamped rather than overflowing.
  if (v > old) TotalCoins(ClampToInt(std::int64_t{TotalCoins()} + v - old));
  WriteInt("num_coins", v);
}
int Stats::Diamonds() const { return ReadInt("diamonds", 0); }
// Follows the same rule as coins(int): a rise is added to the lifetime total, a fall is not.
void Stats::Diamonds(int v) {
  Transaction tx;
  const int old = Diamonds();
  if (v > old) TotalDiamonds(ClampToInt(std::int64_t{TotalDiamonds()} + v - old));
  WriteInt("diamonds", v);
}
int Stats::TotalCoins() const { return ReadInt("total_coins", 0); }
void Stats::TotalCoins(int v) { WriteInt("total_coins", v); }
int Stats::TotalDiamonds() const { return ReadInt("total_diamonds", 0); }
void Stats::TotalDiamonds(int v) { WriteInt("total_diamonds", v); }

bool Stats::SpendCoins(int need) {
  const int balance = coins();
  if (balance < need) return false;
  // Passing through coins(int) as a fall leaves TotalCoins alone: spending 500 of 500 gives a
  // balance of 0 and the same lifetime total.
  coins(ClampToInt(std::int64_t{balance} - need));
  return true;
}

// Levels start at 1, not 0, when nothing is stored; the upgrade levels below do the same.
int Stats::level() const { return ReadInt("curr_level", 1); }
void Stats::level(int v) { WriteInt("curr_level", v); }

float Stats::MaxFlyDistance() const { return Platform::Prefs().GetFloat("maxFly", 0.0f); }
void Stats::MaxFlyDistance(float v) {
  // Written as a negated comparison so that NaN is turned away too: every comparison with NaN is
  // false, whereas `v <= MaxFlyDistance()` would let it through to the store.
  if (!(v > MaxFlyDistance())) return;
  PrefStore& prefs = Platform::Prefs();
  prefs.SetFloat("maxFly", v);
  prefs.Save();
}

// --- upgrades ---

int Stats::firstJumpLevel() const { return ReadInt("firstJumpDistanceLevel", 1); }
void Stats::firstJumpLevel(int v) { WriteInt("firstJumpDistanceLevel", v); }
int Stats::forwardLevel() const { return ReadInt("forwardVelocityLevel", 1); }
void Stats::forwardLevel(int v) { WriteInt("forwardVelocityLevel", v); }
int Stats::cashLevel() const { return ReadInt("cashLevel", 1); }
void Stats::cashLevel(int v) { WriteInt("cashLevel", v); }
int Stats::parachuteLevel() const { return ReadInt("parachuteLevel", 1); }
void Stats::parachuteLevel(int v) { WriteInt("parachuteLevel", v); }

// --- skins ---

int Stats::HatSkin() const { return ReadInt("hat_skin", 0); }
void Stats::HatSkin(int v) { WriteInt("hat_skin", v); }
int Stats::HatSkinsOpened() const { return ReadInt("hat_skins_opened", 1); }
void Stats::HatSkinsOpened(int v) { WriteInt("hat_skins_opened", v); }
int Stats::JetpackSkin() const { return ReadInt("jetpack_skin", 0); }
void Stats::JetpackSkin(int v) { WriteInt("jetpack_skin", v); }
int Stats::CharSkin() const { return ReadInt("char_skin", 0); }
void Stats::CharSkin(int v) { WriteInt("char_skin", v); }
int Stats::BikeSkin() const { return ReadInt("bike_skin", 0); }
void Stats::BikeSkin(int v) { WriteInt("bike_skin", v); }
// Without a stored mask the first item alone is owned, which matches the default skin number 0
// above. The character and bike masks do likewise.
std::string Stats::JetpackShopMask() const { return ReadString("jetpack_shop", "1"); }
void Stats::JetpackShopMask(const std::string& v) { WriteString("jetpack_shop", v); }
std::string Stats::CharShopMask() const { return ReadString("char_shop", "1"); }
void Stats::CharShopMask(const std::string& v) { WriteString("char_shop", v); }
std::string Stats::BikeShopMask() const { return ReadString("bike_shop", "1"); }
void Stats::BikeShopMask(const std::string& v) { WriteString("bike_shop", v); }
// The default is built from the current count at each call and is not stored: a count of 6 gives
// "111111". Once a mask has been written, a later change of the count no longer affects it.
std::string Stats::NewSkinsShopMask() const {
  return ReadString("new_skins_shop",
                    std::string(static_cast<std::size_t>(s_specialSkinsCount), '1'));
}
void Stats::NewSkinsShopMask(const std::string& v) { WriteString("new_skins_shop", v); }

// --- settings and achievements ---

bool Stats::muteSFX() const { return ReadInt("sfx_mute", 0) != 0; }
void Stats::muteSFX(bool v) { WriteInt("sfx_mute", v ? 1 : 0); }
bool Stats::muteVibro() const { return ReadInt("vibro_mute", 0) != 0; }
void Stats::muteVibro(bool v) { WriteInt("vibro_mute", v ? 1 : 0); }
// Until "music_mute" is first written, each change of the sound switch moves the music with it;
// after that the two are independent.
bool Stats::muteMusic() const { return ReadInt("music_mute", muteSFX() ? 1 : 0) != 0; }
void Stats::muteMusic(bool v) { WriteInt("music_mute", v ? 1 : 0); }
int Stats::IsTutorialPassed() const { return ReadInt("isTutorialPassed", 0); }
void Stats::IsTutorialPassed(int v) { WriteInt("isTutorialPassed", v); }
int Stats::AchivEnable() const { return ReadInt("achiv_enable", -1); }
void Stats::AchivEnable(int v) { WriteInt("achiv_enable", v); }

int Stats::AchivDistance() const { return ReadInt("achiv_distance", 0); }
void Stats::AchivDistance(int v) { WriteInt("achiv_distance", v); }
int Stats::AchivLevel() const { return ReadInt("achiv_level", 0); }
void Stats::AchivLevel(int v) { WriteInt("achiv_level", v); }
int Stats::AchivTramplin() const { return ReadInt("achiv_tramplin", 0); }
void Stats::AchivTramplin(int v) { WriteInt("achiv_tramplin", v); }
int Stats::AchivJetpack() const { return ReadInt("achiv_jetpack", 0); }
void Stats::AchivJetpack(int v) { WriteInt("achiv_jetpack", v); }
int Stats::AchivOffline() const { return ReadInt("achiv_offline", 0); }
void Stats::AchivOffline(int v) { WriteInt("achiv_offline", v); }
int Stats::AchivTotalCoins() const { return ReadInt("achiv_total_coins", 0); }
void Stats::AchivTotalCoins(int v) { WriteInt("achiv_total_coins", v); }
int Stats::AchivTotalDiamonds() const { return ReadInt("achiv_total_diamonds", 0); }
void Stats::AchivTotalDiamonds(int v) { WriteInt("achiv_total_diamonds", v); }
int Stats::AchivOpenHats() const { return ReadInt("achiv_open_hats", 0); }
void Stats::AchivOpenHats(int v) { WriteInt("achiv_open_hats", v); }
int Stats::AchivOpenJetpacks() const { return ReadInt("achiv_open_jetpacks", 0); }
void Stats::AchivOpenJetpacks(int v) { WriteInt("achiv_open_jetpacks", v); }
int Stats::AchivOpenCharacters() const { return ReadInt("achiv_open_characters", 0); }
void Stats::AchivOpenCharacters(int v) { WriteInt("achiv_open_characters", v); }
int Stats::AchivOpenBikes() const { return ReadInt("achiv_open_bikes", 0); }
void Stats::AchivOpenBikes(int v) { WriteInt("achiv_open_bikes", v); }
int Stats::AchivRewardedVideo() const { return ReadInt("achiv_rewarded_video", 0); }
void Stats::AchivRewardedVideo(int v) { WriteInt("achiv_rewarded_video", v); }

// --- time, days and timers ---

DateTime Stats::TimeNow() const { return Platform::Clock().Now(); }

int Stats::DaysFromStart() const {
  // Truncation makes 1.9 days count as 1, and a clock half a day behind the first start gives 0
  // rather than -1.
  const double days = std::trunc(TimeNow().DaysSince(m_firstStart));
  return ClampToInt(static_cast<std::int64_t>(days));
}

int Stats::DaysBetweenStart() const {
  // Subtracted in 64 bits, because the day count may already sit at an end of the int range after
  // its own clamp.
  return ClampToInt(std::int64_t{DaysFromStart()} - m_lastDayStart);
}

void Stats::SetTimer(const std::string& name, int seconds) { m_times.SetTimer(name, seconds); }
float Stats::GetTimer(const std::string& name) { return m_times.GetTimer(name); }
bool Stats::HasTimer(const std::string& name) const { return m_times.HasTimer(name); }
void Stats::SaveDTime(const std::string& paramName, DateTime dt) {
  m_times.SaveDTime(paramName, dt);
}
DateTime Stats::LoadDTime(const std::string& paramName, DateTime def) {
  return m_times.LoadDTime(paramName, def);
}
bool Stats::HasSavedDTime(const std::string& paramName) const {
  return m_times.HasSavedDTime(paramName);
}
bool Stats::ParseIndp(const std::string& text, DateTime& out) { return DateText::Parse(text, out); }

// --- temporary variables ---

void Stats::SetTempVar(const std::string& name, std::any v) { m_temp.Set(name, std::move(v)); }
std::any Stats::GetTempVar(const std::string& name) const { return m_temp.Get(name); }
int Stats::GetTempVarInt(const std::string& name, int default_int) const {
  return m_temp.GetInt(name, default_int);
}

// --- generic keys ---

int Stats::GetParamInt(const std::string& name, int defValue) const {
  return Platform::Prefs().GetInt(name, defValue);
}

std::string Stats::GetParamStr(const std::string& name, const std::string& defValue) const {
  return Platform::Prefs().GetString(name, defValue);
}

void Stats::SetParam(const std::string& name, int value) {
  PrefStore& prefs = Platform::Prefs();
  prefs.SetInt(name, value);
  prefs.Save();
}

void Stats::SetParam(const std::string& name, const std::string& value) {
  PrefStore& prefs = Platform::Prefs();
  prefs.SetString(name, value);
  prefs.Save();
}

int Stats::ParamIncInt(const std::string& name, int addValue) {
  // A missing key counts as 0 and a negative `addValue` lowers the value. Near the top the sum
  // stops: 2147483640 plus 10 is stored and returned as 2147483647.
  const int sum = ClampToInt(std::int64_t{GetParamInt(name, 0)} + addValue);
  SetParam(name, sum);
  return sum;
}

bool Stats::HasParam(const std::string& name) const { return Platform::Prefs().HasKey(name); }

// After this, reads of the key give the caller's default again, and HasParam turns false.
void Stats::DeleteParam(const std::string& name) {
  PrefStore& prefs = Platform::Prefs();
  prefs.DeleteKey(name);
  prefs.Save();
}

// --- remote settings ---

int Stats::GetRemoteInt(const std::string& name, int defaultValue) const {
  return Platform::Remote().GetInt(name, defaultValue);
}
float Stats::GetRemoteFloat(const std::string& name, float defaultValue) const {
  return Platform::Remote().GetFloat(name, defaultValue);
}
bool Stats::GetRemoteBool(const std::string& name, bool defaultValue) const {
  return Platform::Remote().GetBool(name, defaultValue);
}
std::string Stats::GetRemoteStr(const std::string& name, const std::string& defaultValue) const {
  return Platform::Remote().GetString(name, defaultValue);
}
int Stats::GetDesignerInt(Designer value) const {
  const char* key = RemoteKey(value);
  // The null check must come first, since a std::string cannot be built from a null pointer.
  // UpgradePriceParachute has no remote key, so it stays at 250. The int form drops fractions:
  // UpgradeCoeffJump's built-in 2.1 would read as 2, so such rows belong to GetDesignerFloat.
  return key ? GetRemoteInt(key, BuiltInInt(value)) : BuiltInInt(value);
}
float Stats::GetDesignerFloat(Designer value) const {
  const char* key = RemoteKey(value);
  return key ? GetRemoteFloat(key, BuiltInFloat(value)) : BuiltInFloat(value);
}

void Stats::RemoteSettingsCompleted(bool wasUpdatedFromServer, bool settingsChanged,
                                    int serverResponse) {
  // Leaving early without a sink loses nothing but the report: the remote getters ask the service
  // at each call, so there is no copy to refresh here.
  if (!m_debugLines) return;
  // Read well but not from the server: the answer the server gave before.
  constexpr int kReadWell = 200;
  // The last part combines two inputs: not updated from the server with response 200 prints "no
  // (cached)", while the same with 500 prints plain "no".
  m_debugLines->Line(0, "Remote settings: response " + std::to_string(serverResponse) +
                            ", changed " + (settingsChanged ? "yes" : "no") + ", from server " +
                            (wasUpdatedFromServer          ? "yes"
                             : serverResponse == kReadWell ? "no (cached)"
                                                           : "no"));
}

}  // namespace zv
