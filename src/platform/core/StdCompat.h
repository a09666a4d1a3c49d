#pragma once

// The parts of C++20 that the web build's standard library (libc++ 13) lacks, under one name for
// both builds: coroutine types, floating-point text conversion and bit casts. Where the standard
// library has them they are its own; the portable versions below stand in elsewhere.

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
#endif

namespace zv::compat {

/// The bits of a value as another type of the same size (std::bit_cast, which libc++ 13 lacks).
template <typename To, typename From>
To BitCast(const From& from) {
  static_assert(sizeof(To) == sizeof(From), "BitCast needs types of one size");
  To to;
  std::memcpy(&to, &from, sizeof(To));
  return to;
}

#if __has_include(<coroutine>)
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
#else
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
#endif

namespace portable {

/// from_chars for a double over the C library: the same accepted text (no blanks, no plus
/// sign), the same results and errors.
inline std::from_chars_result FromChars(const char* first, const char* last, double& value) {
  if (first == last || *first == ' ' || *first == '\t' || *first == '\n' || *first == '+') {
    return {first, std::errc::invalid_argument};
  }
  const std::string text(first, last);  // strtod needs a terminated string
  const std::size_t digitsAt = text[0] == '-' ? 1 : 0;
  if (text.size() > digitsAt + 1 && text[digitsAt] == '0' && (text[digitsAt + 1] | 0x20) == 'x') {
    value = text[0] == '-' ? -0.0 : 0.0;  // from_chars reads the "0" and stops at the x
    return {first + digitsAt + 1, std::errc{}};
  }
  char* end = nullptr;
  errno = 0;
  const double parsed = std::strtod(text.c_str(), &end);
  if (end == text.c_str()) return {first, std::errc::invalid_argument};
  const char* stop = first + (end - text.c_str());
  // Overflow to infinity and underflow to zero are out of range; a denormal result is not.
  if (errno == ERANGE && (std::isinf(parsed) || parsed == 0.0))
    return {stop, std::errc::result_out_of_range};
  value = parsed;
  return {stop, std::errc{}};
}

/// to_chars for a float: the fewest significant digits that read back as the same float (as
/// "%g" spells them: "1e+02" where the standard writes "100", the same number).
inline std::to_chars_result ToChars(char* first, char* last, float value) {
  char text[32];
  int length = 0;
  for (int digits = 1; digits <= 9; ++digits) {  // 9 digits always round-trip a float
    length = std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
    if (std::strtof(text, nullptr) == value || std::isnan(value)) break;
  }
  if (length < 0 || length > last - first) return {last, std::errc::value_too_large};
  for (int i = 0; i < length; ++i) first[i] = text[i];
  return {first + length, std::errc{}};
}

}  // namespace portable

#if defined(__cpp_lib_to_chars)
/// std::from_chars for a double.
inline std::from_chars_result FromChars(const char* first, const char* last, double& value) {
  return std::from_chars(first, last, value);
}
/// std::to_chars for a float: the shortest text that reads back as the same float.
inline std::to_chars_result ToChars(char* first, char* last, float value) {
  return std::to_chars(first, last, value);
}
#else
using portable::FromChars;
using portable::ToChars;
#endif

}  // namespace zv::compat
