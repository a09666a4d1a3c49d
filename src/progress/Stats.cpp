#include "progress/Stats.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string_view>

#include "platform/core/Log.h"
#include "platform/core/Platform.h"
#include "platform/store/PrefStore.h"
#include "platform/services/RemoteSettings.h"
#include "platform/core/StdCompat.h"
#include "platform/services/TrustedClock.h"
#include "debug/OutTo.h"

namespace zv {
namespace {

std::unique_ptr<Stats> s_instance;
int s_specialSkinsCount = Stats::kDefaultSpecialSkinsCount;

constexpr const char* kTickPrefix = "n_";
constexpr const char* kTimerPrefix = "timer_";
constexpr const char* kFirstStartName = "first_start_day";
/// Ticks of 9999-12-31 24:00:00, the end of the calendar a date-time can name.
constexpr std::int64_t kMaxTicks = 3'155'378'976'000'000'000;

int ClampToInt(std::int64_t v) {
  if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

/// A tick count written as decimal digits only, within the calendar.
bool ParseTicks(const std::string& text, std::int64_t& ticks) {
  if (text.empty() || text[0] < '0' || text[0] > '9') return false;
  const char* end = text.data() + text.size();
  std::int64_t value = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc{} || ptr != end || value > kMaxTicks) return false;
  ticks = value;
  return true;
}

/// The double nearest to the shortest text of `v`, so 0.1f reads 0.1 in JSON, not 0.100000001.
double ShortestDouble(float v) {
  char text[32];
  const auto written = compat::ToChars(text, text + sizeof text, v);
  double result = v;
  compat::FromChars(text, written.ptr, result);
  return result;
}

/// A small left-to-right reader for ParseIndp.
class TextCursor {
 public:
  explicit TextCursor(std::string_view text) : m_text(text) {}

  bool Number(int minDigits, int maxDigits, int& out) {
    int count = 0;
    int value = 0;
    while (count < maxDigits && m_pos < m_text.size() && IsDigit(m_text[m_pos])) {
      value = value * 10 + (m_text[m_pos] - '0');
      ++m_pos;
      ++count;
    }
    out = value;
    return count >= minDigits;
  }
  bool Char(char ch) {
    if (m_pos < m_text.size() && m_text[m_pos] == ch) {
      ++m_pos;
      return true;
    }
    return false;
  }
  int Spaces() {
    int count = 0;
    while (m_pos < m_text.size() && (m_text[m_pos] == ' ' || m_text[m_pos] == '\t')) {
      ++m_pos;
      ++count;
    }
    return count;
  }
  /// Consumes "AM" or "PM" in any case; 0 when neither, 1 for AM, 2 for PM.
  int Meridiem() {
    if (m_pos + 2 > m_text.size()) return 0;
    const char first = Upper(m_text[m_pos]);
    if ((first != 'A' && first != 'P') || Upper(m_text[m_pos + 1]) != 'M') return 0;
    m_pos += 2;
    return first == 'A' ? 1 : 2;
  }
  bool AtEnd() const { return m_pos == m_text.size(); }
  bool AtDigit() const { return m_pos < m_text.size() && IsDigit(m_text[m_pos]); }

 private:
  static bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }
  static char Upper(char ch) { return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 32) : ch; }

  std::string_view m_text;
  std::size_t m_pos = 0;
};

}  // namespace

Stats& Stats::Instance() {
  if (!s_instance) {
    s_instance.reset(new Stats());
    s_instance->Load();
  }
  return *s_instance;
}

void Stats::ResetInstance() { s_instance.reset(); }

Stats::Transaction::Transaction() { Platform::Prefs().BeginBatch(); }
Stats::Transaction::~Transaction() { Platform::Prefs().EndBatch(); }

void Stats::SetSpecialSkinsCount(int count) { s_specialSkinsCount = count < 0 ? 0 : count; }
int Stats::SpecialSkinsCount() { return s_specialSkinsCount; }

Stats::~Stats() {
  // Only the service we subscribed to knows the id; a replaced one may already be gone.
  if (m_subscribedRemote != nullptr && Platform::Services().remote == m_subscribedRemote) {
    m_subscribedRemote->Unsubscribe(m_remoteSubscription);
  }
}

