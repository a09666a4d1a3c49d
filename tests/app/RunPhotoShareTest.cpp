// A drawn run keeps its photo: SHARE on the result screen writes it, stamped, as a PNG under the
// pictures folder of the player's home (a temporary one here); a headless run has none to share.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/ScriptDriver.h"
#include "platform/render/GameWindow.h"
#include "run/RunPhoto.h"
#include "support/GameApp.h"

namespace zv {
namespace {

namespace fs = std::filesystem;

constexpr const char* kToShare =
    "set isTutorialPassed 2\nwait 1\ntap\nuntil data.s_isGameOver true 90\nautoplay off\n"
    "wait 5\nclick UIProc/WndGameOver/BtnShare\nframes 2\nquit\n";

// In the drawing tests' suite: the GL driver's own allocations are not this test's leaks.
TEST(ScreenshotGame, ADrawnRunsShareIsAPngInThePicturesFolder) {
  const fs::path dir = fs::temp_directory_path() / ("zorvane-share-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "home");
  std::ofstream(dir / "script.txt") << kToShare;
  const std::string cmd =
      "HOME='" + (dir / "home").string() +
      "' XDG_CONFIG_HOME= XDG_PICTURES_DIR= SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " +
      std::string(ZORVANE_BINARY) +
      " --size 270x480 --seed 7 --consent accept --autoplay --data-dir '" +
      (dir / "data").string() + "' --script '" + (dir / "script.txt").string() +
      "' >/dev/null 2>'" + (dir / "stderr.txt").string() + "'";
  const int status = std::system(cmd.c_str());
  std::stringstream err;
  err << std::ifstream(dir / "stderr.txt").rdbuf();
  if (err.str().find("no game window") != std::string::npos) {
    fs::remove_all(dir);
    GTEST_SKIP() << "the offscreen video driver gives no GL context here:\n" << err.str();
  }
  ASSERT_EQ(status, 0) << err.str();
  const fs::path folder = dir / "home" / "Pictures" / "Zorvane";
  std::vector<fs::path> photos;
  if (fs::is_directory(folder))
    for (const auto& e : fs::directory_iterator(folder)) photos.push_back(e.path());
  ASSERT_EQ(photos.size(), 1u) << err.str();
  EXPECT_EQ(photos[0].extension(), ".png");
  std::vector<std::uint8_t> rgba;
  glm::ivec2 size{0};
  std::string error;
  ASSERT_TRUE(GameWindow::LoadPng(photos[0].string(), rgba, size, error)) << error;
  EXPECT_EQ(size, RunPhoto::kSize);
  // The stamp's white letters are on it.
  std::size_t white = 0;
  for (std::size_t i = 0; i + 3 < rgba.size(); i += 4)
    white += rgba[i] == 255 && rgba[i + 1] == 255 && rgba[i + 2] == 255;
  EXPECT_GT(white, 500u);
  EXPECT_NE(err.str().find("SHARE: the photo is saved as"), std::string::npos) << err.str();
  fs::remove_all(dir);
}

TEST(RunPhotoShare, AHeadlessRunHasNoPhotoToShare) {
  test::GameApp game;
  game.options.autoplay = true;
  Application& app = game.Launch();
  std::ostringstream out;
  ScriptDriver driver(app, out);
  std::istringstream script(
      "set isTutorialPassed 2\nwait 1\ntap\nuntil data.s_isGameOver true 90\nautoplay off\n"
      "wait 5\nclick UIProc/WndGameOver/BtnShare\n");
  ASSERT_EQ(driver.Run(script), 0) << driver.error();
  EXPECT_FALSE(RunPhoto::Instance().ready());
}

}  // namespace
}  // namespace zv
