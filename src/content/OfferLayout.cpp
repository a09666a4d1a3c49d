#include "content/OfferLayout.h"

#include <string>

#include "content/ShopLook.h"
#include "content/UiBuilder.h"
#include "fx/EffectProc.h"
#include "fx/FxScaleLoop.h"
#include "offers/WndAdditionalItemOffer.h"
#include "platform/core/Object.h"
#include "platform/render/MeshBuilders.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/ModelFit.h"
#include "ui/UIProc.h"

namespace zv {

namespace {

using glm::vec2;
using glm::vec4;
namespace colors = ui::colors;
using namespace ui::anchors;
using ui::Bold;
using ui::Decor;
// The shop's look.
using namespace shoplook;

constexpr vec4 kCloseGrey{0.32f, 0.36f, 0.5f, 1.0f};
constexpr vec4 kGlow{0.27f, 0.34f, 0.58f, 1.0f};
constexpr vec4 kStone{0.78f, 0.8f, 0.88f, 1.0f};
constexpr vec4 kStoneDark{0.45f, 0.48f, 0.6f, 1.0f};

constexpr vec2 kPanelSize{940.0f, 1300.0f};
/// The pedestal's scale over the canvas units of the item's pose: the item stands about twice the
/// size of a shop card's model.
constexpr float kPedestalScale = 2.2f;
/// Whatever its kind, the item is fitted to stand this tall on the disc, or to turn within this
/// radius of the axis, in the item root's units (times kPedestalScale on the canvas): it fills
/// the glow above the disc.
constexpr float kItemHeight = 205.0f;
constexpr float kItemRadius = 135.0f;

/// The pedestal: a tilting stand (the item root's parent) with a two-step stone disc, and the
/// item root that spins on it. The item stands at y = -100 of the root, on the disc's top, fitted
/// to the slot.
Object& Pedestal(Object& panel) {
  RectTransform& slot = ui::Element(panel, "ItemSlot", kCentre, {0.0f, 170.0f}, {700.0f, 700.0f});
  Decor(slot.object(), "Glow", kCentre, {0.0f, 0.0f}, {640.0f, 640.0f}, kGlow, 320.0f);
  Scene& scene = panel.scene();
  Object& stand = scene.CreateObject("Pedestal", &slot.object());
  stand.transform().SetLocalScale(glm::vec3(kPedestalScale));
  AddMesh(stand, "Top", MeshRenderer::Shape::Cylinder, {0.0f, -110.0f, 0.0f},
          {150.0f, 20.0f, 150.0f}, Paint(kStone));
  AddMesh(stand, "Base", MeshRenderer::Shape::Cylinder, {0.0f, -132.0f, 0.0f},
          {180.0f, 24.0f, 180.0f}, Paint(kStoneDark));
  Object& root = scene.CreateObject("ItemRoot", &stand);
  root.AddComponentWith<ModelFit>([](ModelFit& fit) {
    fit.m_height = kItemHeight;
    fit.m_radius = kItemRadius;
    fit.m_baseY = WndAdditionalItemOffer::kItemPosition.y;
  });
  return root;
}

/// The unlock-for-video button: a play mark and its caption, pulsing gently.
Button& UnlockButton(Object& panel, WndAdditionalItemOffer& offer) {
  Button& unlock = ui::MakeButton(panel, "BtnUnlock", kCentre, {0.0f, -460.0f}, {700.0f, 190.0f},
                                  "", kVideoGreen);
  Object& face = unlock.object();
  Image& play =
      Decor(face, "IconVideo", kCentre, {-230.0f, 0.0f}, {118.0f, 118.0f}, colors::kText, 59.0f);
  Text& mark = ui::Label(play.object(), "Mark", kCentre, {6.0f, 0.0f}, {110.0f, 110.0f}, "\u25B6",
                         62.0f, kVideoGreen);
  mark.bold = true;
  Bold(face, "TxtUnlock", kCentre, {70.0f, 0.0f}, {440.0f, 150.0f}, "UNLOCK", 88.0f);
  EffectProc& fx = face.AddComponent<EffectProc>();
  fx.Add<FxScaleLoop>(0.96f, 1.04f, 3.0f);
  ui::Bind(unlock, offer, &WndAdditionalItemOffer::UnlockSkin);
  return unlock;
}

}  // namespace

void BuildOffer(UIProc& proc, Object& root) {
  auto& offer = ui::MakeWindow<WndAdditionalItemOffer>(root, "WndAdditionalItemOffer", true);
  Object& o = offer.object();

  Image& panelImage = ui::Panel(o, "Panel", kCentre, {0.0f, 0.0f}, kPanelSize, kPanel, 60.0f);
  Object& panel = panelImage.object();
  Image& header =
      Decor(panel, "Header", kTop, {0.0f, -90.0f}, {kPanelSize.x - 40.0f, 160.0f}, kHeader, 50.0f);
  Bold(header.object(), "TxtTitle", kCentre, {0.0f, 0.0f}, {760.0f, 140.0f}, "FREE ITEM!", 96.0f,
       kFrameGold);

  offer.m_itemRoot = Ref<Object>(&Pedestal(panel));

  Image& info = Decor(panel, "InfoPill", kCentre, {0.0f, -300.0f}, {760.0f, 96.0f}, kPill, 48.0f);
  Bold(info.object(), "TxtInfo", kCentre, {0.0f, 0.0f}, {740.0f, 90.0f},
       "WATCH A VIDEO TO UNLOCK IT", 44.0f);

  offer.m_bntUnlock = Ref<Object>(&UnlockButton(panel, offer).object());

  Button& close = ui::MakeButton(panel, "BtnClose", kTopRight, {-30.0f, -30.0f}, {130.0f, 130.0f},
                                 "✕", kCloseGrey, 64.0f);
  close.object().GetComponent<Image>()->cornerRadius = 65.0f;
  ui::Bind(close, offer, &WndAdditionalItemOffer::OnClickClose);
  offer.m_btnBack = Ref<Button>(&close);

  o.SetActive(false);
  proc.m_wndAdditionalItemOffer = Ref<ItemOfferWindow>(&offer);
}

}  // namespace zv
