/*
 * Turns the eased coefficient into a whole number between the two ends, puts it into the mask and
 * overwrites the text of the target's label. Without a target or a Text component the update does
 * nothing.
 */
#include "fx/FxScore.h"

#include <cmath>
#include <utility>

#include "platform/core/Object.h"
#include "platform/ui/Text.h"

namespace zv {

FxScore::FxScore(int from, int to, std::string mask, float time)
    : Effect(time, true), m_from(from), m_to(to), m_mask(std::move(mask)) {}

std::string FxScore::Format(const std::string& mask, long long value) {
  static const std::string kPlaceholder = "{0}";
  const std::string number = std::to_string(value);
  std::string out;
  out.reserve(mask.size() + number.size());
  std::size_t pos = 0;
  // Copies the mask piece by piece and resumes after each placeholder, so inserted digits are not
  // searched again; "{0}/{0}" with 5 gives "5/5".
  for (std::size_t hit; (hit = mask.find(kPlaceholder, pos)) != std::string::npos;
       pos = hit + kPlaceholder.size()) {
    out.append(mask, pos, hit - pos);
    out += number;
  }
  out.append(mask, pos, std::string::npos);
  return out;
}

void FxScore::Update() {
  Object* obj = GetTargetObj();
  if (!obj) return;
  auto* label = obj->GetComponent<Text>();
  if (!label) return;
  // In 64 bits: the span of two ints does not fit in one.
  const long long span = static_cast<long long>(m_to) - m_from;
  // Truncation drops the fraction towards zero whether counting up or down: from 10 to 0 at
  // coefficient 0.25 the step is -2.5, cut to -2, and the label shows 8.
  const auto step = static_cast<long long>(std::trunc(static_cast<double>(GetCoeff()) * span));
  label->text = Format(m_mask, m_from + step);
}

}  // namespace zv
