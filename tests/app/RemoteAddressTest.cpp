// The game's remote settings served from a web address on loopback: used at the start, kept for
// the next start without the server, and read again while the game runs.
#include <chrono>
#include <mutex>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "progress/Stats.h"
#include "support/GameApp.h"
#include "support/LogCapture.h"
#include "support/LoopbackServer.h"

namespace zv {
namespace {

class RemoteAddressTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_http.server.Get("/remote.json", [this](const httplib::Request&, httplib::Response& res) {
      std::lock_guard lock(m_mutex);
      ++m_requests;
      res.set_content(m_body, "application/json");
    });
    m_http.Start();
    m_game.options.remoteConfig = m_http.Url("/remote.json");
  }
  void Serve(std::string body) {
    std::lock_guard lock(m_mutex);
    m_body = std::move(body);
  }
  int requests() {
    std::lock_guard lock(m_mutex);
    return m_requests;
  }

  test::LoopbackServer m_http;
  test::GameApp m_game;
  std::mutex m_mutex;
  std::string m_body;
  int m_requests = 0;
};

TEST_F(RemoteAddressTest, TheServersSettingsAreUsedThenKeptForAStartWithoutIt) {
  Serve(R"({"jewels_per_day": 17, "shop_visible_level": 0})");
  m_game.Launch();
  EXPECT_EQ(Stats::Instance().GetRemoteInt("jewels_per_day", 10), 17);
  EXPECT_EQ(Stats::Instance().GetRemoteInt("shop_visible_level", 3), 0);

  m_http.Stop();
  test::LogCapture log;
  m_game.Launch();
  EXPECT_EQ(Stats::Instance().GetRemoteInt("jewels_per_day", 10), 17);
  EXPECT_EQ(Stats::Instance().GetRemoteInt("shop_visible_level", 3), 0);
  // Said as the cached settings, never as fetched ones.
  int cached = 0;
  for (const std::string& line : log.Lines()) {
    if (line.starts_with("Remote settings:")) {
      EXPECT_EQ(line.find("fetched"), std::string::npos) << line;
      if (line.find("cached") != std::string::npos) ++cached;
    }
  }
  EXPECT_GE(cached, 1);
}

TEST_F(RemoteAddressTest, WithNoServerEverTheDefaultsHold) {
  m_http.Stop();
  m_game.Launch();
  EXPECT_EQ(Stats::Instance().GetRemoteInt("jewels_per_day", 10), 10);
}

TEST_F(RemoteAddressTest, TheAddressIsAskedAgainAtTheIntervalItGives) {
  Serve(R"({"jewels_per_day": 17, "remote_config_interval": 5})");
  Application& app = m_game.Launch();
  ASSERT_EQ(requests(), 1);
  Serve(R"({"jewels_per_day": 21, "remote_config_interval": 5})");
  // Seven seconds of frames, waiting for the answer to land as a player's device would.
  for (int i = 0; i < 7 * 60 * 4 && Stats::Instance().GetRemoteInt("jewels_per_day", 10) != 21;
       ++i) {
    app.RunFrames(1);
    if (requests() > 1) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_EQ(Stats::Instance().GetRemoteInt("jewels_per_day", 10), 21);
  EXPECT_GE(requests(), 2);
}

}  // namespace
}  // namespace zv
