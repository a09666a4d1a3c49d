#pragma once

#include "platform/Ref.h"
#include "ui/Window.h"

namespace zv {

class WndAdditionalItemOffer;

/// The result screen of a finished run.
class WndGameOver : public Window {
 public:
  using Window::Show;
  /// Shows the result of a run of `scores` metres, a new record or not.
  void Show(int scores, bool record);
  /// Takes the offer window that may follow the payout.
  void Init(WndAdditionalItemOffer* offer);

  int scores() const { return m_scores; }
  bool record() const { return m_record; }

 private:
  Ref<WndAdditionalItemOffer> m_offer;
  int m_scores = 0;
  bool m_record = false;
};

}  // namespace zv
