// The web build's stand-ins for floating-point text conversion must read and write numbers as
// the standard library does on the desktop: the save and the driver depend on it.
#include "platform/core/StdCompat.h"

#include <charconv>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

namespace zv {
namespace {

TEST(StdCompatTest, FromCharsReadsAsTheStandardDoes) {
  const char* texts[] = {"0",     "1",      "-2.5",   "1e3", "0.1",   "3.4028235e38",
                         "1e400", "-1e400", "1e-400", "inf", "-inf",  "nan",
                         "",      " 1",     "+1",     "abc", "12abc", "1.5.2",
                         "0x10",  ".5",     "5.",     "-",   "1e",    "2.2250738585072014e-308"};
  for (const char* text : texts) {
    const char* end = text + std::strlen(text);
    double expected = -7.0;
    double actual = -7.0;
    const auto want = std::from_chars(text, end, expected);
    const auto got = compat::portable::FromChars(text, end, actual);
    EXPECT_EQ(got.ec, want.ec) << "'" << text << "'";
    EXPECT_EQ(got.ptr - text, want.ptr - text) << "'" << text << "'";
    if (want.ec == std::errc{} && !std::isnan(expected)) {
      EXPECT_EQ(actual, expected) << "'" << text << "'";
    }
  }
}

TEST(StdCompatTest, ToCharsWritesTheShortestRoundTrip) {
  const float values[] = {0.0f,        1.0f,        -1.0f, 0.1f,          0.2f,
                          1.0f / 3.0f, 100.0f,      1e10f, 3.4028235e38f, 1.17549435e-38f,
                          123456.789f, 0.30000001f, 2.5f,  -0.0f};
  for (const float v : values) {
    char a[32];
    char b[32];
    const auto want = std::to_chars(a, a + sizeof a, v);
    const auto got = compat::portable::ToChars(b, b + sizeof b, v);
    ASSERT_EQ(got.ec, std::errc{}) << v;
    const std::string standard(a, want.ptr);
    const std::string portable(b, got.ptr);
    // It reads back as the same float, and as a double it is the same number as the standard's
    // shortest text, which is what the save's JSON numbers rely on.
    EXPECT_EQ(std::stof(portable), v) << portable;
    EXPECT_EQ(std::stod(portable), std::stod(standard)) << portable << " against " << standard;
  }
  char tiny[2];
  EXPECT_EQ(compat::portable::ToChars(tiny, tiny + sizeof tiny, 0.125f).ec,
            std::errc::value_too_large);
}

}  // namespace
}  // namespace zv
