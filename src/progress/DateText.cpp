/*
 * Parses date-time text strictly from left to right. TextCursor holds the position, and each of
 * its reads consumes what it matches; Parse chains them, gives up at the first mismatch and builds
 * the DateTime only when the whole text is used up and the date is real. Fields not present keep
 * CivilTime's defaults.
 */
#include "progress/DateText.h"

#include <string_view>

namespace zv {
namespace {

/// A small left-to-right reader for Parse.
class TextCursor {
 public:
  explicit TextCursor(std::string_view text) : m_text(text) {}

  // Stops at maxDigits even if more digits follow, so Parse checks AtDigit itself. Digits read
  // stay consumed on failure.
  bool Number(int minDigits, int maxDigits, int& out) {
    int count = 0;
    int value = 0;
    while (count < maxDigits && m_pos < m_text.size() && IsDigit(m_text[m_pos])) {
      value = value * 10 + (m_text[m_pos] - '0');
      ++m_pos;
      ++count;
    }
    out = value;
    return count >= minDigits;
  }
  bool Char(char ch) {
    if (m_pos < m_text.size() && m_text[m_pos] == ch) {
      ++m_pos;
      return true;
    }
    return false;
  }
  int Spaces() {
    int count = 0;
    while (m_pos < m_text.size() && (m_text[m_pos] == ' ' || m_text[m_pos] == '\t')) {
      ++m_pos;
      ++count;
    }
    return count;
  }
  /// Consumes "AM" or "PM" in any case; 0 when neither, 1 for AM, 2 for PM.
  int Meridiem() {
    if (m_pos + 2 > m_text.size()) return 0;
    const char first = Upper(m_text[m_pos]);
    if ((first != 'A' && first != 'P') || Upper(m_text[m_pos + 1]) != 'M') return 0;
    m_pos += 2;
    return first == 'A' ? 1 : 2;
  }
  bool AtEnd() const { return m_pos == m_text.size(); }
  bool AtDigit() const { return m_pos < m_text.size() && IsDigit(m_text[m_pos]); }

 private:
  static bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }
  static char Upper(char ch) { return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 32) : ch; }

  std::string_view m_text;
  std::size_t m_pos = 0;
};

}  // namespace

bool DateText::Parse(const std::string& text, DateTime& out) {
  TextCursor in(text);
  CivilTime c;
  in.Spaces();
  if (!in.Number(1, 2, c.month) || !in.Char('/') || !in.Number(1, 2, c.day) || !in.Char('/') ||
      !in.Number(4, 4, c.year) || in.AtDigit()) {
    return false;
  }
  const int gap = in.Spaces();
  if (!in.AtEnd()) {
    // Rejects text glued to the year; blanks alone after the date are accepted.
    if (gap == 0) return false;
    if (!in.Number(1, 2, c.hour) || !in.Char(':') || !in.Number(1, 2, c.minute)) return false;
    if (in.Char(':')) {
      if (!in.Number(1, 2, c.second)) return false;
      if (in.Char('.')) {
        int digits = 0;
        int fraction = 0;
        while (in.AtDigit()) {
          int digit = 0;
          in.Number(1, 1, digit);
          // Digits past the third are read but dropped, so ".1239" gives 123 ms.
          if (digits < 3) fraction = fraction * 10 + digit;
          ++digits;
        }
        if (digits == 0) return false;
        // Pads short fractions to milliseconds: ".5" becomes 500.
        for (int i = digits; i < 3; ++i) fraction *= 10;
        c.millisecond = fraction;
      }
    }
    if (in.AtDigit()) return false;
    in.Spaces();
    if (const int meridiem = in.Meridiem(); meridiem != 0) {
      if (c.hour < 1 || c.hour > 12) return false;
      // The remainder turns 12 into 0 first, so 12 AM is 0, 12 PM is 12 and 3 PM is 15.
      c.hour = c.hour % 12 + (meridiem == 2 ? 12 : 0);
      in.Spaces();
    }
  }
  if (!in.AtEnd() || !DateTime::IsValidCivil(c)) return false;
  out = DateTime::FromCivil(c);
  return true;
}

}  // namespace zv
