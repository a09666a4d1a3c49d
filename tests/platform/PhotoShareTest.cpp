// Where a shared photo goes on the desktop: the pictures folder as user-dirs.dirs, the
// environment or the fallback names it, a file name that never replaces another, and a clear
// error where the folder cannot be made.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/render/GameWindow.h"
#include "platform/services/PhotoShare.h"

namespace zv {
namespace {

namespace fs = std::filesystem;

// Gives each test a made-up home folder under the temporary directory, named by the process id so
// that test processes running side by side do not share one.
class PhotoShareFolders : public ::testing::Test {
 protected:
  void SetUp() override {
    m_home = fs::temp_directory_path() / ("zorvane-photos-" + std::to_string(::getpid()));
    // A run that was cut short may have left a folder under the same process id.
    fs::remove_all(m_home);
    fs::create_directories(m_home / ".config");
  }
  void TearDown() override { fs::remove_all(m_home); }
  void Dirs(const fs::path& configDir, const std::string& text) {
    fs::create_directories(configDir);
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the folder is looked up.
    std::ofstream(configDir / "user-dirs.dirs") << text;
  }
  fs::path m_home;
};

TEST_F(PhotoShareFolders, ThePicturesFolderIsReadAsTheDesktopNamesIt) {
  const std::string home = m_home.string();
  struct Case {
    const char* dirs;  // user-dirs.dirs under ~/.config; null: no file
    // Takes effect when the file names no usable folder, and must itself be absolute: "relative"
    // below plays no part.
    const char* environment;
    fs::path expected;
  };
  // The file comes before the environment, which comes before Pictures in the home folder. Where
  // the file names the folder twice the later line holds, so A then B gives B.
  const Case cases[] = {
      {nullptr, "", m_home / "Pictures"},
      {"# comment\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "", m_home / "Bilder"},
      {"XDG_PICTURES_DIR=\"/srv/photos\"\n", "/elsewhere", "/srv/photos"},
      {"XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n", "/from/env", "/from/env"},
      // Malformed lines are ignored: unquoted, relative, a variable other than $HOME.
      {"XDG_PICTURES_DIR=$HOME/Raw\nXDG_PICTURES_DIR=\"Pics\"\nXDG_PICTURES_DIR=\"$HOMEX\"\n", "",
       m_home / "Pictures"},
      {"XDG_PICTURES_DIR=\"$HOME/A\"\nXDG_PICTURES_DIR=\"$HOME/B\"\n", "relative", m_home / "B"},
  };
  for (const Case& c : cases) {
    // Clears what the case before wrote, so that a case without a file really has none.
    fs::remove(m_home / ".config" / "user-dirs.dirs");
    if (c.dirs) Dirs(m_home / ".config", c.dirs);
    EXPECT_EQ(PhotoShare::PicturesFolder(home, "", c.environment), c.expected)
        << (c.dirs ? c.dirs : "(no file)");
  }
  // XDG_CONFIG_HOME moves the file; a relative one is ignored.
  fs::remove(m_home / ".config" / "user-dirs.dirs");
  Dirs(m_home / "conf", "XDG_PICTURES_DIR=\"$HOME/Moved\"\n");
  EXPECT_EQ(PhotoShare::PicturesFolder(home, (m_home / "conf").string(), ""), m_home / "Moved");
  // The relative folder is passed over for ~/.config, whose file was removed above, so the
  // fallback answers.
  EXPECT_EQ(PhotoShare::PicturesFolder(home, "conf", ""), m_home / "Pictures");
  // Without a home folder the result is empty, even though the environment names an absolute path.
  EXPECT_TRUE(PhotoShare::PicturesFolder("", "", "/x").empty());
}

TEST_F(PhotoShareFolders, APhotoIsSavedAsANewPngAndNeverReplacesOne) {
  const glm::ivec2 size{4, 3};
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size.x * size.y) * 4, 200);
  // One fixed time for both saves. With the same distance too, both would get the same file name,
  // which forces the second save to find another.
  const std::time_t now = 1'799'000'000;
  const fs::path pictures = m_home / "Pictures";
  const PhotoShare::Result first = PhotoShare::SaveTo(pictures, rgba, size, 812, now);
  ASSERT_TRUE(first.ok) << first.error;
  EXPECT_EQ(first.path.parent_path(), pictures / "Zorvane");
  // Marks the second picture by its first byte, so that reading both back tells which file holds
  // which.
  rgba[0] = 10;
  const PhotoShare::Result second = PhotoShare::SaveTo(pictures, rgba, size, 812, now);
  ASSERT_TRUE(second.ok) << second.error;
  EXPECT_NE(second.path, first.path);
  std::vector<std::uint8_t> read;
  glm::ivec2 readSize{0};
  std::string error;
  // The first file is read after the second save, so an overwritten picture would show 10 here
  // instead of 200.
  ASSERT_TRUE(GameWindow::LoadPng(first.path.string(), read, readSize, error)) << error;
  EXPECT_EQ(readSize, size);
  EXPECT_EQ(read[0], 200);
  ASSERT_TRUE(GameWindow::LoadPng(second.path.string(), read, readSize, error)) << error;
  EXPECT_EQ(read[0], 10);
  // Nothing half-written is left beside them.
  std::size_t files = 0;
  for (const auto& entry : fs::directory_iterator(pictures / "Zorvane")) {
    ++files;
    EXPECT_EQ(entry.path().extension(), ".png");
  }
  EXPECT_EQ(files, 2u);
}

TEST_F(PhotoShareFolders, AFolderThatCannotBeMadeIsAClearError) {
  // A plain file occupies the folder's path, so creating the folder fails whatever rights the user
  // running the test has. Taking away permissions would not stop a superuser.
  std::ofstream(m_home / "Pictures") << "a file where the folder should be";
  const PhotoShare::Result result =
      PhotoShare::SaveTo(m_home / "Pictures", std::vector<std::uint8_t>(4, 0), {1, 1}, 3, 0);
  EXPECT_FALSE(result.ok);
  EXPECT_TRUE(result.path.empty());
  // The message has to name the folder concerned.
  EXPECT_NE(result.error.find("Pictures"), std::string::npos) << result.error;
}

// The time is written in UTC, so the names do not depend on the machine's time zone. A negative
// distance is written as 0.
TEST(PhotoShareNames, FileNamesAreDatedAndSafe) {
  // 2027-01-03 19:16:36 UTC.
  EXPECT_EQ(PhotoShare::FileName(812, 1'799'003'796), "zorvane-812m-20270103-191636.png");
  EXPECT_EQ(PhotoShare::FileName(-5, 0), "zorvane-0m-19700101-000000.png");
}

}  // namespace
}  // namespace zv