void Stats::Load() {
  const DateTime today = TimeNow().Date();
  m_firstStart = LoadDTime(kFirstStartName, today);
  SaveDTime(kFirstStartName, m_firstStart);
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

void Stats::ReportOnce(const std::string& key, const std::string& message) const {
  if (m_reportedKeys.insert(key).second) Log::Warn("Stats: {}", message);
}

// --- balances ---

int Stats::coins() const { return ReadInt("num_coins", 0); }
void Stats::coins(int v) {
  // The total and the balance are one change: never the one without the other.
  Transaction tx;
  const int old = coins();
  if (v > old) TotalCoins(ClampToInt(std::int64_t{TotalCoins()} + v - old));
  WriteInt("num_coins", v);
}
int Stats::Diamonds() const { return ReadInt("diamonds", 0); }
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
  coins(ClampToInt(std::int64_t{balance} - need));
  return true;
}

int Stats::level() const { return ReadInt("curr_level", 1); }
void Stats::level(int v) { WriteInt("curr_level", v); }

float Stats::MaxFlyDistance() const { return Platform::Prefs().GetFloat("maxFly", 0.0f); }
void Stats::MaxFlyDistance(float v) {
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
std::string Stats::JetpackShopMask() const { return ReadString("jetpack_shop", "1"); }
void Stats::JetpackShopMask(const std::string& v) { WriteString("jetpack_shop", v); }
std::string Stats::CharShopMask() const { return ReadString("char_shop", "1"); }
void Stats::CharShopMask(const std::string& v) { WriteString("char_shop", v); }
std::string Stats::BikeShopMask() const { return ReadString("bike_shop", "1"); }
void Stats::BikeShopMask(const std::string& v) { WriteString("bike_shop", v); }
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
  const double days = std::trunc(TimeNow().DaysSince(m_firstStart));
  return ClampToInt(static_cast<std::int64_t>(days));
}

int Stats::DaysBetweenStart() const {
  return ClampToInt(std::int64_t{DaysFromStart()} - m_lastDayStart);
}

void Stats::SetTimer(const std::string& name, int seconds) {
  SaveDTime(kTimerPrefix + name, TimeNow().AddSeconds(seconds));
}

float Stats::GetTimer(const std::string& name) {
  const DateTime now = TimeNow();
  return static_cast<float>(LoadDTime(kTimerPrefix + name, now).SecondsSince(now));
}

bool Stats::HasTimer(const std::string& name) const { return HasSavedDTime(kTimerPrefix + name); }

void Stats::SaveDTime(const std::string& paramName, DateTime dt) {
  PrefStore& prefs = Platform::Prefs();
  prefs.SetString(kTickPrefix + paramName, std::to_string(dt.ticks));
  prefs.Save();
}

DateTime Stats::LoadDTime(const std::string& paramName, DateTime def) {
  PrefStore& prefs = Platform::Prefs();
  if (prefs.HasKey(paramName)) {
    // Older versions kept the date-time as text under the bare name: move it to ticks.
    const std::string text = prefs.GetString(paramName);
    DateTime result = def;
    if (!text.empty() && !ParseIndp(text, result)) {
      Log::Warn("Stats: unreadable date-time text under '{}'; using the default", paramName);
      result = def;
    }
    prefs.DeleteKey(paramName);
    SaveDTime(paramName, result);
    return result;
  }
  const std::string key = kTickPrefix + paramName;
  const std::string text = prefs.GetString(key, std::to_string(def.ticks));
  std::int64_t ticks = 0;
  if (!ParseTicks(text, ticks)) {
    ReportOnce(key, "'" + key + "' holds no tick count; treating it as absent");
    return def;
  }
  return DateTime{ticks};
}

bool Stats::HasSavedDTime(const std::string& paramName) const {
  const PrefStore& prefs = Platform::Prefs();
  return prefs.HasKey(kTickPrefix + paramName) || prefs.HasKey(paramName);
}

