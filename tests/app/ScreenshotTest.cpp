// Screenshots through the automation driver: pictures of the menu and of a flight from the real
// binary on the offscreen video driver, and the clear refusal of a headless run.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/ScriptDriver.h"
#include "platform/render/GameWindow.h"
#include "support/GameApp.h"

namespace zv {
namespace {

namespace fs = std::filesystem;

// Pixels are read four bytes at a time, and the fourth byte is never compared.
struct Picture {
  std::vector<std::uint8_t> rgba;
  glm::ivec2 size{0};
};

// A picture that cannot be loaded is recorded as a failure without stopping the test, so the
// caller still gets a Picture and relies on its own size checks to stop.
Picture Load(const fs::path& path) {
  Picture p;
  std::string error;
  EXPECT_TRUE(GameWindow::LoadPng(path.string(), p.rgba, p.size, error)) << error;
  return p;
}

// Packs red, green and blue into one 24-bit number, so 255, 128, 0 becomes 0xFF8000, and lets the
// set drop repeats. The bound `i + 3` keeps an empty or cut-off buffer from being read past its
// end.
std::size_t DistinctColors(const Picture& p) {
  std::set<std::uint32_t> colors;
  for (std::size_t i = 0; i + 3 < p.rgba.size(); i += 4) {
    colors.insert(static_cast<std::uint32_t>(p.rgba[i]) << 16 |
                  static_cast<std::uint32_t>(p.rgba[i + 1]) << 8 | p.rgba[i + 2]);
  }
  return colors.size();
}

TEST(ScreenshotGame, MenuAndFlightArePicturesThatDiffer) {
  const fs::path dir =
      fs::temp_directory_path() / ("zorvane-screenshot-" + std::to_string(::getpid()));
  // The process id keeps parallel runs apart; clearing first removes what an earlier process with
  // the same id may have left.
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path menu = dir / "menu.png";
  const fs::path flight = dir / "flight.png";
  // The temporary stream is closed at the end of this statement, so the script is complete on disk
  // before the binary starts.
  std::ofstream(dir / "script.txt") << "wait 1\nscreenshot " << menu.string()
                                    << "\ntap\nwait 4\nscreenshot " << flight.string() << "\n";
  const std::string cmd = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " +
                          std::string(ZORVANE_BINARY) +
                          " --size 270x480 --seed 7 --consent accept --autoplay --data-dir '" +
                          (dir / "data").string() + "' --script '" + (dir / "script.txt").string() +
                          "' >/dev/null 2>'" + (dir / "stderr.txt").string() + "'";
  const int status = std::system(cmd.c_str());
  std::stringstream err;
  err << std::ifstream(dir / "stderr.txt").rdbuf();
  // Only a failed run that names the missing game window is skipped; another non-zero status goes
  // on to the assertion below and fails with its stderr.
  if (status != 0 && err.str().find("needs the game window") != std::string::npos) {
    fs::remove_all(dir);
    GTEST_SKIP() << "the offscreen video driver gives no GL context here:\n" << err.str();
  }
  ASSERT_EQ(status, 0) << err.str();

  const Picture a = Load(menu);
  const Picture b = Load(flight);
  ASSERT_EQ(a.size, glm::ivec2(270, 480));
  // Equal sizes come first because the loop below uses the index of `a` to read `b`.
  ASSERT_EQ(b.size, a.size);
  EXPECT_GE(DistinctColors(a), 8u) << "the menu is blank";
  EXPECT_GE(DistinctColors(b), 8u) << "the flight is blank";
  std::size_t differing = 0;
  for (std::size_t i = 0; i + 3 < a.rgba.size(); i += 4) {
    if (a.rgba[i] != b.rgba[i] || a.rgba[i + 1] != b.rgba[i + 1] ||
        a.rgba[i + 2] != b.rgba[i + 2]) {
      ++differing;
    }
  }
  // At 270x480 there are 129600 pixels, so more than 12960 of them, a tenth, must differ.
  EXPECT_GT(differing, a.rgba.size() / 4 / 10) << "the flight looks like the menu";
  fs::remove_all(dir);
}

TEST(ScreenshotGame, HeadlessRunRefusesWithTheLineNumber) {
  test::GameApp game;
  Application& app = game.Launch();
  std::ostringstream out;
  ScriptDriver driver(app, out);
  const fs::path file = game.dir() / "shot.png";
  std::istringstream script("frames 1\nscreenshot " + file.string() + "\n");
  EXPECT_EQ(driver.Run(script), 2);
  EXPECT_NE(driver.error().find("script line 2"), std::string::npos) << driver.error();
  EXPECT_NE(driver.error().find("headless"), std::string::npos) << driver.error();
  EXPECT_FALSE(fs::exists(file));
  std::istringstream bare("screenshot\n");
  EXPECT_EQ(driver.Run(bare), 2);
  EXPECT_NE(driver.error().find("takes FILE"), std::string::npos) << driver.error();
}

}  // namespace
}  // namespace zv
