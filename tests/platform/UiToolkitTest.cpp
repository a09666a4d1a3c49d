/*
 * Drives the interface toolkit as a player would, on a small screen with no real device. A tap
 * goes into Input, whose handler passes it to the event system, which gives it to the topmost
 * control under the point; a touch that no control takes lands on a surface at the back and raises
 * playDowns. The fixture installs the platform services before each test and removes them
 * afterwards. Layout tests read rectangles directly without running a frame, while touch tests
 * need a frame after each pushed event.
 */
#include <gtest/gtest.h>

#include "content/UiBuilder.h"
#include "platform/core/Device.h"
#include "platform/core/Input.h"
#include "platform/core/MainLoop.h"
#include "platform/core/Platform.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerArea.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Toggle.h"

namespace zv {
namespace {

/// A 540x960 screen (half the reference size), an event system and a play area at the back.
struct UiFixture : ::testing::Test {
  // The platform gets a pointer to this object, so a test can change the screen size halfway and
  // the canvases follow.
  Device device;
  Scene scene;
  Input input;
  // Holds on to scene and input, so it has to be declared after both.
  MainLoop loop{scene, input};
  // Points to a component that lives in the scene; it is set in SetUp and not owned here.
  EventSystem* events = nullptr;
  int playDowns = 0;

  void SetUp() override {
    device.screenWidth = 540;
    device.screenHeight = 960;
    PlatformServices services;
    services.device = &device;
    Platform::Install(services);
    events = &scene.CreateObject("EventSystem").AddComponent<EventSystem>();
    input.SetPointerHandler([this](const PointerEvent& e) { events->HandlePointer(e); });
    // The order of -100 puts this canvas behind those the tests make at 0 and 10.
    Canvas& back = ui::MakeCanvas(scene, "PlayArea", -100);
    Image& surface =
        ui::Panel(back.object(), "Surface", {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 0, 0});
    // The panel is created with no size, so it must be stretched over its canvas before it can
    // catch touches. Its colour has zero alpha, yet it still receives them.
    surface.object().GetComponent<RectTransform>()->Stretch();
    surface.object().AddComponent<PointerArea>().onDown.AddListener([this] { ++playDowns; });
  }
  void TearDown() override { Platform::Uninstall(); }

