/*
 * Plays the game headless as one simulated player and records what each run brought. Play starts a
 * session when none is open, then flies a run, takes the payout, returns to the menu, collects
 * prizes, buys upgrades and fills the record. Progress passes between sessions through the data
 * directory and the start time that EndSession works out. Actions go through the game's own
 * pointer and buttons, while results are read from its global state, so the helpers need a running
 * application. Time is kept in two sums, frames run and clock time skipped.
 */
#include "tools/PlayerSimulation.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "app/Application.h"
#include "app/UiAutomation.h"
#include "flow/GameManager.h"
#include "platform/core/DateTime.h"
#include "platform/core/Log.h"
#include "platform/services/RewardedVideoSdk.h"
#include "player/PlayerController.h"
#include "progress/Stats.h"
#include "run/Data.h"
#include "ui/UIProc.h"
#include "ui/Window.h"

namespace zv {

namespace {

constexpr int kFps = 60;
/// A run that has not ended after this long is given up (it is recorded as not ended).
constexpr int kRunFrameLimit = 300 * kFps;
/// The loading screen, the consent step and the first menu are over within this time.
constexpr double kBootSeconds = 1.5;
/// How long the result screen is looked at before a payout button is pressed: the buttons have
/// popped in; self-play would take the plain payout by itself a little later.
constexpr double kResultSeconds = 1.6;
/// A hasty casual tap comes this long after the ride starts: past the moment from which a tap
/// before the ready zone loses the run, and before the zone.
constexpr float kHastyTapAfter = 2.0f;
/// The longest wait for a window to come or go before the player gives up on it.
constexpr int kSettleFrameLimit = 20 * kFps;

// Buttons are addressed by path: the root, the window's class, then the widgets down to the
// button.
constexpr const char* kMenu = "UIProc/WndMainMenu/BottomMenu/";

std::string UpgradePath(Upgrade u) {
  switch (u) {
    case Upgrade::Jump:
      return std::string(kMenu) + "BtnUpgradeJump";
    case Upgrade::Rocket:
      return std::string(kMenu) + "BtnUpgradeRocket";
    case Upgrade::Offline:
      return std::string(kMenu) + "BtnUpgradeOffline";
    case Upgrade::Parachute:
      return std::string(kMenu) + "BtnUpgradeParachute";
  }
  return {};
}

int Level(Upgrade u) {
  const Stats& s = Stats::Instance();
  switch (u) {
    case Upgrade::Jump:
      return s.firstJumpLevel();
    case Upgrade::Rocket:
      return s.forwardLevel();
    case Upgrade::Offline:
      return s.cashLevel();
    case Upgrade::Parachute:
      return s.parachuteLevel();
  }
  return 1;
}

/// The price of the next level, as the menu computes it; nothing while the upgrade is locked.
std::optional<int> Price(Upgrade u) {
  // The start and step prices are read from the live GameManager at each call, so they are the
  // ones this session runs with.
  const GameManager* gm = GameManager::Instance;
  if (!gm) return std::nullopt;
  const int level = Level(u);
  switch (u) {
    case Upgrade::Jump:
      return GameManager::UpgradePrice(gm->_firstJumpDistanceStartPrice,
                                       gm->_firstJumpDistancedStepPrice, level);
    case Upgrade::Rocket:
      return GameManager::UpgradePrice(gm->_forwardVelocityStartPrice,
                                       gm->_forwardVelocityStepPrice, level);
    case Upgrade::Offline:
      return GameManager::UpgradePrice(gm->_cashStartPrice, gm->_cashStepPrice, level);
    case Upgrade::Parachute:
      // The parachute is for sale only once the best flight has reached this distance; until then
      // it has no price and BuyUpgrades passes it over or waits.
      if (Stats::Instance().MaxFlyDistance() < gm->m_parachuteEnableDistance) return std::nullopt;
      return GameManager::UpgradePrice(gm->_parachuteStartPrice, gm->_parachuteStepPrice, level);
  }
  return std::nullopt;
}

bool EndsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

// The multiplication spreads neighbouring seeds far apart before the cut to 32 bits: seed 1 starts
// the generator at 2654435778 and seed 2 at 1013904243.
PlayerSimulation::PlayerSimulation(const SimulationConfig& config, std::uint64_t seed)
    : m_config(config),
      m_seed(seed),
      m_draws(static_cast<std::uint32_t>(seed * 2654435761u + 17u)),
      m_nextStartTicks(config.startTicks) {
  // Process id and seed keep players of different processes or seeds apart. Two live players with
  // the same seed in one process would share the directory.
  m_dir = std::filesystem::temp_directory_path() /
          ("zorvane-balance-" + std::to_string(::getpid()) + "-" + std::to_string(seed));
  std::error_code ec;
  // Leftovers under the same name would give the new player someone else's progress. The
  // error_code form does not throw when there is nothing to remove.
  std::filesystem::remove_all(m_dir, ec);
}

PlayerSimulation::~PlayerSimulation() {
  // The application goes first, because its data lies in the directory removed next.
  m_app.reset();
  std::error_code ec;
  std::filesystem::remove_all(m_dir, ec);
}

float PlayerSimulation::CasualFactor(const SimulationConfig& config, double u) {
  // `u` is a draw from 0 to 1 cut into consecutive shares. With casualPerfect 0.5 and casualGood
  // 0.3, a draw of 0.4 gives 1, 0.6 gives 0.75 and 0.9 gives 0.5.
  if (u < config.casualPerfect) return 1.0f;
  if (u < config.casualPerfect + config.casualGood) return 0.75f;
  return 0.5f;
}

RunLoss PlayerSimulation::CasualLoss(const SimulationConfig& config, double u) {
  // Shares one draw in the same way: with 0.1 early taps and 0.05 missed zones, 0.08 is Early,
  // 0.12 is Missed and 0.5 loses nothing.
  if (u < config.casualEarlyTaps) return RunLoss::Early;
  if (u < config.casualEarlyTaps + config.casualMissedZones) return RunLoss::Missed;
  return RunLoss::None;
}

void PlayerSimulation::StartSession(int session) {
  AppOptions options;
  options.headless = true;
  options.dataDir = m_dir.string();
  // No file at this path means every default.
  options.remoteConfig = m_config.settingsFile.empty()
                             ? (m_dir / "no-remote-settings.json").string()
                             : m_config.settingsFile;
  // Each sitting draws its own worlds; the same seed gives the same player.
  options.seed = m_seed * 1000 + static_cast<std::uint64_t>(session);
  // The clock resumes where the last session ended plus the absence, so the game sees the player
  // as having been away.
  options.startTicks = m_nextStartTicks;
  options.consent = "accept";
  options.autoplay = true;
  m_app = std::make_unique<Application>(options);
  m_app->Boot();
  // 1.5 s at 60 frames a second is 90 frames; SettleInMenu then waits for whatever is still open.
  Frames(static_cast<int>(kBootSeconds * kFps));
  SettleInMenu();
}

void PlayerSimulation::EndSession() {
  if (const GameManager* gm = GameManager::Instance)
    m_parachuteDistance = gm->m_parachuteEnableDistance;
  // Copied out, like the parachute distance, while the application is still there to ask. The new
  // start time also has to be read before the game quits.
  m_boosterLevel = Stats::Instance().GetDesignerInt(Designer::X2JewelsLevel);
  m_nextStartTicks = Stats::Instance().TimeNow().AddSeconds(m_config.absenceSeconds).ticks;
  m_app->Quit();
  m_app.reset();
}

std::vector<RunRecord> PlayerSimulation::Play() {
  std::vector<RunRecord> records;
  // At least 1, since the value is used as a divisor below.
  const int sessionRuns = std::max(1, m_config.sessionRuns);
  for (int run = 1; run <= m_config.runs; ++run) {
    // With 5 runs a session, runs 1 to 5 belong to session 0 and run 6 opens session 1.
    if (!m_app) StartSession((run - 1) / sessionRuns);
    RunRecord record;
    record.run = run;
    FlyRun(record);
    TakePayout(record);
    SettleInMenu();
    CollectAchievements();
    BuyUpgrades();
    PassTime(m_config.thinkSeconds);
    // Comes after the purchases and the thinking time so that the record includes them, and before
    // EndSession, which takes the game's state away.
    Fill(record);
    records.push_back(record);
    // The last run is left out here because the session is closed after the loop, so each session
    // ends once.
    if (run % sessionRuns == 0 && run < m_config.runs) EndSession();
  }
  if (m_app) EndSession();
  return records;
}

void PlayerSimulation::FlyRun(RunRecord& record) {
  GameManager* gm = GameManager::Instance;
  const bool casual = m_config.launch == LaunchPolicy::Casual;
  std::uniform_real_distribution<double> draw(0.0, 1.0);
  // A casual run takes two draws, the factor even when the run is to be lost, so a loss does not
  // shift the draws of later runs. Other policies take none.
  const RunLoss loss = casual ? CasualLoss(m_config, draw(m_draws)) : RunLoss::None;
  const float target = casual ? CasualFactor(m_config, draw(m_draws)) : 1.0f;
  record.launchFactor = target;
  // A press held for one frame starts the ride.
  m_app->Pointer(PointerEvent::Type::Down);
  Frames(1);
  m_app->Pointer(PointerEvent::Type::Up);
  // The casual player taps by hand; self-play only flies the jetpack once launched.
  if (casual && gm) gm->m_isAutoPlay = false;
  bool fingerDown = false;
  int frames = 0;
  for (; frames < kRunFrameLimit && !Data::s_isGameOver; ++frames) {
    if (casual && gm && !gm->m_isAutoPlay) {
      // HandTap presses on one frame and lifts on the next; `fingerDown` carries that state
      // between the calls.
      fingerDown = HandTap(loss, target, fingerDown);
      const PlayerController* rider = PlayerController::Instance;
      const bool launched = rider && rider->m_isRocketLaunchUsed;
      // Launched, or past the jump line without a launch: self-play flies from here.
      if (!fingerDown && (launched || Data::s_distanceInAir > 0.0f)) gm->m_isAutoPlay = true;
    }
    Frames(1);
  }
  // What counts is that no launch happened, not the loss that was drawn. A run meant to launch
  // that never did is recorded as missed, with factor 0.
  if (casual && PlayerController::Instance && !PlayerController::Instance->m_isRocketLaunchUsed) {
    record.lost = LossName(loss == RunLoss::Early ? RunLoss::Early : RunLoss::Missed);
    record.launchFactor = 0.0f;
  }
  // The run can end between the press and its release; the next run has to begin with the finger
  // up.
  if (fingerDown) m_app->Pointer(PointerEvent::Type::Up);
  if (gm) gm->m_isAutoPlay = true;
  record.ended = Data::s_isGameOver;
  record.distance = Data::s_distanceInAir;
  if (!record.ended) {
    const std::optional<glm::vec3> pelvis = m_app->PelvisPosition();
    const glm::vec3 v = Data::s_velocity;
    Log::Warn(
        "seed {} run {}: not ended after {} s at {:.1f} m (pelvis height {:.2f} m, moving "
        "({:.2f}, {:.2f}, {:.2f}) m/s, grounded {}); the player goes on",
        m_seed, record.run, kRunFrameLimit / kFps, record.distance, pelvis ? pelvis->y : 0.0f, v.x,
        v.y, v.z, Data::s_isGrounded);
    // Without an end there is no result screen to leave by, so the run is restarted by hand.
    // TakePayout skips such a record.
    m_app->RestartRun();
    Frames(1);
  }
}

bool PlayerSimulation::HandTap(RunLoss loss, float target, bool fingerDown) {
  if (fingerDown) {
    m_app->Pointer(PointerEvent::Type::Up);
    return false;
  }
  const PlayerController* rider = PlayerController::Instance;
  // Once launched or lost there is nothing left to tap for in this run.
  if (!rider || rider->m_isRocketLaunchUsed || rider->IsLost()) return false;
  bool tap = false;
  switch (loss) {
    case RunLoss::None:
      // The targets 1, 0.75 and 0.5 are exact in binary floating point, so comparing with == is
      // sound when the game sets one of these values.
      tap = Data::s_firstJumpFactor == target;
      break;
    case RunLoss::Early:
      // Should the zone come first after all, the hasty tap launches from it.
      tap = !rider->m_isWaiting && rider->m_readyForJumpTimer > kHastyTapAfter;
      break;
    case RunLoss::Missed:
      // Never taps, so the ride passes the zone without a launch.
      break;
  }
  if (tap) m_app->Pointer(PointerEvent::Type::Down);
  return tap;
}

void PlayerSimulation::TakePayout(RunRecord& record) {
  if (!record.ended) return;
  for (int i = 0; i < kSettleFrameLimit && !WindowVisible("WndGameOver"); ++i) Frames(1);
  if (!WindowVisible("WndGameOver")) return;
  Frames(static_cast<int>(kResultSeconds * kFps));
  if (!WindowVisible("WndGameOver")) return;  // self-play took it
  if (m_config.alwaysVideo && TakeVideo("UIProc/WndGameOver/BtnGetX2")) {
    record.video = true;
    return;
  }
  // Also the fallback when the video button is not offered or no ad comes up.
  Click("UIProc/WndGameOver/BtnGet");
}

bool PlayerSimulation::TakeVideo(const std::string& buttonPath) {
  // Cuts the window's class out of the path: in "UIProc/WndGameOver/BtnGetX2" it starts at 7 and
  // ends before the slash at 18, which gives "WndGameOver".
  const std::size_t from = buttonPath.find('/') + 1;
  const std::vector<std::string> offered =
      Buttons(buttonPath.substr(from, buttonPath.find('/', from) - from));
  if (std::find(offered.begin(), offered.end(), buttonPath) == offered.end()) return false;
  if (!Click(buttonPath) || !m_app->ads().isShowing()) return false;
  // The video's length is added to the clock without running frames, and the ad is then ended as
  // watched to the end.
  PassTime(m_config.videoSeconds);
  m_app->EndAd(true);
  Frames(1);
  return true;
}

void PlayerSimulation::SettleInMenu() {
  // Each pass deals with what is open and looks again, because closing one window can bring up the
  // next. The bound keeps a window that will not close from holding the player forever.
  for (int i = 0; i < kSettleFrameLimit; ++i) {
    if (WindowVisible("WndOfflineMoney")) {
      if (!(m_config.alwaysVideo && TakeVideo("UIProc/WndOfflineMoney/BtnGetX2"))) {
        Frames(kFps / 2);  // the buttons pop in
        Click("UIProc/WndOfflineMoney/BtnGet");
      }
      continue;
    }
    bool answered = false;
    // Declined, as a player who only flies would: the offer of a skin, the rating question,
    // a message.
    for (const char* window : {"WndAdditionalItemOffer", "WndRateUS", "WndMessage"}) {
      if (!WindowVisible(window)) continue;
      for (const std::string& path : Buttons(window)) {
        if (EndsWith(path, "/BtnClose") || EndsWith(path, "/BtnOk")) {
          answered = Click(path);
          break;
        }
      }
    }
    if (answered) continue;
    // The menu alone is not enough: it may be visible beneath another window, and the rider must
    // be waiting for the next run to start with a tap.
    if (WindowVisible("WndMainMenu") && !WindowVisible("WndGameOver") &&
        !WindowVisible("WndAdditionalItemOffer") && !WindowVisible("WndRateUS") &&
        !WindowVisible("WndMessage") && PlayerController::Instance &&
        PlayerController::Instance->m_isWaiting) {
      return;
    }
    Frames(1);
  }
  Log::Warn("seed {}: the main menu did not come back within {} s", m_seed,
            kSettleFrameLimit / kFps);
}

void PlayerSimulation::CollectAchievements() {
  std::string button;
  for (const std::string& path : Buttons("WndMainMenu")) {
    if (EndsWith(path, "/BtnAchievements")) button = path;
  }
  if (button.empty() || !Click(button) || !WindowVisible("WndAchievements")) return;
  // The list is read anew after each prize, since a claim can change which buttons are there. The
  // loop ends when none is left, a click fails or 100 have been taken.
  for (int guard = 0; guard < 100; ++guard) {
    std::string prize;
    for (const std::string& path : Buttons("WndAchievements")) {
      if (EndsWith(path, "/BtnGet")) {
        prize = path;
        break;
      }
    }
    if (prize.empty() || !Click(prize)) break;
    Frames(kFps / 4);
  }
  for (const std::string& path : Buttons("WndAchievements")) {
    if (EndsWith(path, "/BtnClose")) Click(path);
  }
  Frames(kFps / 2);
  SettleInMenu();
}

void PlayerSimulation::BuyUpgrades() {
  const std::vector<Upgrade> all = {Upgrade::Jump, Upgrade::Rocket, Upgrade::Offline,
                                    Upgrade::Parachute};
  for (int guard = 0; guard < 1000; ++guard) {
    // Read again on each pass, as the purchase before has spent some of the coins.
    const int coins = Stats::Instance().coins();
    std::optional<Upgrade> pick;
    if (m_config.buyOrder.empty()) {
      int cheapest = 0;
      for (const Upgrade u : all) {
        const std::optional<int> price = Price(u);
        // Picks the cheapest upgrade the coins cover; at equal prices the earlier one in `all`
        // stays, because only a lower price replaces it.
        if (price && *price <= coins && (!pick || *price < cheapest)) {
          pick = u;
          cheapest = *price;
        }
      }
    } else {
      const Upgrade next =
          m_config.buyOrder[static_cast<std::size_t>(m_orderIndex) % m_config.buyOrder.size()];
      const std::optional<int> price = Price(next);
      if (price && *price <= coins) pick = next;
    }
    if (!pick) return;
    const int before = Level(*pick);
    // The level is the proof of purchase. If a click did not raise it by one, trying again would
    // repeat the same pick until the guard ran out.
    if (!Click(UpgradePath(*pick)) || Level(*pick) != before + 1) {
      Log::Warn("seed {}: buying the {} upgrade did not raise it; no more purchases now", m_seed,
                UpgradeName(*pick));
      return;
    }
    ++m_upgradesBought;
    ++m_orderIndex;
  }
}

std::vector<std::string> PlayerSimulation::Buttons(const std::string& windowClass) const {
  const nlohmann::json windows = UiAutomation::WindowsState(m_app->scene());
  std::vector<std::string> out;
  // A window missing from the state yields an empty list, which callers treat as a button not
  // offered.
  if (!windows.contains(windowClass)) return out;
  for (const nlohmann::json& b : windows[windowClass].value("buttons", nlohmann::json::array())) {
    if (b.is_string()) out.push_back(b.get<std::string>());
  }
  return out;
}

bool PlayerSimulation::Click(const std::string& path) {
  std::string error;
  const bool ok = m_app->Click(path, error);
  if (!ok) Log::Warn("seed {}: {}", m_seed, error);
  // The frame lets the game act on the click before the caller checks a window or a level. It runs
  // after a failed click as well.
  Frames(1);
  return ok;
}

bool PlayerSimulation::WindowVisible(const std::string& windowClass) const {
  const UIProc* ui = UIProc::Instance();
  const Window* window = ui ? ui->FindWindow(windowClass) : nullptr;
  return window && window->IsVisible();
}

void PlayerSimulation::PassTime(double seconds) {
  if (seconds <= 0.0) return;
  // Moves the game's clock without simulating frames. The seconds are summed separately because
  // Frames counts only what it ran.
  m_app->AdvanceClock(seconds);
  m_passedSeconds += seconds;
}

void PlayerSimulation::Frames(int n) {
  m_app->RunFrames(n);
  m_frameSeconds += n * Application::kHeadlessFrame;
}

void PlayerSimulation::Fill(RunRecord& record) {
  const Stats& s = Stats::Instance();
  record.balance = s.coins();
  // The growth of the running total since the last record: from 1000 to 1450 is 450. Gains at the
  // start of a session therefore count towards its first run.
  record.coinsEarned = s.TotalCoins() - m_coinsAtLastRecord;
  m_coinsAtLastRecord = s.TotalCoins();
  record.jump = s.firstJumpLevel();
  record.rocket = s.forwardLevel();
  record.offline = s.cashLevel();
  record.parachute = s.parachuteLevel();
  record.diamonds = s.Diamonds();
  record.achievements = s.AchivDistance() + s.AchivLevel() + s.AchivTramplin() + s.AchivJetpack() +
                        s.AchivOffline() + s.AchivTotalCoins() + s.AchivTotalDiamonds() +
                        s.AchivOpenHats() + s.AchivOpenJetpacks() + s.AchivOpenCharacters() +
                        s.AchivOpenBikes() + s.AchivRewardedVideo();
  record.level = s.level();
  record.best = s.MaxFlyDistance();
  // Played time only: frames plus skipped seconds. The absence between sessions enters neither
  // sum.
  record.minute = (m_frameSeconds + m_passedSeconds) / 60.0;
  // Counts purchases since the player's first run, not those of this run alone.
  record.upgradesBought = m_upgradesBought;
}

}  // namespace zv
