/*
 * Replays a recorded document on a new Application and reports the first difference. Play() reads
 * the file and provides a data directory; PlayDocument() fills it with the recorded store and
 * remote settings, boots the game with the recorded options, runs PlayFrames() and then compares
 * the final state. The directory must be filled before the game is constructed, since the game
 * starts from it. A Result begins as kCannotReplay, so the early returns that set only a message
 * report that code.
 */
#include "app/ReplayPlayer.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <thread>

#include "app/Application.h"
#include "app/ReplayFile.h"
#include "platform/store/SqlitePrefStore.h"

namespace zv {

namespace {

// Numbers the temporary directories, so that several replays in one process do not share one.
std::atomic<int> g_replayDirs{0};

/// Applies one recorded input. False with `error` set when the game refuses it now though it
/// took it while recording: the run has already gone another way.
bool Apply(Application& app, const nlohmann::json& e, double& delta, std::string& error) {
  // Read outside the try block: ReplayFile::Read has already made sure that "do" is a string.
  const std::string kind = e["do"].get<std::string>();
  try {
    if (kind == "pointer") {
      app.Pointer(e.at("down").get<bool>() ? PointerEvent::Type::Down : PointerEvent::Type::Up,
                  glm::vec2(e.at("x").get<float>(), e.at("y").get<float>()), e.value("id", 0));
    } else if (kind == "delta") {
      // Changes only the caller's step for the coming frame; the game itself is not called.
      delta = e.at("s").get<double>();
    } else if (kind == "key") {
      app.Key(e.at("name").get<std::string>(), e.at("down").get<bool>());
    } else if (kind == "resize") {
      app.Resize(e.at("w").get<int>(), e.at("h").get<int>());
    } else if (kind == "back") {
      app.Back();
    } else if (kind == "pause") {
      app.Pause();
    } else if (kind == "resume") {
      app.Resume();
    } else if (kind == "quit") {
      app.Quit();
    } else if (kind == "clock") {
      app.AdvanceClock(e.at("s").get<double>());
    } else if (kind == "remote") {
      app.SetRemote(e.at("key").get<std::string>(), e.at("value"));
    } else if (kind == "remote_all") {
      app.ReloadRemote(e.at("values"));
    } else if (kind == "set") {
      app.SetPreference(e.at("key").get<std::string>(), e.at("value"));
    } else if (kind == "click") {
      std::string why;
      if (!app.Click(e.at("path").get<std::string>(), why)) {
        error = "the recorded click failed: " + why;
        return false;
      }
    } else if (kind == "window") {
      std::string why;
      if (!app.SetWindowVisible(e.at("class").get<std::string>(), e.at("visible").get<bool>(),
                                why)) {
        error = why;
        return false;
      }
    } else if (kind == "ad") {
      if (!app.EndAd(e.at("finish").get<bool>())) {
        error = "the recorded end of a video found no video on screen";
        return false;
      }
    } else if (kind == "restart") {
      app.RestartRun();
    } else if (kind == "autoplay") {
      app.SetAutoPlay(e.at("on").get<bool>());
    } else {
      error = "an input of unknown kind '" + kind + "'";
      return false;
    }
  } catch (const nlohmann::json::exception&) {
    error = "a malformed '" + kind + "' input";
    return false;
  }
  return true;
}

/// The first store key whose value differs, as a message; empty when both are the same.
std::string StoreDifference(const nlohmann::json& recorded, const nlohmann::json& replayed) {
  // Two passes are needed: this one finds lost and changed keys, the second finds added ones. With
  // {a:1} recorded and {a:1, b:2} replayed, only the second pass notices b.
  for (const auto& [key, value] : recorded.items()) {
    if (!replayed.contains(key)) return "the store key '" + key + "' is missing";
    if (replayed[key] != value) {
      return "the store key '" + key + "' is " + replayed[key].dump() + ", recorded " +
             value.dump();
    }
  }
  for (const auto& [key, value] : replayed.items()) {
    if (!recorded.contains(key)) return "the store key '" + key + "' was not recorded";
  }
  return {};
}

/// Puts the replay's store and remote settings into `dir`; the reason when either is malformed.
std::string PrepareDataDir(const nlohmann::json& doc, const std::filesystem::path& dir,
                           std::filesystem::path& remote) {
  {
    // The inner block destroys this store before the function goes on, so it is gone by the time
    // the game is constructed on the same directory.
    SqlitePrefStore store(dir / SqlitePrefStore::kFileName);
    if (!store.Restore(doc["store"])) return "the replay's store is malformed";
  }
  remote = dir / "replay-remote-config.json";
  if (!doc["remote"].is_object()) return "the replay's remote settings are not an object";
  // The temporary stream is flushed and closed at the end of this statement, so the file is
  // complete before the game reads it.
  std::ofstream(remote, std::ios::trunc) << doc["remote"].dump() << '\n';
  return {};
}

/// The options the recording ran with; false when they are malformed.
bool ReadOptions(const nlohmann::json& doc, AppOptions& options) {
  // Read has checked that "options", "seed" and "startTicks" are there. A missing option takes its
  // default, while one of the wrong type throws and makes the function return false, as do options
  // that are not an object.
  const nlohmann::json& o = doc["options"];
  try {
    options.seed = doc["seed"].get<std::uint64_t>();
    options.startTicks = doc["startTicks"].get<std::int64_t>();
    options.dev = o.value("dev", false);
    options.clockOffset = o.value("clockOffset", 0.0);
    options.width = o.value("width", 540);
    options.height = o.value("height", 960);
    options.locale = o.value("locale", std::string{});
    options.consent = o.value("consent", std::string("ask"));
    options.ads = o.value("ads", std::string("normal"));
    options.autoplay = o.value("autoplay", false);
    options.mixerWhenHeadless = o.value("mixerWhenHeadless", false);
  } catch (const nlohmann::json::exception&) {
    return false;
  }
  // Set by the player and not taken from the recording, like the headless flag, data directory and
  // settings path that the caller filled in before.
  options.replaying = true;
  return true;
}

/// The recorded pelvis positions by the frame after which they were taken.
std::map<std::int64_t, nlohmann::json> CheckpointsOf(const nlohmann::json& doc) {
  std::map<std::int64_t, nlohmann::json> checkpoints;
  for (const nlohmann::json& c : doc["checkpoints"]) {
    // Entries without an integer frame are skipped. One without a "pelvis" is kept as null, which
    // matches a moment when the game has no pelvis position either.
    if (c.is_object() && c.contains("f") && c["f"].is_number_integer()) {
      checkpoints[c["f"].get<std::int64_t>()] = c.value("pelvis", nlohmann::json());
    }
  }
  return checkpoints;
}

/// Plays the recorded inputs frame by frame up to the recorded last frame, checking the pelvis
/// at every checkpoint. False (with `result` saying why) when the replay diverges or cannot go on.
bool PlayFrames(Application& app, const nlohmann::json& doc, bool headless,
                ReplayPlayer::Result& result) {
  const std::map<std::int64_t, nlohmann::json> checkpoints = CheckpointsOf(doc);
  // Without a recorded frame, -1 ends the loop before any frame is run.
  const std::int64_t lastFrame = doc["final"].value("frame", std::int64_t{-1});
  const nlohmann::json& events = doc["events"];
  std::size_t next = 0;
  auto paced = std::chrono::steady_clock::now();
  while (true) {
    // Counts the frames already run, which is also how inputs are tagged: one with "f" 120 is
    // applied after frame 120 and before frame 121.
    const std::int64_t frame = app.scene().time().frameCount;
    // Set anew on each pass, so a "delta" input holds for one frame only.
    double delta = Application::kHeadlessFrame;
    // Takes every input due now, in recorded order. With frames 0, 0 and 5, the first two are
    // applied before the first frame and the third waits until five have run.
    for (; next < events.size() && events[next]["f"].get<std::int64_t>() <= frame; ++next) {
      std::string error;
      // Inputs for earlier frames were used up on earlier passes, so a smaller number here means
      // the list is not sorted.
      if (events[next]["f"].get<std::int64_t>() < frame) {
        result.code = ReplayPlayer::kCannotReplay;
        result.message = "the replay's inputs are out of frame order";
        return false;
      }
      if (!Apply(app, events[next], delta, error)) {
        result.code = ReplayPlayer::kDiverged;
        result.message = "before frame " + std::to_string(frame + 1) + ": " + error;
        result.frames = frame;
        return false;
      }
    }
    // Tested after the inputs, so those tagged with the last frame are still applied, a recorded
    // "quit" among them.
    if (app.quitting() || frame >= lastFrame) break;
    app.RunFrame(delta);
    if (!headless) {
      // The deadline moves on by the recorded step, not from the time of waking, so late wake-ups
      // do not add up: a step of 0.02 s adds 20000 microseconds. After a slow frame the sleep
      // returns at once until the replay has caught up.
      paced += std::chrono::microseconds(static_cast<long long>(delta * 1e6));
      std::this_thread::sleep_until(paced);
    }
    const std::int64_t done = app.scene().time().frameCount;
    if (const auto it = checkpoints.find(done); it != checkpoints.end()) {
      const std::optional<glm::vec3> pelvis = app.PelvisPosition();
      // Null stands for no pelvis, so a rider missing on one side only counts as a difference.
      const nlohmann::json now = pelvis ? ReplayFile::PositionBits(*pelvis) : nlohmann::json();
      // Counted before the comparison, so the total includes the checkpoint that failed.
      ++result.checkpoints;
      if (now != it->second) {
        result.code = ReplayPlayer::kDiverged;
        result.frames = done;
        result.message = "the pelvis differs after frame " + std::to_string(done) + ": " +
                         now.dump() + ", recorded " + it->second.dump();
        return false;
      }
    }
  }
  result.frames = app.scene().time().frameCount;
  // Inputs left over mean that the game stopped sooner than the recording, even if every
  // checkpoint so far agreed.
  if (next < events.size()) {
    result.code = ReplayPlayer::kDiverged;
    result.message = "the game quit at frame " + std::to_string(result.frames) + " with " +
                     std::to_string(events.size() - next) + " recorded inputs still to come";
    return false;
  }
  return true;
}

/// How the game's end differs from the recorded one; empty when it does not.
std::string EndDifference(const nlohmann::json& end, const nlohmann::json& final) {
  // The checks run from the broadest to the most detailed, and only the first difference is
  // reported. A member the recording lacks reads as null.
  if (end["frame"] != final.value("frame", nlohmann::json())) {
    return "it ended at frame " + end["frame"].dump() + ", recorded " + final["frame"].dump();
  }
  if (end["scores"] != final.value("scores", nlohmann::json())) {
    return "the score is " + end["scores"].dump() + ", recorded " + final["scores"].dump();
  }
  if (end["coins"] != final.value("coins", nlohmann::json())) {
    return "the coins are " + end["coins"].dump() + ", recorded " + final["coins"].dump();
  }
  // The recorded store goes first, because StoreDifference words its messages by that order.
  return StoreDifference(final.value("store", nlohmann::json::object()), end["store"]);
}

ReplayPlayer::Result PlayDocument(const nlohmann::json& doc, bool headless,
                                  const std::filesystem::path& dir) {
  ReplayPlayer::Result result;
  std::filesystem::path remote;
  // An empty message means the directory is ready; otherwise the reason goes back with the default
  // code.
  if (result.message = PrepareDataDir(doc, dir, remote); !result.message.empty()) return result;
  AppOptions options;
  options.headless = headless;
  options.dataDir = dir.string();
  options.remoteConfig = remote.string();
  if (!ReadOptions(doc, options)) {
    result.message = "the replay's options are malformed";
    return result;
  }

  // Local to this function, so the game is destroyed before Play() removes the directory it used.
  Application app(options);
  if (!app.Boot()) {
    result.message = "the game did not start";
    return result;
  }
  // PlayFrames has already filled in the code and the reason.
  if (!PlayFrames(app, doc, headless, result)) return result;
  const nlohmann::json end = app.ReplayFinalState();
  if (const std::string difference = EndDifference(end, doc["final"]); !difference.empty()) {
    result.code = ReplayPlayer::kDiverged;
    result.message = "the replay did not end as recorded: " + difference;
    return result;
  }
  result.code = ReplayPlayer::kMatched;
  result.message = "the replay ended as recorded: " + std::to_string(result.frames) + " frames, " +
                   std::to_string(result.checkpoints) + " pelvis checkpoints, score " +
                   end["scores"].dump() + ", coins " + end["coins"].dump() + ", " +
                   std::to_string(end["store"].size()) + " store keys";
  return result;
}

}  // namespace

// Play() itself reports only an unusable file or directory; everything later comes from
// PlayDocument().
ReplayPlayer::Result ReplayPlayer::Play(const std::string& path, bool headless,
                                        const std::string& dataDir) {
  Result result;
  std::string error;
  const std::optional<nlohmann::json> doc = ReplayFile::Read(path, error);
  if (!doc) {
    result.message = error;
    return result;
  }
  const bool temporary = dataDir.empty();
  const std::filesystem::path dir = temporary
                                        ? std::filesystem::temp_directory_path() /
                                              ("zorvane-replay-" + std::to_string(::getpid()) +
                                               "-" + std::to_string(g_replayDirs++))
                                        : std::filesystem::path(dataDir);
  std::error_code ec;
  // Clears what an earlier process with the same id may have left. A directory named by the caller
  // is not emptied.
  if (temporary) std::filesystem::remove_all(dir, ec);
  // Sets `ec` afresh, so the test below sees only this call's result. A directory that already
  // exists is no error.
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    result.message =
        "cannot create the replay's data directory " + dir.string() + ": " + ec.message();
    return result;
  }
  result = PlayDocument(*doc, headless, dir);
  if (temporary) std::filesystem::remove_all(dir, ec);
  return result;
}

}  // namespace zv
