// The real binary killed at every disk write of a payout, a purchase, a prize and a record run
// through its payout and the quit: after each relaunch the change is wholly there, wholly absent
// or (a change of two commits) at its whole first step, never torn, and an unpaid result shows
// again. strace injects the kill at the Nth pwrite64 or fdatasync of the game's main thread.
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace zv {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

/// What a relaunch shows after a killed change: all of it, none of it, the whole of its first
/// commit (a record kept unpaid), or something torn.
enum class Outcome { kWhole, kAbsent, kFirstStep, kTorn };

struct KillScenario {
  const char* name;
  /// Run once, unkilled, to build the save the change starts from.
  const char* setup;
  /// The change, between two `state` lines that mark where its writes begin and end.
  const char* action;
  std::function<Outcome(const json& state)> judge;
  /// The kills run on past the second state, through the quit's writes to the process's end.
  bool throughQuit = false;
};

constexpr const char* kVerify = "wait 3\nstate\nquit\n";
constexpr const char* kSyscalls[] = {"pwrite64", "fdatasync"};

bool Visible(const json& state, const char* window) {
  return state["windows"][window]["visible"].get<bool>();
}

const KillScenario kScenarios[] = {
    {"ResultPayout",
     // A result left unpaid by the last session: 64 m pays 128 coins.
     "set num_coins 1000\nset total_coins 5000\nset pending_result_distance 64\n"
     "set pending_result_record 0\nquit\n",
     "wait 3\nstate\nclick UIProc/WndGameOver/BtnGet\nframes 1\nstate\nquit\n",
     [](const json& s) {
       const json& st = s["stats"];
       if (st["coins"] == 1128 && st["TotalCoins"] == 5128 && !Visible(s, "WndGameOver"))
         return Outcome::kWhole;
       if (st["coins"] == 1000 && st["TotalCoins"] == 5000 && Visible(s, "WndGameOver") &&
           s["windows"]["WndGameOver"]["texts"]["UIProc/WndGameOver/BtnGet/TxtCoins"] == "128")
         return Outcome::kAbsent;
       return Outcome::kTorn;
     }},
    {"ShopPurchase", "set diamonds 500\nset total_diamonds 500\nset curr_level 5\nquit\n",
     "wait 1\nshow WndShopMenu\nwait 1.5\nstate\n"
     "click UIProc/WndShopMenu/ItemPanel/PageJetpacks/Content/BtnItem1\nframes 1\nstate\nquit\n",
     [](const json& s) {
       const json& st = s["stats"];
       const std::string mask = st["JetpackShopMask"];
       const bool owned = mask.size() > 1 && mask[1] == '1';
       if (st["Diamonds"] == 350 && owned && st["JetpackSkin"] == 1 && st["TotalDiamonds"] == 500)
         return Outcome::kWhole;
       if (st["Diamonds"] == 500 && !owned && st["JetpackSkin"] == 0) return Outcome::kAbsent;
       return Outcome::kTorn;
     }},
    {"AchievementPrize",
     "set num_coins 1000\nset total_coins 5000\nset diamonds 40\nset total_diamonds 40\n"
     "set curr_level 5\nset achiv_enable 1\nset maxFly 600.0\nquit\n",
     "wait 1\nshow WndAchievements\nwait 1.5\nstate\n"
     "click UIProc/WndAchievements/Panel/List/Content/BtnDistance/BtnGet\nframes 1\nstate\nquit\n",
     [](const json& s) {
       const json& st = s["stats"];
       const int coins = st["coins"].get<int>() - 1000;
       const int diamonds = st["Diamonds"].get<int>() - 40;
       const int totals = st["TotalCoins"].get<int>() - 5000 + st["TotalDiamonds"].get<int>() - 40;
       if (st["AchivDistance"] == 1 && coins + diamonds == 100 && totals == 100)
         return Outcome::kWhole;
       if (st["AchivDistance"] == 0 && coins == 0 && diamonds == 0 && totals == 0)
         return Outcome::kAbsent;
       return Outcome::kTorn;
     }},
    {"RecordRunPayoutAndQuit",
     // Any distance is a record on this save; the record pays 10 diamonds through the chest.
     "set num_coins 1000\nset total_coins 5000\nset diamonds 40\nset total_diamonds 40\n"
     "set isTutorialPassed 2\nquit\n",
     "wait 1\nstate\nautoplay on\ntap\nuntil data.s_isGameOver true 120\nwait 6\nstate\nquit\n",
     [](const json& s) {
       const json& st = s["stats"];
       const double best = st["MaxFlyDistance"].get<double>();
       const int runCoins = 2 * std::max(5, static_cast<int>(best));
       const int coins = st["coins"].get<int>() - 1000;
       const bool counted =
           st["level"] == 2 && best > 0.0 && st["Diamonds"] == 50 && st["TotalDiamonds"] == 50;
       if (st["level"] == 1 && best == 0.0 && st["Diamonds"] == 40 && coins == 0 &&
           !Visible(s, "WndGameOver"))
         return Outcome::kAbsent;
       if (counted && coins == 0 && st["TotalCoins"] == 5000 && Visible(s, "WndGameOver") &&
           s["windows"]["WndGameOver"]["texts"]["UIProc/WndGameOver/BtnGet/TxtCoins"] ==
               std::to_string(runCoins))
         return Outcome::kFirstStep;
       if (counted && coins == runCoins && st["TotalCoins"] == 5000 + runCoins &&
           !Visible(s, "WndGameOver"))
         return Outcome::kWhole;
       return Outcome::kTorn;
     },
     true},
};

void PrintTo(const KillScenario& c, std::ostream* out) { *out << c.name; }

class KillAtEveryWrite : public ::testing::TestWithParam<KillScenario> {
 protected:
  void SetUp() override {
    if (std::system("command -v strace >/dev/null 2>&1") != 0) {
      GTEST_SKIP() << "strace is not installed (scripts/deps.sh installs it)";
    }
    m_root = fs::temp_directory_path() /
             ("zorvane-kill-" + std::to_string(::getpid()) + "-" + GetParam().name);
    fs::remove_all(m_root);
    fs::create_directories(m_root);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(m_root, ec);
  }

  /// Runs the game on `dir` with `script`, behind `prefix` (a tracer); returns the shell's
  /// status code and fills `states` with the printed states.
  int Run(const fs::path& dir, const std::string& script, const std::string& prefix,
          std::vector<json>* states = nullptr) {
    const fs::path scriptPath = m_root / "script.txt";
    const fs::path outPath = m_root / "out.txt";
    std::ofstream(scriptPath) << script;
    // A sanitizer build's leak check cannot run under a tracer: the child runs without it.
    const std::string cmd = "ASAN_OPTIONS=detect_leaks=0 " + prefix + " '" + ZORVANE_BINARY +
                            "' --headless --seed 7 --consent accept --data-dir '" + dir.string() +
                            "' --script '" + scriptPath.string() + "' >'" + outPath.string() +
                            "' 2>/dev/null";
    const int status = std::system(cmd.c_str());
    if (states) {
      std::ifstream in(outPath);
      for (std::string line; std::getline(in, line);) {
        states->push_back(json::parse(line, nullptr, false));
      }
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

  void Restore(const fs::path& from, const fs::path& to) {
    fs::remove_all(to);
    fs::copy(from, to, fs::copy_options::recursive);
  }

  fs::path m_root;
};

TEST_P(KillAtEveryWrite, LeavesTheChangeWholeOrAbsentAndAnUnpaidResultShowsAgain) {
  const KillScenario& scenario = GetParam();
  const fs::path start = m_root / "start";
  const fs::path dir = m_root / "data";
  ASSERT_EQ(Run(start, scenario.setup, ""), 0);

  // An untouched run: where the change's writes fall among the main thread's calls.
  Restore(start, dir);
  const fs::path trace = m_root / "trace.txt";
  ASSERT_EQ(Run(dir, scenario.action,
                "strace -o '" + trace.string() + "' -e trace=pwrite64,fdatasync,write"),
            0);
  {
    std::vector<json> states;
    ASSERT_EQ(Run(dir, kVerify, "", &states), 0);
    ASSERT_EQ(states.size(), 1u);
    ASSERT_EQ(scenario.judge(states[0]), Outcome::kWhole) << states[0]["stats"].dump();
  }
  struct Range {
    int first = 0;
    int last = 0;
  } ranges[2];
  {
    std::ifstream in(trace);
    int counts[2] = {0, 0};
    int markers = 0;
    for (std::string line; std::getline(in, line);) {
      for (int i = 0; i < 2; ++i) {
        if (line.starts_with(std::string(kSyscalls[i]) + "(")) ++counts[i];
      }
      // A state is written in pieces of the stream's buffer, any of which may begin with a
      // brace; only a state's first piece begins with its first key ("ads", keys are sorted).
      if (line.starts_with(R"(write(1, "{\"ads\")")) {
        ++markers;
        for (int i = 0; i < 2; ++i) {
          (markers == 1 ? ranges[i].first : ranges[i].last) = counts[i] + (markers == 1 ? 1 : 0);
        }
      }
    }
    ASSERT_EQ(markers, 2) << "the action prints two states";
    // Through the quit: every write to the end of the process.
    if (scenario.throughQuit) {
      for (int i = 0; i < 2; ++i) ranges[i].last = counts[i];
    }
  }

  int points = 0;
  int whole = 0;
  int absent = 0;
  int firstStep = 0;
  for (int i = 0; i < 2; ++i) {
    ASSERT_LE(ranges[i].first, ranges[i].last) << kSyscalls[i] << ": the change writes nothing";
    for (int n = ranges[i].first; n <= ranges[i].last; ++n) {
      SCOPED_TRACE(std::string(kSyscalls[i]) + " #" + std::to_string(n));
      Restore(start, dir);
      const int killed =
          Run(dir, scenario.action,
              "strace -o /dev/null -e trace=" + std::string(kSyscalls[i]) +
                  " -e inject=" + kSyscalls[i] + ":signal=KILL:when=" + std::to_string(n));
      ASSERT_EQ(killed, 128 + SIGKILL) << "the kill point was reached";
      std::vector<json> states;
      ASSERT_EQ(Run(dir, kVerify, "", &states), 0);
      ASSERT_EQ(states.size(), 1u);
      for (const auto& entry : fs::directory_iterator(dir)) {
        EXPECT_FALSE(entry.path().filename().string().starts_with("prefs.sqlite3.corrupt"))
            << "the save was damaged";
      }
      const Outcome outcome = scenario.judge(states[0]);
      EXPECT_NE(outcome, Outcome::kTorn) << states[0]["stats"].dump();
      ++points;
      whole += outcome == Outcome::kWhole ? 1 : 0;
      absent += outcome == Outcome::kAbsent ? 1 : 0;
      firstStep += outcome == Outcome::kFirstStep ? 1 : 0;
    }
  }
  RecordProperty("kill_points", points);
  std::printf("%s: %d kill points, %d whole, %d absent, %d at the first step\n", scenario.name,
              points, whole, absent, firstStep);
  EXPECT_GT(absent, 0) << "a kill before the commit leaves the change absent";
}

INSTANTIATE_TEST_SUITE_P(Changes, KillAtEveryWrite, ::testing::ValuesIn(kScenarios),
                         [](const ::testing::TestParamInfo<KillScenario>& c) {
                           return std::string(c.param.name);
                         });

}  // namespace
}  // namespace zv
