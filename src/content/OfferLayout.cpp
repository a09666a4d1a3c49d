#include "content/OfferLayout.h"

#include "content/UiBuilder.h"
#include "offers/WndAdditionalItemOffer.h"
#include "ui/UIProc.h"

namespace zv {

void BuildOffer(UIProc& proc, Object& root) {
  auto& offer = ui::MakeWindow<WndAdditionalItemOffer>(root, "WndAdditionalItemOffer", true);
  offer.object().SetActive(false);
  proc.m_wndAdditionalItemOffer = Ref<WndAdditionalItemOffer>(&offer);
}

}  // namespace zv
