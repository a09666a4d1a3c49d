/*
 * Builds the achievements window: a panel with a ribbon title, a close button, two balance pills
 * and a scrolling list with one row for each entry of a constant ladder table. The window
 * component comes first, because the helpers hang objects under it and its references are filled
 * in as those objects appear. Each row gets its own component, which receives the row's steps,
 * colours and references to the labels, icons and bar it works on. Goal, prize and progress labels
 * therefore start empty here. Templates for the flying coin and diamond are stored in the window,
 * and the finished window is handed to the interface last.
 */
#include "content/AchievementsLayout.h"

#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "content/UiBuilder.h"
#include "fx/EffectProc.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "ui/BtnAchievements.h"
#include "ui/UIProc.h"
#include "ui/WndAchievements.h"

namespace zv {

namespace {

using glm::vec2;
using glm::vec4;
namespace colors = ui::colors;
using namespace ui::anchors;

// Takes the shared panel colour but forces its alpha to 1, so nothing behind the window shows
// through whatever alpha the shared colour has.
constexpr vec4 kSolidPanel{colors::kPanel.x, colors::kPanel.y, colors::kPanel.z, 1.0f};
constexpr vec4 kCard{0.2f, 0.24f, 0.38f, 1.0f};
constexpr vec4 kCardEdge{0.28f, 0.33f, 0.5f, 1.0f};
constexpr vec4 kRibbon{0.98f, 0.46f, 0.2f, 1.0f};
constexpr vec4 kPill{0.0f, 0.0f, 0.0f, 0.35f};
constexpr vec4 kBarBack{0.08f, 0.1f, 0.17f, 1.0f};
constexpr vec4 kGold{1.0f, 0.82f, 0.2f, 1.0f};
constexpr vec4 kCoinRim{0.93f, 0.62f, 0.08f, 1.0f};
constexpr vec4 kCoinFace{1.0f, 0.85f, 0.22f, 1.0f};
constexpr vec4 kDiamondBlue{0.4f, 0.85f, 1.0f, 1.0f};
constexpr vec4 kCollectGreen{0.2f, 0.78f, 0.32f, 1.0f};
constexpr vec4 kCloseRed{0.92f, 0.27f, 0.3f, 1.0f};
constexpr vec4 kFillAmber{0.98f, 0.72f, 0.12f, 1.0f};
constexpr vec4 kFillGreen{0.35f, 0.88f, 0.4f, 1.0f};

/// The list's geometry, in reference pixels.
constexpr vec2 kView{920.0f, 1390.0f};
// Distance from the panel's top edge to the view's top edge. The view then ends at 245 + 1390 =
// 1635 of the panel's 1720 units, so a change here or to the view's height eats into the 85 left
// below it.
constexpr float kViewTop = -245.0f;
constexpr vec2 kRow{890.0f, 228.0f};
// Step from one row to the next. Rows are 228 tall, which leaves a gap of 22; a step below the row
// height would make them overlap.
constexpr float kRowDist = 250.0f;
constexpr float kContentBottom = 24.0f;
constexpr float kFlyPieceSize = 84.0f;

/// The steps of the ladders, as goal and prize. The three upgrade ladders climb alike, and so do
/// the jetpack, character and bike collections.
constexpr AchievmentData kDistanceSteps[] = {{250, 100},   {500, 200},   {1000, 400}, {2000, 800},
                                             {3500, 1500}, {5000, 2500}, {8000, 4000}};
constexpr AchievmentData kJumpSteps[] = {{10, 100},   {25, 250},   {50, 500},
                                         {100, 1000}, {200, 2000}, {500, 5000}};
constexpr AchievmentData kUpgradeSteps[] = {
    {5, 150}, {10, 400}, {20, 1000}, {30, 2000}, {50, 4000}};
// The second number is paid in the ladder's own prize currency. This ladder pays diamonds, so
// {1000, 10} means 10 diamonds at a goal of 1000, while the diamond ladder below pays coins.
constexpr AchievmentData kCoinSteps[] = {{1000, 10},  {5000, 20},    {20000, 40},
                                         {50000, 80}, {100000, 150}, {500000, 300}};
constexpr AchievmentData kDiamondSteps[] = {
    {100, 300}, {300, 800}, {1000, 2000}, {3000, 5000}, {10000, 12000}};
constexpr AchievmentData kHatSteps[] = {{2, 10}, {3, 20}, {4, 40}};
constexpr AchievmentData kCollectionSteps[] = {{2, 15}, {3, 30}};
constexpr AchievmentData kVideoSteps[] = {{1, 5},   {5, 10},  {10, 20},
                                          {25, 40}, {50, 80}, {100, 150}};

/// One ladder's content: what it counts, what it pays, its steps and its look.
struct Ladder {
  const char* name;
  Achievement kind;
  const char* title;
  AchievementPrize prize;
  // Only a view of one of the constant arrays above, so several ladders can share the same steps;
  // the row copies them into its component.
  std::span<const AchievmentData> steps;
  vec4 color;
  /// A glyph drawn on the icon; empty when the icon has a picture.
  const char* glyph;
  // Name of a picture laid over the icon, or empty when a glyph is used. Neither this nor the
  // glyph may be null, because the row reads the first character of both to decide what to draw.
  const char* picture;
};

using A = Achievement;
using P = AchievementPrize;

/// The ladders in the order of the list.
// clang-format off
constexpr Ladder kLadders[] = {
    {"BtnDistance", A::distance, "FLIGHT", P::coin, kDistanceSteps,
     {0.25f, 0.62f, 0.95f, 1.0f}, "↗", ""},
    {"BtnLevel", A::level, "JUMPS", P::coin, kJumpSteps,
     {0.3f, 0.75f, 0.4f, 1.0f}, "▲", ""},
    {"BtnTramplin", A::upgradeTramplin, "SPRINGBOARD", P::coin, kUpgradeSteps,
     {1.0f, 0.56f, 0.14f, 1.0f}, "⇧", ""},
    {"BtnJetpack", A::upgradeJetpack, "ROCKET", P::coin, kUpgradeSteps,
     {0.93f, 0.28f, 0.36f, 1.0f}, "⇑", ""},
    {"BtnOffline", A::upgradeOffline, "OFFLINE EARNINGS", P::coin, kUpgradeSteps,
     {0.55f, 0.4f, 0.9f, 1.0f}, "◑", ""},
    {"BtnTotalCoins", A::totalCoins, "COIN COLLECTOR", P::diamond, kCoinSteps,
     kCoinRim, "$", ""},
    {"BtnTotalDiamonds", A::totalDiamonds, "GEM COLLECTOR", P::coin, kDiamondSteps,
     {0.1f, 0.65f, 0.8f, 1.0f}, "", "diamond"},
    {"BtnOpenHats", A::openHats, "HATS", P::diamond, kHatSteps,
     {0.9f, 0.35f, 0.6f, 1.0f}, "♛", ""},
    {"BtnOpenJetpacks", A::openJetpacks, "JETPACKS", P::diamond, kCollectionSteps,
     {0.95f, 0.45f, 0.25f, 1.0f}, "⇈", ""},
    {"BtnOpenCharacters", A::openCharacters, "CHARACTERS", P::diamond, kCollectionSteps,
     {0.38f, 0.45f, 0.95f, 1.0f}, "♟", ""},
    {"BtnOpenBikes", A::openBikes, "BIKES", P::diamond, kCollectionSteps,
     {0.2f, 0.7f, 0.62f, 1.0f}, "∞", ""},
    {"BtnRewardedVideo", A::rewardedVideo, "VIDEOS", P::diamond, kVideoSteps,
     {0.9f, 0.22f, 0.72f, 1.0f}, "▶", ""},
};
// clang-format on

/// A decoration: drawn, never hit.
Image& Deco(Object& parent, const std::string& name, vec2 anchor, vec2 position, vec2 size,
            vec4 color, float cornerRadius) {
  return ui::Decor(parent, name, anchor, position, size, color, cornerRadius);
}

Text& Bold(Object& parent, const std::string& name, vec2 position, vec2 size,
           const std::string& text, float fontSize, vec4 color = colors::kText) {
  return ui::Bold(parent, name, kCentre, position, size, text, fontSize, color);
}

/// A round gold coin with a rim.
Object& Coin(Object& parent, const std::string& name, vec2 position, float size) {
  // A corner radius of half the side turns the square into a circle. The face is a child at 78% of
  // the size: a coin of 56 gets a face of 43.68 and so a rim of about 6.
  Object& coin =
      Deco(parent, name, kCentre, position, {size, size}, kCoinRim, size * 0.5f).object();
  const float face = size * 0.78f;
  Deco(coin, "Face", kCentre, {0.0f, 0.0f}, {face, face}, kCoinFace, face * 0.5f);
  return coin;
}

Object& Diamond(Object& parent, const std::string& name, vec2 position, float size) {
  Image& gem = Deco(parent, name, kCentre, position, {size, size}, kDiamondBlue, 0.0f);
  gem.picture = "diamond";
  return gem.object();
}

/// A flying piece: its root is placed by the window, so the recipe leaves the position alone.
Template FlyPiece(const std::string& name, bool diamond) {
  // The recipe captures just the flag, by value, because the window keeps the template and may run
  // it long after this function has returned.
  return Template{
      name, [diamond](Object& root) {
        auto& rect = root.AddComponent<RectTransform>();
        rect.anchorMin = rect.anchorMax = rect.pivot = {0.5f, 0.5f};
        rect.sizeDelta = {kFlyPieceSize, kFlyPieceSize};
        auto& image = root.AddComponent<Image>();
        // Pieces fly over the window's buttons, so they must not catch touches meant for those.
        image.raycastTarget = false;
        if (diamond) {
          image.picture = "diamond";
          image.color = kDiamondBlue;
        } else {
          image.color = kCoinRim;
          image.cornerRadius = kFlyPieceSize * 0.5f;
          // Same proportions as the standing coin, built by hand because here the root itself has
          // to be the rim.
          const float face = kFlyPieceSize * 0.78f;
          Deco(root, "Face", kCentre, {0.0f, 0.0f}, {face, face}, kCoinFace, face * 0.5f);
        }
      }};
}

/// A balance pill with its icon; its group bounces when a piece arrives.
Text& Balance(WndAchievements& w, Object& parent, const std::string& name,
              const std::string& textName, float x, bool diamond) {
  // The corner radius is half the height, which rounds the ends fully. Scaled to 0.9, each pill is
  // 342 wide; with the two set 430 apart, a gap of 88 remains between them.
  Image& pill = Deco(parent, name, kTop, {x, -160.0f}, {380.0f, 104.0f}, kPill, 52.0f);
  pill.transform().SetLocalScale(glm::vec3(0.9f));
  if (diamond) {
    Diamond(pill.object(), "IconDiamond", {-135.0f, 0.0f}, 80.0f);
    w.m_diamondRoot = Ref<Object>(&pill.object());
  } else {
    Coin(pill.object(), "IconCoin", {-135.0f, 0.0f}, 80.0f);
    w.m_coinRoot = Ref<Object>(&pill.object());
  }
  Text& amount = Bold(pill.object(), textName, {45.0f, 0.0f}, {250.0f, 96.0f}, "0", 58.0f);
  amount.alignment = Text::Alignment::MiddleLeft;
  return amount;
}

/// One row: the kind's icon, title, goal and progress bar, and the collect button with the prize.
BtnAchievements& Row(Object& content, const Ladder& l, int index) {
  // Half a step down for the first row, then a full step for each further one: -125, -375, and
  // -2875 for index 11.
  const float y = -kRowDist * 0.5f - kRowDist * static_cast<float>(index);
  Image& card = ui::Panel(content, l.name, kTop, {0.0f, y}, kRow, kCardEdge, 40.0f);
  card.raycastTarget = false;
  Object& o = card.object();
  // The face is 8 narrower and 10 lower than the card and shifted up by 3, so the edge colour
  // shows 4 at the sides, 2 at the top and 8 at the bottom, like a raised tile.
  Deco(o, "Face", kCentre, {0.0f, 3.0f}, {kRow.x - 8.0f, kRow.y - 10.0f}, kCard, 36.0f);

  Image& icon = Deco(o, "ImgIcon", kCentre, {-345.0f, 0.0f}, {150.0f, 150.0f}, l.color, 75.0f);
  if (*l.glyph) Bold(icon.object(), "TxtGlyph", {0.0f, 2.0f}, {150.0f, 150.0f}, l.glyph, 84.0f);
  if (*l.picture) {
    Deco(icon.object(), "Picture", kCentre, {0.0f, 0.0f}, {92.0f, 92.0f}, colors::kText, 0.0f)
        .picture = l.picture;
  }

  Text& title = Bold(o, "TxtTitle", {-20.0f, 66.0f}, {480.0f, 60.0f}, l.title, 40.0f, kGold);
  title.alignment = Text::Alignment::MiddleLeft;
  Text& goal = ui::Label(o, "TxtGoal", kCentre, {-20.0f, 10.0f}, {480.0f, 56.0f}, "", 38.0f);
  goal.alignment = Text::Alignment::MiddleLeft;

  Image& bar = Deco(o, "ImgBar", kCentre, {-20.0f, -58.0f}, {480.0f, 46.0f}, kBarBack, 23.0f);
  // The fill is 8 smaller than the bar both ways, leaving a border of 4. Progress is meant to show
  // through the horizontal fill method, so the rectangle keeps its full width.
  Image& fill =
      Deco(bar.object(), "ImgFill", kCentre, {0.0f, 0.0f}, {472.0f, 38.0f}, kFillAmber, 19.0f);
  fill.fillMethod = Image::FillMethod::Horizontal;
  Text& progress = Bold(bar.object(), "TxtProgress", {0.0f, 0.0f}, {472.0f, 44.0f}, "", 30.0f);

  Button& get =
      ui::MakeButton(o, "BtnGet", kCentre, {318.0f, 0.0f}, {210.0f, 150.0f}, "", kCollectGreen);
  Object& face = get.object();
  Text& caption = Bold(face, "TxtCaption", {0.0f, 38.0f}, {200.0f, 50.0f}, "GET", 36.0f);
  // Both currency icons are made at the same spot, and the component gets a reference to each
  // along with the prize kind; they would cover one another if both were shown.
  Object& coin = Coin(face, "IconCoin", {-58.0f, -22.0f}, 56.0f);
  Object& diamond = Diamond(face, "IconDiamond", {-58.0f, -22.0f}, 58.0f);
  Text& prize = Bold(face, "TxtPrize", {38.0f, -22.0f}, {130.0f, 60.0f}, "", 40.0f);
  prize.alignment = Text::Alignment::MiddleLeft;

  auto& btn = o.AddComponentWith<BtnAchievements>([&](BtnAchievements& b) {
    b.m_achievement = l.kind;
    b.m_prize = l.prize;
    b.m_achievmentLevels.assign(l.steps.begin(), l.steps.end());
    b.m_imgIconForButton = "";
    b.m_iconColor = l.color;
    b.m_icon = Ref<Image>(&icon);
    b.m_coinIcon = Ref<Object>(&coin);
    b.m_diamondIcon = Ref<Object>(&diamond);
    b.m_txtGoal = Ref<Text>(&goal);
    b.m_txtPrize = Ref<Text>(&prize);
    b.m_txtProgress = Ref<Text>(&progress);
    b.m_imgFill = Ref<Image>(&fill);
    b.m_button = Ref<Button>(&get);
    b.m_caption = Ref<Object>(&caption.object());
    b.m_colorFill = kFillAmber;
    b.m_colorFullFill = kFillGreen;
  });
  // Binding needs the component as its target, so it has to follow the creation above.
  ui::Bind(get, btn, &BtnAchievements::OnClickGetPrize);
  // The collect button pulses about its centre.
  face.AddComponent<EffectProc>();
  return btn;
}

}  // namespace

void BuildAchievements(UIProc& proc, Object& root) {
  auto& w = ui::MakeWindow<WndAchievements>(root, "WndAchievements", true);
  Object& o = w.object();
  Image& panel =
      ui::Panel(o, "Panel", kCentre, {0.0f, -20.0f}, {980.0f, 1720.0f}, kSolidPanel, 60.0f);
  Object& p = panel.object();

  Image& ribbon = Deco(p, "Ribbon", kTop, {0.0f, 0.0f}, {760.0f, 150.0f}, kRibbon, 48.0f);
  Bold(ribbon.object(), "TxtTitle", {0.0f, 0.0f}, {740.0f, 140.0f}, "ACHIEVEMENTS", 72.0f);

  Button& close = ui::MakeButton(p, "BtnClose", kTopRight, {-40.0f, -30.0f}, {120.0f, 120.0f}, "✕",
                                 kCloseRed, 64.0f);
  // Half the button's side of 120, which makes it round. The image is used unchecked, so this
  // relies on the button helper putting one on the same object.
  close.object().GetComponent<Image>()->cornerRadius = 60.0f;
  ui::Bind(close, w, &WndAchievements::onClickClose);
  w.m_btnBack = Ref<Button>(&close);

  // Besides returning the amount label, each call stores its pill in the window as the coin or the
  // diamond root, depending on the flag.
  w.m_txtCoins = Ref<Text>(&Balance(w, p, "Coins", "TxtCoins", -215.0f, false));
  w.m_txtDiamonds = Ref<Text>(&Balance(w, p, "Diamonds", "TxtDiamonds", 215.0f, true));

  // The list hangs from the view's top edge; the window sizes its content to the rows.
  RectTransform& view = ui::Element(p, "List", kTop, {0.0f, kViewTop}, kView);
  // Placed again to move the pivot to the top centre, so that the offset measures to the view's
  // top edge.
  view.Place(kTop, {0.0f, kViewTop}, kView, {0.5f, 1.0f});
  // Twelve ladders give 250 * 12 + 24 = 3024, well over the view's 1390, so the list scrolls. The
  // count comes from the table, so a new ladder lengthens the list by itself.
  const float height = kRowDist * static_cast<float>(std::size(kLadders)) + kContentBottom;
  RectTransform& content =
      ui::Element(view.object(), "Content", kTop, {0.0f, 0.0f}, {kView.x, height});
  // With the pivot at the top, a change of height extends the content downwards and leaves the
  // first row in place.
  content.Place(kTop, {0.0f, 0.0f}, {kView.x, height}, {0.5f, 1.0f});
  w.m_scrollRect = Ref<ScrollRect>(&view.object().AddComponentWith<ScrollRect>(
      [&](ScrollRect& s) { s.content = Ref<RectTransform>(&content); }));
  w.m_scrollContentBound = Ref<RectTransform>(&content);
  // This offset and the row distance below must be the values used to place the rows, or the
  // window's own sizing would no longer match them.
  w.m_sizeOffset = kContentBottom;
  w.m_buttonDist = kRowDist;

  for (std::size_t i = 0; i < std::size(kLadders); ++i) {
    // References are stored in table order, so an index into this list is also the row's place
    // from the top.
    w.m_btnAchievements.emplace_back(&Row(content.object(), kLadders[i], static_cast<int>(i)));
  }
  w.m_coin = FlyPiece("FlyCoin", false);
  w.m_diamond = FlyPiece("FlyDiamond", true);
  proc.m_wndAchievements = Ref<WndAchievements>(&w);
}

}  // namespace zv