bool Stats::ParseIndp(const std::string& text, DateTime& out) {
  TextCursor in(text);
  CivilTime c;
  in.Spaces();
  if (!in.Number(1, 2, c.month) || !in.Char('/') || !in.Number(1, 2, c.day) || !in.Char('/') ||
      !in.Number(4, 4, c.year) || in.AtDigit()) {
    return false;
  }
  const int gap = in.Spaces();
  if (!in.AtEnd()) {
    if (gap == 0) return false;
    if (!in.Number(1, 2, c.hour) || !in.Char(':') || !in.Number(1, 2, c.minute)) return false;
    if (in.Char(':')) {
      if (!in.Number(1, 2, c.second)) return false;
      if (in.Char('.')) {
        int digits = 0;
        int fraction = 0;
        while (in.AtDigit()) {
          int digit = 0;
          in.Number(1, 1, digit);
          if (digits < 3) fraction = fraction * 10 + digit;
          ++digits;
        }
        if (digits == 0) return false;
        for (int i = digits; i < 3; ++i) fraction *= 10;
        c.millisecond = fraction;
      }
    }
    if (in.AtDigit()) return false;
    in.Spaces();
    if (const int meridiem = in.Meridiem(); meridiem != 0) {
      if (c.hour < 1 || c.hour > 12) return false;
      c.hour = c.hour % 12 + (meridiem == 2 ? 12 : 0);
      in.Spaces();
    }
  }
  if (!in.AtEnd() || !DateTime::IsValidCivil(c)) return false;
  out = DateTime::FromCivil(c);
  return true;
}

// --- temporary variables ---

void Stats::SetTempVar(const std::string& name, std::any v) { m_tempVars[name] = std::move(v); }

std::any Stats::GetTempVar(const std::string& name) const {
  const auto it = m_tempVars.find(name);
  return it == m_tempVars.end() ? std::any{} : it->second;
}

int Stats::GetTempVarInt(const std::string& name, int default_int) const {
  const auto it = m_tempVars.find(name);
  if (it == m_tempVars.end() || !it->second.has_value()) return default_int;
  if (const int* value = std::any_cast<int>(&it->second)) return *value;
  ReportOnce("temp:" + name, "temporary value '" + name + "' is not an int; using the default");
  return default_int;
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
  const int sum = ClampToInt(std::int64_t{GetParamInt(name, 0)} + addValue);
  SetParam(name, sum);
  return sum;
}

bool Stats::HasParam(const std::string& name) const { return Platform::Prefs().HasKey(name); }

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

void Stats::RemoteSettingsCompleted(bool wasUpdatedFromServer, bool settingsChanged,
                                    int serverResponse) {
  OutTo::Out(0, "Remote settings: response " + std::to_string(serverResponse) + ", changed " +
                    (settingsChanged ? "yes" : "no") + ", from server " +
                    (wasUpdatedFromServer ? "yes" : "no"));
}

nlohmann::json Stats::ToJson() const {
  return nlohmann::json{
      {"coins", coins()},
      {"Diamonds", Diamonds()},
      {"TotalCoins", TotalCoins()},
      {"TotalDiamonds", TotalDiamonds()},
      {"level", level()},
      {"MaxFlyDistance", ShortestDouble(MaxFlyDistance())},
      {"firstJumpLevel", firstJumpLevel()},
      {"forwardLevel", forwardLevel()},
      {"cashLevel", cashLevel()},
      {"parachuteLevel", parachuteLevel()},
      {"HatSkin", HatSkin()},
      {"HatSkinsOpened", HatSkinsOpened()},
      {"JetpackSkin", JetpackSkin()},
      {"CharSkin", CharSkin()},
      {"BikeSkin", BikeSkin()},
      {"JetpackShopMask", JetpackShopMask()},
      {"CharShopMask", CharShopMask()},
      {"BikeShopMask", BikeShopMask()},
      {"NewSkinsShopMask", NewSkinsShopMask()},
      {"muteSFX", muteSFX()},
      {"muteVibro", muteVibro()},
      {"IsTutorialPassed", IsTutorialPassed()},
      {"AchivEnable", AchivEnable()},
      {"AchivDistance", AchivDistance()},
      {"AchivLevel", AchivLevel()},
      {"AchivTramplin", AchivTramplin()},
      {"AchivJetpack", AchivJetpack()},
      {"AchivOffline", AchivOffline()},
      {"AchivTotalCoins", AchivTotalCoins()},
      {"AchivTotalDiamonds", AchivTotalDiamonds()},
      {"AchivOpenHats", AchivOpenHats()},
      {"AchivOpenJetpacks", AchivOpenJetpacks()},
      {"AchivOpenCharacters", AchivOpenCharacters()},
      {"AchivOpenBikes", AchivOpenBikes()},
      {"AchivRewardedVideo", AchivRewardedVideo()},
      {"scores", m_scores},
      {"LastDayStart", m_lastDayStart},
      {"DaysFromStart", DaysFromStart()},
  };
}

}  // namespace zv
