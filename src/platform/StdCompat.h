#pragma once

// The parts of C++20 that the web build's standard library (libc++ 13) lacks, under one name for
// both builds: coroutine types and floating-point text conversion. The desktop build uses the
// standard ones; the web build gets equivalents here.

#include <charconv>
#include <system_error>

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <experimental/coroutine>
#include <string>
#endif

namespace zv::compat {

#if __has_include(<coroutine>)
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;

/// std::from_chars for a double: the whole of [first, last) or a prefix, as the standard says.
inline std::from_chars_result FromChars(const char* first, const char* last, double& value) {
  return std::from_chars(first, last, value);
}
/// std::to_chars for a float: the shortest text that reads back as the same float.
inline std::to_chars_result ToChars(char* first, char* last, float value) {
  return std::to_chars(first, last, value);
}
#else
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;

inline std::from_chars_result FromChars(const char* first, const char* last, double& value) {
  // strtod accepts what from_chars does not: leading blanks, a plus sign, hex without "0x" rules.
  if (first == last || *first == ' ' || *first == '\t' || *first == '\n' || *first == '+') {
    return {first, std::errc::invalid_argument};
  }
  const std::string text(first, last);  // strtod needs a terminated string
  char* end = nullptr;
  const double parsed = std::strtod(text.c_str(), &end);
  if (end == text.c_str()) return {first, std::errc::invalid_argument};
  const char* stop = first + (end - text.c_str());
  if (parsed == HUGE_VAL || parsed == -HUGE_VAL) {
    if (text.find_first_of("iInN") == std::string::npos) return {stop, std::errc::result_out_of_range};
  }
  value = parsed;
  return {stop, std::errc{}};
}

inline std::to_chars_result ToChars(char* first, char* last, float value) {
  char text[32];
  int length = 0;
  // The fewest significant digits that read back as the same float (at most 9 are ever needed).
  for (int digits = 1; digits <= 9; ++digits) {
    length = std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
    if (std::strtof(text, nullptr) == value) break;
  }
  if (length < 0 || length > last - first) return {last, std::errc::value_too_large};
  for (int i = 0; i < length; ++i) first[i] = text[i];
  return {first + length, std::errc{}};
}
#endif

}  // namespace zv::compat
