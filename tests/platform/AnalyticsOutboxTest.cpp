/*
 * Pushes more lines into a file-backed outbox than its bound allows, removes what is left, then
 * opens the file a second time to see what outlives the object.
 */
#include "platform/services/AnalyticsOutbox.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace zv {
namespace {

namespace fs = std::filesystem;

TEST(AnalyticsOutboxTest, KeepsOrderNumbersAndTheNewestWithinItsBound) {
  const fs::path dir = fs::temp_directory_path() / ("zorvane-outbox-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path file = dir / AnalyticsOutbox::kFileName;
  std::string device;
  {
    AnalyticsOutbox outbox(file, 3);
    ASSERT_TRUE(outbox.ok());
    device = outbox.device();
    EXPECT_EQ(device.size(), 32u);
    for (int i = 1; i <= 5; ++i) outbox.Push("{\"n\": " + std::to_string(i) + "}");
    EXPECT_EQ(outbox.size(), 3);
    EXPECT_EQ(outbox.droppedCount(), 2);
    const auto front = outbox.Front(2);
    ASSERT_EQ(front.size(), 2u);
    EXPECT_EQ(front[0].seq, 3);
    EXPECT_EQ(front[0].line, "{\"n\": 3}");
    EXPECT_EQ(front[1].seq, 4);
    outbox.Remove({3, 4, 5});
    EXPECT_EQ(outbox.size(), 0);
  }
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // Opened again (the next start): the same device, and a number once used is not used again.
  AnalyticsOutbox again(file, 3);
  EXPECT_EQ(again.device(), device);
  again.Push("{\"n\": 6}");
  ASSERT_EQ(again.Front(10).size(), 1u);
  // The outbox was emptied before it was reopened, so the next number, 6, cannot come from the
  // lines still held.
  EXPECT_EQ(again.Front(10)[0].seq, 6);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace zv
