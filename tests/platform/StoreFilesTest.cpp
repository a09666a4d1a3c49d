// What is at the save's place when it is not a save: a FIFO, a socket, a directory, a FIFO
// beside it; the private copy of a damaged save; and a read-only folder named as the cause.
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "platform/store/SqlitePrefStore.h"
#include "platform/store/StoreFiles.h"

namespace zv {
namespace {

namespace fs = std::filesystem;

class StoreFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name go into the folder name, so tests run at the same time in
    // separate processes do not share files.
    m_dir = fs::temp_directory_path() /
            ("zorvane-storefiles-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier run that ended without TearDown may have left under the same name.
    fs::remove_all(m_dir);
    fs::create_directories(m_dir);
    m_path = m_dir / SqlitePrefStore::kFileName;
    // A store that opened a FIFO would wait for ever: the alarm ends the test instead.
    ::alarm(20);
  }
  void TearDown() override {
    ::alarm(0);
    // The overload with an error code reports a failed removal through ec instead of throwing out
    // of TearDown.
    std::error_code ec;
    fs::remove_all(m_dir, ec);
  }

  fs::path m_dir;
  fs::path m_path;
};

// Binding is what creates the socket's entry in the file system, and closing the descriptor leaves
// that entry behind. An ASSERT here returns from this helper alone, so the caller has to check
// HasFatalFailure before going on.
void MakeSocket(const fs::path& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // Strictly less, because strcpy also writes the closing zero byte. A very long temporary folder
  // path stops the test here instead of overrunning sun_path.
  ASSERT_LT(path.string().size(), sizeof address.sun_path);
  std::strcpy(address.sun_path, path.c_str());
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ::close(fd);
}

TEST_F(StoreFilesTest, AFifoOrASocketInTheSavesPlaceIsMovedAsideUnopenedAndSavingWorks) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
  } cases[] = {
      {"fifo", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
      {"socket", MakeSocket},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The case before leaves a fresh save and a kept-aside entry behind, so each case starts from
    // an empty folder.
    fs::remove_all(m_dir);
    fs::create_directories(m_dir);
    c.make(m_path);
    ASSERT_FALSE(HasFatalFailure());
    SqlitePrefStore store(m_path);
    ASSERT_FALSE(store.keptAsideAt().empty());
    // symlink_status looks at the entry itself without opening it, so the check cannot block on
    // the FIFO.
    EXPECT_TRUE(fs::exists(fs::symlink_status(store.keptAsideAt())));
    EXPECT_TRUE(fs::is_regular_file(m_path)) << "a fresh store in its place";
    store.SetInt("num_coins", 5);
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(store.saveProblem(), SaveProblem::kNone);
  }
}

TEST_F(StoreFilesTest, AFifoBesideTheSaveOrADirectoryInItsPlaceIsNeverOpenedAndNamedNotAFile) {
  {
    // A real save comes first, and the inner block closes its store before the FIFO is planted
    // beside it.
    SqlitePrefStore store(m_path);
    store.SetInt("num_coins", 1234);
    ASSERT_TRUE(store.Save());
  }
  // mkfifo fails if the name is taken, so a log left by the first store has to go; removing a
  // missing file is no error.
  fs::remove(m_path.string() + "-wal");
  ASSERT_EQ(::mkfifo((m_path.string() + "-wal").c_str(), 0600), 0);
  {
    SqlitePrefStore store(m_path);
    EXPECT_FALSE(store.IsOpen());
    store.SetInt("num_coins", 1300);
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(store.saveProblem(), SaveProblem::kNotAFile);
    EXPECT_EQ(store.GetInt("num_coins"), 1300) << "progress is kept in memory";
  }
  fs::remove_all(m_dir);
  // Creates the test folder again and, inside it, a directory under the save's own name.
  fs::create_directories(m_path);
  SqlitePrefStore store(m_path);
  EXPECT_FALSE(store.Save());
  EXPECT_EQ(store.saveProblem(), SaveProblem::kNotAFile);
  EXPECT_TRUE(store.keptAsideAt().empty()) << "a directory is left where it is";
}

TEST_F(StoreFilesTest, ADamagedSavesCopyIsPrivateWhateverTheUmask) {
  {
    // 4096 bytes of 'x' lack the header that opens an SQLite database. Each temporary stream
    // closes at the end of its statement, so both files are complete before their permissions
    // change.
    std::ofstream(m_path) << std::string(4096, 'x');
    std::ofstream(m_path.string() + "-wal") << "a stale log";
  }
  // Modes 0644 and 0604 are set outright, whatever the umask was. A copy that took over its
  // source's mode would therefore stay readable by others and fail below.
  fs::permissions(m_path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                              fs::perms::others_read);
  fs::permissions(fs::path(m_path.string() + "-wal"),
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
  SqlitePrefStore store(m_path);
  const std::string copy = store.keptAsideAt();
  ASSERT_FALSE(copy.empty());
  for (const std::string& file : {copy, copy + "-wal"}) {
    // Masking with perms::all leaves just the read, write and execute bits, which must be exactly
    // 0600.
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write)
        << file;
  }
}

TEST_F(StoreFilesTest, AReadOnlyFolderIsNamedAsSuch) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into a read-only folder";
  {
    SqlitePrefStore store(m_path);
    store.SetInt("num_coins", 77);
    ASSERT_TRUE(store.Save());
  }
  // With no side files left, whatever the next store needs beside the save must be created in a
  // folder that refuses it.
  fs::remove(m_path.string() + "-wal");
  fs::remove(m_path.string() + "-shm");
  // Mode 0500 lets the folder be listed and entered, but nothing in it created, renamed or
  // removed. The save's own mode is untouched, so the folder is the one obstacle.
  fs::permissions(m_dir, fs::perms::owner_read | fs::perms::owner_exec);
  {
    SqlitePrefStore store(m_path);
    store.SetInt("num_coins", 78);
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(store.saveProblem(), SaveProblem::kReadOnly);
  }
  // TearDown cannot empty the folder without write permission, and its error code would hide that.
  // The checks above are EXPECTs, so a failed one still reaches this line.
  fs::permissions(m_dir, fs::perms::owner_all);
}

}  // namespace
}  // namespace zv
