#pragma once

#include <string>

#include "fx/Effect.h"

namespace zv {

/// Counts the target's text label from `from` to `to`, eased, writing each value into `mask`
/// at "{0}". Always runs beside the effect after it.
class FxScore : public Effect {
 public:
  FxScore(int from, int to, std::string mask, float time);
  void Update() override;

  /// `mask` with every "{0}" replaced by `value` in decimal; the rest of the mask stays.
  static std::string Format(const std::string& mask, long long value);

 private:
  int m_from;
  int m_to;
  std::string m_mask;
};

}  // namespace zv
