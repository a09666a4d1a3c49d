#include "ui/WndGameOver.h"

#include "offers/WndAdditionalItemOffer.h"

namespace zv {

void WndGameOver::Show(int scores, bool record) {
  m_scores = scores;
  m_record = record;
  Show(true);
}

void WndGameOver::Init(WndAdditionalItemOffer* offer) { m_offer = Ref<WndAdditionalItemOffer>(offer); }

}  // namespace zv