  // Down and up go into separate frames, so the press is handled before the release. The point is
  // in screen pixels with y running down from the top, unlike canvas positions, where y runs up.
  void Tap(glm::vec2 screen) {
    input.Push({PointerEvent::Type::Down, screen, 0});
    loop.RunFrame(1.0 / 60.0);
    input.Push({PointerEvent::Type::Up, screen, 0});
    loop.RunFrame(1.0 / 60.0);
  }
};

TEST_F(UiFixture, LayoutScalesTheReferenceCanvasToTheScreen) {
  Canvas& canvas = ui::MakeCanvas(scene, "UI", 0);
  // A 200x100 button anchored at the top right corner, 20 px in from both edges.
  Button& button = ui::MakeButton(canvas.object(), "Btn", {1, 1}, {-120, -70}, {200, 100}, "x");
  RectTransform& rect = *button.object().GetComponent<RectTransform>();
  // 540 / 1080 and 960 / 1920 both give 0.5.
  EXPECT_FLOAT_EQ(canvas.scaleFactor(), 0.5f);
  EXPECT_EQ(canvas.canvasSize(), glm::vec2(1080, 1920));
  // The anchor corner (1080, 1920) plus the offset (-120, -70) gives the centre of the button.
  EXPECT_EQ(rect.canvasPosition(), glm::vec2(960, 1850));
  // The y axis turns over: (1920 - 1850) * 0.5 = 35.
  EXPECT_EQ(canvas.CanvasToScreen(rect.canvasPosition()), glm::vec2(480, 35));

  // A taller screen grows the canvas along its long side: top-anchored elements follow the top.
  device.screenWidth = 1080;
  device.screenHeight = 2400;
  // The width now matches the reference, so the scale is 1 and the canvas is 2400 high; the button
  // moves to 2400 - 70 = 2330. No frame runs in between, so these values must follow the device
  // when they are read.
  EXPECT_FLOAT_EQ(canvas.scaleFactor(), 1.0f);
  EXPECT_EQ(rect.canvasPosition(), glm::vec2(960, 2330));
  // The button covers x 860 to 1060 and y 2280 to 2380.
  EXPECT_TRUE(rect.ContainsCanvasPoint({1050, 2370}));
  EXPECT_FALSE(rect.ContainsCanvasPoint({850, 2370}));
}

TEST_F(UiFixture, ScaleAndRotationMoveTheHitArea) {
  Canvas& canvas = ui::MakeCanvas(scene, "UI", 0);
  Button& button = ui::MakeButton(canvas.object(), "Btn", {0.5f, 0.5f}, {0, 0}, {400, 100}, "x");
  RectTransform& rect = *button.object().GetComponent<RectTransform>();
  // The unrotated button reaches only 50 above its centre. Turned by 90 degrees it reaches 200 up
  // and down but 50 to each side, so the two answers swap.
  EXPECT_FALSE(rect.ContainsCanvasPoint({540, 960 + 150}));
  button.transform().SetLocalEulerAngles({0, 0, 90});
  EXPECT_TRUE(rect.ContainsCanvasPoint({540, 960 + 150}));
  EXPECT_FALSE(rect.ContainsCanvasPoint({540 + 150, 960}));
  button.transform().SetLocalEulerAngles({0, 0, 0});
  button.transform().SetLocalScale(glm::vec3(0.0f));
  // At zero scale the control has no area, so not even its centre may count as a hit.
  EXPECT_FALSE(rect.ContainsCanvasPoint({540, 960}));
}

TEST_F(UiFixture, TouchGoesToTheTopmostControlAndOnlyLeftoversReachThePlayArea) {
  Canvas& low = ui::MakeCanvas(scene, "Low", 0);
  Canvas& high = ui::MakeCanvas(scene, "High", 10);
  int lowClicks = 0;
  int highClicks = 0;
  int laterClicks = 0;
  ui::MakeButton(low.object(), "Btn", {0.5f, 0.5f}, {0, 0}, {400, 400}, "low")
      .onClick.AddListener([&] { ++lowClicks; });
  Button& top = ui::MakeButton(high.object(), "Btn", {0.5f, 0.5f}, {0, 0}, {200, 200}, "high");
  top.onClick.AddListener([&] { ++highClicks; });
  // A later sibling draws over an earlier one in the same canvas.
  ui::MakeButton(low.object(), "Later", {0.5f, 0.5f}, {150, 0}, {100, 100}, "later")
      .onClick.AddListener([&] { ++laterClicks; });

  // At half scale, Low's button reaches 100 px from this point and High's 50 px. Later covers x
  // 320 to 370, so the tap 75 px to the right, at x 345, misses High and finds Later above Btn.
  const glm::vec2 centre{270, 480};
  Tap(centre);                     // both canvases cover it: the higher order wins
  Tap(centre + glm::vec2(75, 0));  // only Low there, and Later on top of Btn
  Tap(centre + glm::vec2(0, 80));  // only Low's Btn
  Tap({10, 10});                   // nothing of the interface
  EXPECT_EQ(highClicks, 1);
  EXPECT_EQ(laterClicks, 1);
  EXPECT_EQ(lowClicks, 1);
  EXPECT_EQ(playDowns, 1);

  // A greyed-out button swallows the touch; a hidden one lets it through.
  top.interactable = false;
  Tap(centre);
  EXPECT_EQ(highClicks, 1);
  EXPECT_EQ(lowClicks, 1);
  EXPECT_EQ(playDowns, 1);
  top.object().SetActive(false);
  Tap(centre);
  EXPECT_EQ(lowClicks, 2);
  // A canvas group that is not interactable greys out its whole subtree.
  low.object().AddComponent<CanvasGroup>().interactable = false;
  Tap(centre);
  // The group blocks the click but the button still takes the touch, so playDowns stays at 1 as
  // well.
  EXPECT_EQ(lowClicks, 2);
  EXPECT_EQ(playDowns, 1);
}

TEST_F(UiFixture, ClickNeedsTheUpOverTheSameControlAndSelectsIt) {
  Canvas& canvas = ui::MakeCanvas(scene, "UI", 0);
  int clicks = 0;
  Button& button = ui::MakeButton(canvas.object(), "Btn", {0.5f, 0.5f}, {0, 0}, {200, 200}, "x");
  button.onClick.AddListener([&] { ++clicks; });
  input.Push({PointerEvent::Type::Down, {270, 480}, 0});
  loop.RunFrame(1.0 / 60.0);
  EXPECT_TRUE(button.pressed());
  // Selection happens on the down, before it is known whether the touch will become a click.
  EXPECT_EQ(events->currentSelectedGameObject(), &button.object());
  input.Push({PointerEvent::Type::Up, {10, 10}, 0});  // slid off before lifting
  loop.RunFrame(1.0 / 60.0);
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(button.pressed());
  EXPECT_EQ(playDowns, 0) << "an up elsewhere is not a new touch of the play area";
  // A complete tap afterwards must count once, which shows that the abandoned press left nothing
  // behind.
  Tap({270, 480});
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiFixture, ToggleFlipsOnClickAndShowsItsMark) {
  Canvas& canvas = ui::MakeCanvas(scene, "UI", 0);
  Toggle& toggle = ui::MakeToggle(canvas.object(), "Sound", {0.5f, 0.5f}, {0, 0}, "Sound");
  std::vector<bool> changes;
  toggle.onValueChanged.AddListener([&](bool on) { changes.push_back(on); });
  Object* mark = toggle.object().Find("Box/Checkmark");
  // The mark is dereferenced next, so the test has to stop here if the path is not found.
  ASSERT_NE(mark, nullptr);
  EXPECT_FALSE(mark->activeSelf());
  Tap({270, 480});
  EXPECT_TRUE(toggle.isOn());
  EXPECT_TRUE(mark->activeSelf());
  // The mark must follow the value even when listeners are not told. The list at the end proves
  // the silence: a notification here would make it true, false, true.
  toggle.SetIsOnWithoutNotify(false);
  EXPECT_FALSE(mark->activeSelf());
  toggle.SetIsOn(true);
  EXPECT_EQ(changes, (std::vector<bool>{true, true}));
}

TEST_F(UiFixture, ScrollViewClipsAndClampsItsContent) {
  Canvas& canvas = ui::MakeCanvas(scene, "UI", 0);
  RectTransform& view = ui::Element(canvas.object(), "View", {0.5f, 0.5f}, {0, 0}, {600, 800});
  RectTransform& content = ui::Element(view.object(), "Content", {0.5f, 1.0f}, {0, 0}, {600, 2000});
  // With the pivot at its top edge, the content starts level with the top of the view, and its
  // anchored y becomes the distance scrolled, from 0 to 1200.
  content.pivot = {0.5f, 1.0f};
  int clicks = 0;
  ui::MakeButton(content.object(), "Bottom", {0.5f, 0.0f}, {0, 100}, {400, 150}, "x")
      .onClick.AddListener([&] { ++clicks; });
  auto& scroll = view.object().AddComponent<ScrollRect>();
  scroll.content = Ref<RectTransform>(&content);
  // Content height less view height: 2000 - 800. The normalized position runs the other way, with
  // 1 at the top and 0 at the bottom.
  EXPECT_FLOAT_EQ(scroll.scrollRange(), 1200.0f);
  EXPECT_FLOAT_EQ(scroll.verticalNormalizedPosition(), 1.0f);

  // The bottom button lies below the view: clipped, so a tap there reaches the play area.
  const glm::vec2 belowView{270, 480 + 250};
  Tap(belowView);
  EXPECT_EQ(clicks, 0);
  // Far more than the range, so the scroll must stop at 1200. The content's bottom then meets the
  // view's lower edge at canvas y 560, which puts the button's centre at 660, or screen y (1920 -
  // 660) * 0.5 = 630.
  scroll.ScrollBy(5000.0f);
  EXPECT_FLOAT_EQ(scroll.verticalNormalizedPosition(), 0.0f);
  const glm::vec2 bottomOfView{270, 480 + 150};  // canvas y 960 - 300 + 100 = 660 +- 75
  Tap(bottomOfView);
  EXPECT_EQ(clicks, 1);
  scroll.SetVerticalNormalizedPosition(0.5f);
  // Halfway is (1 - 0.5) * 1200 = 600.
  EXPECT_FLOAT_EQ(content.anchoredPosition().y, 600.0f);
}

}  // namespace
}  // namespace zv
