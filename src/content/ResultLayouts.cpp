/*
 * Builds the three windows that report earnings and results: the end of a run, a finished level,
 * and money earned while away. Each builder makes its window component under the given root, adds
 * a panel and ribbon, then texts, pictures and buttons. It keeps references in the window's fields
 * to parts that the window works with later, and finally hands the window itself to UIProc. Texts
 * created empty wait for the window to fill them. Positions are offsets from the parent's centre
 * with y upwards, and parts created later lie in front of earlier siblings, so the order of
 * creation matters.
 */
#include "content/ResultLayouts.h"

#include <string>

#include "content/UiBuilder.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/UIProc.h"
#include "ui/WndGameOver.h"
#include "ui/WndGameWin.h"
#include "ui/WndOfflineMoney.h"

namespace zv {

namespace {

using glm::vec2;
using glm::vec4;
namespace colors = ui::colors;
using namespace ui::anchors;

constexpr vec4 kGold{1.0f, 0.82f, 0.2f, 1.0f};
constexpr vec4 kCoinRim{0.93f, 0.62f, 0.08f, 1.0f};
constexpr vec4 kCoinFace{1.0f, 0.85f, 0.22f, 1.0f};
constexpr vec4 kCoinShine{1.0f, 0.95f, 0.62f, 1.0f};
// Used for the video buttons and for the mark on their white play badge, so the mark looks cut
// through to the button.
constexpr vec4 kVideoGreen{0.2f, 0.8f, 0.32f, 1.0f};
constexpr vec4 kPlainButton{0.33f, 0.41f, 0.6f, 1.0f};
constexpr vec4 kRibbon{0.98f, 0.46f, 0.2f, 1.0f};
constexpr vec4 kBadge{0.94f, 0.24f, 0.3f, 1.0f};
constexpr vec4 kSoftText{0.78f, 0.83f, 0.95f, 1.0f};
/// The palette's panel colour, fully opaque: nothing of the menu shows through a result.
constexpr vec4 kSolidPanel{colors::kPanel.x, colors::kPanel.y, colors::kPanel.z, 1.0f};

/// A decoration: drawn, never hit.
Image& Deco(Object& parent, const std::string& name, vec2 position, vec2 size, vec4 color,
            float cornerRadius) {
  return ui::Decor(parent, name, kCentre, position, size, color, cornerRadius);
}

/// A round gold coin with a rim and a shine.
Object& Coin(Object& parent, const std::string& name, vec2 position, float size) {
  // Every measure follows from the size, and a corner radius of half the side turns each square
  // into a disc. A coin of 96 gets a face of 76.8 and a shine of about 21, moved about 15 left and
  // up.
  Object& coin = Deco(parent, name, position, {size, size}, kCoinRim, size * 0.5f).object();
  const float face = size * 0.8f;
  Deco(coin, "Face", {0.0f, 0.0f}, {face, face}, kCoinFace, face * 0.5f);
  const float shine = size * 0.22f;
  Deco(coin, "Shine", {-size * 0.16f, size * 0.16f}, {shine, shine}, kCoinShine, shine * 0.5f);
  return coin;
}

Text& Bold(Object& parent, const std::string& name, vec2 position, vec2 size,
           const std::string& text, float fontSize, vec4 color = colors::kText) {
  return ui::Bold(parent, name, kCentre, position, size, text, fontSize, color);
}

/// The ribbon across the top edge of a window's panel.
void Ribbon(Object& parent, const std::string& text, float y) {
  // The height is measured from the window's centre, not the panel's, so the caller has to work
  // out the panel's top edge. For the run's result that edge is at 30 + 1400 / 2 = 730, and the
  // ribbon, centred at 720, straddles it.
  Image& ribbon = Deco(parent, "Ribbon", {0.0f, y}, {720.0f, 140.0f}, kRibbon, 44.0f);
  Bold(ribbon.object(), "Text", {0.0f, 0.0f}, {700.0f, 130.0f}, text, 72.0f);
}

/// A button whose face is built by the caller: its own label is left empty.
Button& BareButton(Object& parent, const std::string& name, vec2 position, vec2 size, vec4 color) {
  // The caller adds the face as children of the button's object, so their positions count from the
  // button's centre.
  return ui::MakeButton(parent, name, kCentre, position, size, "", color);
}

/// The white play mark of a video button.
void PlayMark(Object& button, vec2 position) {
  Image& badge = Deco(button, "Play", position, {118.0f, 118.0f}, colors::kText, 59.0f);
  // A triangle's bulk lies left of its middle, so the mark is moved 6 to the right to look centred
  // on the disc.
  Text& mark = ui::Label(badge.object(), "Mark", kCentre, {6.0f, 0.0f}, {110.0f, 110.0f}, "▶",
                         62.0f, kVideoGreen);
  mark.bold = true;
}

/// The tilted red badge at a video button's corner, holding the multiplier text.
Text& MultiplierBadge(Object& button, vec2 position) {
  Image& badge = Deco(button, "Badge", position, {160.0f, 92.0f}, kBadge, 46.0f);
  // The tilt is set on the badge, and the text is its child, so both lean together.
  badge.transform().SetLocalEulerAngles({0.0f, 0.0f, -10.0f});
  return Bold(badge.object(), "TxtMultiplier", {0.0f, 0.0f}, {150.0f, 86.0f}, "×2", 60.0f);
}

/// The snapshot of the flight: a framed picture of a rider high over the hills, until the run's
/// own photo takes its place (WndGameOver).
Object& Polaroid(Object& parent, vec2 position) {
  // The root draws nothing itself. It carries the canvas group and the tilt, so that the frame and
  // the photo fade and lean as one picture.
  RectTransform& rect = ui::Element(parent, "ImgPolaroid", kCentre, position, {360.0f, 400.0f});
  Object& polaroid = rect.object();
  polaroid.AddComponent<CanvasGroup>();
  polaroid.transform().SetLocalEulerAngles({0.0f, 0.0f, 5.0f});
  Deco(polaroid, "Frame", {0.0f, 0.0f}, {360.0f, 400.0f}, {0.98f, 0.97f, 0.93f, 1.0f}, 14.0f);
  // BuildGameOver finds this child by its name, \"Photo\"; renaming it here alone would leave the
  // window without its photo image.
  Object& photo =
      Deco(polaroid, "Photo", {0.0f, 30.0f}, {312.0f, 296.0f}, {0.42f, 0.72f, 0.98f, 1.0f}, 6.0f)
          .object();
  Deco(photo, "Sun", {96.0f, 92.0f}, {72.0f, 72.0f}, {1.0f, 0.9f, 0.4f, 1.0f}, 36.0f);
  // The hills are sized to end exactly at the photo's edges. This one reaches -56 - 100 = -156 on
  // the left and -98 - 50 = -148 at the bottom, half of the photo's 312 by 296. Resizing the photo
  // means refitting them.
  Deco(photo, "FarHill", {-56.0f, -98.0f}, {200.0f, 100.0f}, {0.36f, 0.7f, 0.42f, 1.0f}, 50.0f);
  Deco(photo, "Hill", {40.0f, -124.0f}, {232.0f, 48.0f}, {0.26f, 0.6f, 0.33f, 1.0f}, 24.0f);
  // Turned by 20 degrees, the trail climbs to the right and its upper end comes to about (-14,
  // 10), where the flame and then the rider carry the line on.
  Deco(photo, "Trail", {-70.0f, -10.0f}, {120.0f, 12.0f}, {1.0f, 1.0f, 1.0f, 0.8f}, 6.0f)
      .transform()
      .SetLocalEulerAngles({0.0f, 0.0f, 20.0f});
  Deco(photo, "Flame", {-12.0f, 8.0f}, {34.0f, 20.0f}, {1.0f, 0.55f, 0.12f, 1.0f}, 10.0f);
  Deco(photo, "Rider", {20.0f, 22.0f}, {44.0f, 44.0f}, {0.15f, 0.16f, 0.24f, 1.0f}, 22.0f);
  return polaroid;
}

/// The glow behind the snapshot: soft rays around a warm disc, faded as one.
Object& Sunburst(Object& parent, vec2 position) {
  RectTransform& rect = ui::Element(parent, "ImgPolaroidBack", kCentre, position, {620.0f, 620.0f});
  Object& back = rect.object();
  back.AddComponent<CanvasGroup>();
  // Each ray is a bar through the centre and shows at both ends, so six bars 30 degrees apart give
  // twelve rays. A seventh, at 180 degrees, would lie on the first.
  for (int i = 0; i < 6; ++i) {
    Deco(back, "Ray" + std::to_string(i + 1), {0.0f, 0.0f}, {620.0f, 70.0f},
         {1.0f, 0.78f, 0.25f, 0.3f}, 35.0f)
        .transform()
        .SetLocalEulerAngles({0.0f, 0.0f, 30.0f * static_cast<float>(i)});
  }
  // Laid over the rays' crossing; with 470 against their 620, each ray still shows 75 beyond the
  // disc.
  Deco(back, "Glow", {0.0f, 0.0f}, {470.0f, 470.0f}, {1.0f, 0.78f, 0.28f, 0.45f}, 235.0f);
  return back;
}

/// A golden cup: bowl, stem and foot.
Object& Cup(Object& parent, vec2 position) {
  Object& cup = ui::Element(parent, "ImgCup", kCentre, position, {180.0f, 200.0f}).object();
  // The handles come before the bowl, which covers their inner part: a handle spans 47 to 97 from
  // the middle and the bowl reaches 70, so 27 stick out as a loop.
  Deco(cup, "HandleLeft", {-72.0f, 40.0f}, {50.0f, 70.0f}, kCoinRim, 25.0f);
  Deco(cup, "HandleRight", {72.0f, 40.0f}, {50.0f, 70.0f}, kCoinRim, 25.0f);
  Deco(cup, "Bowl", {0.0f, 34.0f}, {140.0f, 120.0f}, kGold, 50.0f);
  Deco(cup, "Stem", {0.0f, -50.0f}, {34.0f, 56.0f}, kCoinRim, 8.0f);
  Deco(cup, "Foot", {0.0f, -84.0f}, {110.0f, 28.0f}, kGold, 12.0f);
  return cup;
}

void BuildGameOver(UIProc& proc, Object& root) {
  auto& w = ui::MakeWindow<WndGameOver>(root, "WndGameOver", true);
  Object& o = w.object();
  ui::Panel(o, "Panel", kCentre, {0.0f, 30.0f}, {940.0f, 1400.0f}, kSolidPanel, 60.0f);
  Ribbon(o, "RESULT", 720.0f);

  // The glow is created before the snapshot at the same centre, so it stays behind it.
  w.m_imgPolaroidBack = Ref<Object>(&Sunburst(o, {0.0f, 420.0f}));
  w.m_imgPolaroid = Ref<Object>(&Polaroid(o, {0.0f, 420.0f}));
  if (Object* photo = w.m_imgPolaroid->Find("Photo")) {
    w.m_imgPhoto = Ref<Image>(photo->GetComponent<Image>());
  }
  w.m_imgCup = Ref<Object>(&Cup(o, {-320.0f, 560.0f}));
  // A lost run tells why where the snapshot of a flight would be.
  Text& verdict =
      Bold(o, "TxtVerdict", {0.0f, 500.0f}, {860.0f, 170.0f}, "", 120.0f, colors::kWarn);
  verdict.outline = {0.0f, 0.0f, 0.0f, 0.35f};
  // The verdict and the hint start inactive because they lie over the snapshot, which fills y from
  // 220 to 620 before its tilt. The window has to show either the texts or the picture.
  verdict.object().SetActive(false);
  w.m_txtVerdict = Ref<Text>(&verdict);
  Text& hint =
      ui::Label(o, "TxtHint", kCentre, {0.0f, 330.0f}, {840.0f, 140.0f}, "", 58.0f, kSoftText);
  hint.object().SetActive(false);
  w.m_txtHint = Ref<Text>(&hint);

  w.m_txtLabel =
      Ref<Text>(&Bold(o, "TxtLabel", {0.0f, 130.0f}, {820.0f, 130.0f}, "", 100.0f, kGold));
  w.m_txtScore = Ref<Text>(&Bold(o, "TxtScore", {0.0f, -10.0f}, {900.0f, 200.0f}, "", 190.0f));
  Deco(o, "BestPill", {0.0f, -150.0f}, {480.0f, 92.0f}, {0.0f, 0.0f, 0.0f, 0.28f}, 46.0f);
  // The caption ends and the distance begins at the pill's middle, whatever their lengths.
  Text& caption = ui::Label(o, "TxtBestCaption", kCentre, {-120.0f, -150.0f}, {210.0f, 80.0f},
                            "BEST", 46.0f, kGold);
  caption.bold = true;
  // The caption's box ends at -120 + 105 = -15 and the distance's box starts at 135 - 120 = 15.
  // Aligned towards each other, they keep a gap of 30 and grow outwards.
  caption.alignment = Text::Alignment::MiddleRight;
  Text& best = ui::Label(o, "TxtBest", kCentre, {135.0f, -150.0f}, {240.0f, 80.0f}, "", 52.0f);
  best.bold = true;
  best.alignment = Text::Alignment::MiddleLeft;
  w.m_txtBest = Ref<Text>(&best);

  Button& x2 = BareButton(o, "BtnGetX2", {0.0f, -360.0f}, {760.0f, 200.0f}, kVideoGreen);
  Object& x2Face = x2.object();
  PlayMark(x2Face, {-270.0f, 0.0f});
  Coin(x2Face, "Coin", {-120.0f, 0.0f}, 96.0f);
  // Short of the multiplier badge on the corner.
  Text& coinsX2 = Bold(x2Face, "TxtCoinsX2", {95.0f, 0.0f}, {270.0f, 160.0f}, "", 104.0f);
  // The amount starts at 95 - 135 = -40, clear of the coin that ends at -72, and its box stops at
  // 230, before the badge.
  coinsX2.alignment = Text::Alignment::MiddleLeft;
  w.m_txtCoinsX2 = Ref<Text>(&coinsX2);
  w.m_txtMultiplier = Ref<Text>(&MultiplierBadge(x2Face, {330.0f, 92.0f}));
  ui::Bind(x2, w, &WndGameOver::onClickCoinsGetX2);
  w.m_btnGetX2 = Ref<Button>(&x2);

  Button& get = BareButton(o, "BtnGet", {0.0f, -580.0f}, {540.0f, 140.0f}, kPlainButton);
  Object& getFace = get.object();
  // The caption ends before the coin, however long the word.
  Bold(getFace, "Caption", {-145.0f, 0.0f}, {230.0f, 120.0f}, "GET", 64.0f).alignment =
      Text::Alignment::MiddleRight;
  // The coin spans -13 to 57, between the caption's end at -30 and the amount's start at 75.
  Coin(getFace, "Coin", {22.0f, 0.0f}, 70.0f);
  Text& coins = Bold(getFace, "TxtCoins", {170.0f, 0.0f}, {190.0f, 110.0f}, "", 64.0f);
  coins.alignment = Text::Alignment::MiddleLeft;
  w.m_txtCoins = Ref<Text>(&coins);
  ui::Bind(get, w, &WndGameOver::onClickCoinsGet);
  w.m_btnGet = Ref<Button>(&get);

  ui::Bind(ui::MakeButton(o, "BtnShare", kCentre, {350.0f, 600.0f}, {210.0f, 84.0f}, "SHARE",
                          colors::kButtonAlt, 36.0f),
           w, &WndGameOver::onClickShare);
  proc.m_wndGameOver = Ref<WndGameOver>(&w);
}

void BuildGameWin(UIProc& proc, Object& root) {
  auto& w = ui::MakeWindow<WndGameWin>(root, "WndGameWin", true);
  Object& o = w.object();
  ui::Panel(o, "Panel", kCentre, {0.0f, 0.0f}, {920.0f, 1040.0f}, kSolidPanel, 60.0f);
  Ribbon(o, "WELL DONE!", 520.0f);
  const vec2 stars[3] = {{-210.0f, 330.0f}, {0.0f, 370.0f}, {210.0f, 330.0f}};
  for (int i = 0; i < 3; ++i) {
    Image& star = Deco(o, "Star" + std::to_string(i + 1), stars[i], {170.0f, 170.0f}, kGold, 0.0f);
    // The shape comes from this named picture, so the corner radius is left at 0.
    star.picture = "star";
  }
  w.m_txtLevel = Ref<Text>(&Bold(o, "TxtLevel", {0.0f, 110.0f}, {860.0f, 280.0f}, "", 96.0f));

  Button& social =
      BareButton(o, "BtnInstagram", {0.0f, -150.0f}, {660.0f, 140.0f}, {0.83f, 0.28f, 0.62f, 1.0f});
  Object& socialFace = social.object();
  Image& camera = Deco(socialFace, "Camera", {-240.0f, 0.0f}, {84.0f, 84.0f}, colors::kText, 24.0f);
  // The lens repeats the button's own colour to look like a hole in the white body; change both
  // colours together.
  Deco(camera.object(), "Lens", {0.0f, 0.0f}, {46.0f, 46.0f}, {0.83f, 0.28f, 0.62f, 1.0f}, 23.0f);
  Bold(socialFace, "Caption", {50.0f, 0.0f}, {480.0f, 120.0f}, "FOLLOW US", 60.0f);
  ui::Bind(social, w, &WndGameWin::onClickInstagram);
  w.m_btnInstagram = Ref<Object>(&socialFace);

  // This click goes straight to UIProc, while the other buttons here call their own window.
  ui::Bind(ui::MakeButton(o, "BtnNext", kCentre, {0.0f, -360.0f}, {520.0f, 150.0f}, "NEXT",
                          colors::kGood, 68.0f),
           proc, &UIProc::onClickNext);
  proc.m_wndGameWin = Ref<WndGameWin>(&w);
}

void BuildOfflineMoney(UIProc& proc, Object& root) {
  auto& w = ui::MakeWindow<WndOfflineMoney>(root, "WndOfflineMoney", true);
  Object& o = w.object();
  ui::Panel(o, "Panel", kCentre, {0.0f, 0.0f}, {920.0f, 1200.0f}, kSolidPanel, 60.0f);
  Ribbon(o, "WELCOME BACK!", 620.0f);
  ui::Label(o, "TxtInfo", kCentre, {0.0f, 470.0f}, {820.0f, 90.0f},
            "While you were away you earned", 46.0f, kSoftText);
  Deco(o, "Glow", {0.0f, 270.0f}, {360.0f, 360.0f}, {1.0f, 0.84f, 0.35f, 0.22f}, 180.0f);
  // The smaller coin comes first so that the front one overlaps it, by 40 across.
  Coin(o, "CoinBack", {-70.0f, 250.0f}, 150.0f);
  Coin(o, "CoinFront", {60.0f, 280.0f}, 190.0f);
  w.m_txtMoney =
      Ref<Text>(&Bold(o, "TxtMoney", {0.0f, 60.0f}, {860.0f, 190.0f}, "", 170.0f, kGold));

  Button& x2 = BareButton(o, "BtnGetX2", {0.0f, -200.0f}, {760.0f, 200.0f}, kVideoGreen);
  Object& x2Face = x2.object();
  PlayMark(x2Face, {-270.0f, 0.0f});
  Coin(x2Face, "Coin", {-120.0f, 0.0f}, 96.0f);
  Text& moneyX2 = Bold(x2Face, "TxtMoneyX2", {95.0f, 0.0f}, {270.0f, 160.0f}, "", 104.0f);
  // The video button's face has the same measures as in BuildGameOver, so a change to one usually
  // belongs in both.
  moneyX2.alignment = Text::Alignment::MiddleLeft;
  w.m_txtMoneyX2 = Ref<Text>(&moneyX2);
  // Over the video button while no video is ready; the multiplier badge stays in front of it.
  Image& waiting = ui::Panel(x2Face, "ImgWaiting", kCentre, {0.0f, 0.0f}, {760.0f, 200.0f},
                             {0.17f, 0.2f, 0.3f, 1.0f}, 60.0f);
  ui::Label(waiting.object(), "Text", kCentre, {-40.0f, 0.0f}, {560.0f, 120.0f}, "Video loading...",
            56.0f, kSoftText);
  // The cover is as large as the button and is created after the play mark, coin and amount, so it
  // hides them all. It starts active, and the window needs this reference to take it away.
  w.m_imgWaiting = Ref<Object>(&waiting.object());
  w.m_txtMultiplier = Ref<Text>(&MultiplierBadge(x2Face, {330.0f, 92.0f}));
  ui::Bind(x2, w, &WndOfflineMoney::onClickGetMoneysX2);
  w.m_btnGetX2 = Ref<Button>(&x2);

  Button& get = ui::MakeButton(o, "BtnGet", kCentre, {0.0f, -430.0f}, {480.0f, 140.0f}, "GET",
                               kPlainButton, 64.0f);
  ui::Bind(get, w, &WndOfflineMoney::onClickGetMoneys);
  w.m_btnGet = Ref<Button>(&get);

  // The window is switched off here once it is complete; the other two builders make no such call.
  o.SetActive(false);
  proc.m_offlineMoney = Ref<WndOfflineMoney>(&w);
}

}  // namespace

// Each builder sets one of UIProc's window references, so this has to run before anything opens a
// window through them.
void BuildResultWindows(UIProc& proc, Object& root) {
  BuildGameOver(proc, root);
  BuildGameWin(proc, root);
  BuildOfflineMoney(proc, root);
}

}  // namespace zv
