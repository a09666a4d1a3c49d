/*
 * Exercises the on-screen debug console, where text is appended to numbered channels and one
 * channel is shown at a time. The static calls reach whichever console was registered with
 * SetInstancedObj(), and only while the installed device is a development build. The first line to
 * a new channel adds a button to a row, and pressing that button, like SelectChannel(), switches
 * the text shown. Each test gets its own scene with one registered console, and the device is
 * installed before that console is created. Some tests then remove the device, destroy the console
 * or register a second one to see how the static calls cope.
 */
#include "debug/OutTo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/OutToTemplate.h"
#include "platform/core/Device.h"
#include "platform/core/Input.h"
#include "platform/core/MainLoop.h"
#include "platform/core/Platform.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace zv {
namespace {

/// A development-build device and the console's layout registered as the window manager does.
class OutToTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_device.developmentBuild = true;
    // The platform is given a pointer to the fixture's device, so a test can change
    // developmentBuild later and the console sees it at once.
    Platform::Install({.device = &m_device});
    m_console = m_scene.Instantiate(OutToTemplate()).GetComponent<OutTo>();
    // A fatal failure in SetUp() makes the test body be skipped, so the tests can use the pointer
    // without checking it again.
    ASSERT_NE(m_console, nullptr);
    m_console->SetInstancedObj(m_console);
  }
  // One test has already uninstalled the platform by the time this runs, so a second call must do
  // no harm.
  void TearDown() override { Platform::Uninstall(); }

  // Returned in row order, where index 0 is the template button for channel 0 and later buttons
  // follow in the order their channels were first used. Click() takes the same index, not a
  // channel number.
  std::vector<Object*> Buttons() const { return m_console->m_buttons->children(); }
  std::vector<std::string> Labels() const {
    std::vector<std::string> labels;
    for (Object* b : Buttons()) labels.push_back(b->GetComponentInChildren<Text>(true)->text);
    return labels;
  }
  void Click(std::size_t button) {
    ASSERT_LT(button, Buttons().size());
    ASSERT_TRUE(Buttons()[button]->GetComponent<Button>()->Press());
  }

  // The order of these members matters. The loop is built from the scene and the input, so both
  // come before it, and the device is destroyed after the scene that holds the console.
  Device m_device;
  Scene m_scene;
  Input m_input;
  MainLoop m_loop{m_scene, m_input};
  OutTo* m_console = nullptr;
};

TEST_F(OutToTest, OutsideADevelopmentBuildEveryCallIsIgnored) {
  // The release device has to come first, because the second pass uninstalls the platform and
  // nothing installs it again.
  for (bool withDevice : {true, false}) {
    SCOPED_TRACE(withDevice ? "release device" : "no device");
    m_device.developmentBuild = false;
    if (!withDevice) Platform::Uninstall();
    EXPECT_FALSE(OutTo::IsHaveInstanced());
    OutTo::Out(9, "x");
    OutTo::Out("y");
    OutTo::SelectChannel(9);
    EXPECT_EQ(m_console->GetStr(9), "");
    EXPECT_EQ(m_console->GetStr(0), "");
    EXPECT_EQ(m_console->GetChannels(), std::vector<int>{0});
    EXPECT_EQ(Labels(), std::vector<std::string>{"0"});
    EXPECT_EQ(m_console->currentChannel(), 0);
  }
}

TEST_F(OutToTest, FirstLineToAChannelAddsItsButtonAndAnUnusedChannelShowsEmpty) {
  ASSERT_TRUE(OutTo::IsHaveInstanced());
  EXPECT_EQ(Labels(), std::vector<std::string>{"0"}) << "the template button is bound to 0";
  OutTo::Out(22, "analytics started");
  // A second line to the same channel must not add another button, and each line is stored with a
  // newline after it.
  OutTo::Out(22, "again");
  EXPECT_EQ(Labels(), (std::vector<std::string>{"0", "22"}));
  EXPECT_EQ(m_console->GetChannels(), (std::vector<int>{0, 22}));
  EXPECT_EQ(m_console->GetStr(22), "analytics started\nagain\n");
  EXPECT_EQ(m_console->text(), "") << "channel 0 is shown";
  OutTo::SelectChannel(5);
  EXPECT_EQ(m_console->text(), "");
  EXPECT_EQ(m_console->currentChannel(), 5);
}

TEST_F(OutToTest, LinesOfAnotherChannelAppearWhenItsButtonIsClicked) {
  // Without a channel number the line goes to channel 0, which is the one shown at the start.
  OutTo::Out("boot");
  OutTo::Out(33, "revenue 1");
  EXPECT_EQ(m_console->text(), "boot\n");
  EXPECT_EQ(m_console->m_text->text, "boot\n") << "the label shows the text";
  OutTo::Out(33, "revenue 2");
  EXPECT_EQ(m_console->text(), "boot\n");

  // Index 1 is the button of channel 33, the first one added after the template.
  Click(1);
  EXPECT_EQ(m_console->text(), "revenue 1\nrevenue 2\n");
  OutTo::Out(33, "revenue 3");
  EXPECT_EQ(m_console->text(), "revenue 1\nrevenue 2\nrevenue 3\n")
      << "the shown channel refreshes";

  // Only the text on show is emptied. The lines stored for channel 33 remain.
  OutTo::Clear();
  EXPECT_EQ(m_console->text(), "");
  EXPECT_EQ(m_console->GetStr(33), "revenue 1\nrevenue 2\nrevenue 3\n");
  Click(0);
  EXPECT_EQ(m_console->text(), "boot\n");
}

TEST_F(OutToTest, AddedButtonsAreCopiesOfTheLastOneInARow) {
  OutTo::Out(2, "hat");
  OutTo::Out(22, "analytics");
  const std::vector<Object*> buttons = Buttons();
  ASSERT_EQ(buttons.size(), 3u);
  const auto* first = buttons[0]->GetComponent<RectTransform>();
  for (std::size_t i = 1; i < buttons.size(); ++i) {
    SCOPED_TRACE(i);
    const auto* prev = buttons[i - 1]->GetComponent<RectTransform>();
    const auto* rect = buttons[i]->GetComponent<RectTransform>();
    ASSERT_NE(rect, nullptr);
    EXPECT_NE(buttons[i]->GetComponent<Button>(), nullptr);
    EXPECT_EQ(rect->sizeDelta, first->sizeDelta);
    EXPECT_EQ(rect->anchorMin, first->anchorMin);
    // Each button starts where the previous one ends plus the spacing, measured from its direct
    // neighbour, so a position error in one copy would carry on to the next.
    EXPECT_FLOAT_EQ(rect->anchoredPosition().x,
                    prev->anchoredPosition().x + prev->size().x + OutTo::kButtonSpacing);
    EXPECT_FLOAT_EQ(rect->anchoredPosition().y, prev->anchoredPosition().y);
  }
  // A copy made from a copy still works: the newest button selects its own channel.
  Click(2);
  EXPECT_EQ(m_console->currentChannel(), 22);
  EXPECT_EQ(m_console->text(), "analytics\n");
}

TEST_F(OutToTest, TheShowButtonTogglesTheTextPanel) {
  Object* show = m_console->object().Find("BtnShow");
  ASSERT_NE(show, nullptr);
  EXPECT_FALSE(m_console->coreShown()) << "the panel starts hidden";
  ASSERT_TRUE(show->GetComponent<Button>()->Press());
  EXPECT_TRUE(m_console->coreShown());
  EXPECT_TRUE(m_console->m_text->object().activeInHierarchy());
  // Called directly this time; it must close the panel that the button press opened.
  m_console->onClickShow();
  EXPECT_FALSE(m_console->coreShown());
  EXPECT_TRUE(Buttons()[0]->activeInHierarchy()) << "the channel row stays";
}

TEST_F(OutToTest, ChannelsOutsideTheRangeAreDropped) {
  // One below the range, one above it and one far above. The limit itself is still valid, as the
  // last check shows.
  for (int channel : {-1, OutTo::kMaxChannel + 1, 2'000'000'000}) {
    OutTo::Out(channel, "x");
    OutTo::SelectChannel(channel);
    EXPECT_EQ(m_console->text(), "");
  }
  EXPECT_EQ(m_console->GetChannels(), std::vector<int>{0});
  OutTo::Out(OutTo::kMaxChannel, "last");
  EXPECT_EQ(m_console->GetStr(OutTo::kMaxChannel), "last\n");
}

TEST_F(OutToTest, DestroyingTheConsoleDeactivatesIt) {
  m_scene.Destroy(m_console->object());
  // A frame is run so that the destruction is complete before the static pointers are read.
  m_loop.RunFrame(1.0 / 60);
  EXPECT_EQ(OutTo::_instance, nullptr);
  EXPECT_EQ(OutTo::m_instancedObj, nullptr);
  EXPECT_FALSE(OutTo::IsHaveInstanced());
  // No result is checked: the call only has to return without touching the destroyed console.
  OutTo::Out(1, "after");
}

TEST_F(OutToTest, AConsoleWithoutALayoutKeepsItsChannels) {
  auto& bare = m_scene.CreateObject("bare").AddComponent<OutTo>();
  // Takes the place of the fixture's console, so the static calls below go to this one.
  bare.SetInstancedObj(&bare);
  OutTo::Out(7, "line");
  EXPECT_EQ(bare.GetChannels(), (std::vector<int>{0, 7}));
  EXPECT_EQ(bare.GetStr(7), "line\n");
  OutTo::SelectChannel(7);
  EXPECT_EQ(bare.currentChannel(), 7);
  // Channel 7 holds a line and is selected, yet the shown text is empty, because there is no label
  // to show it.
  EXPECT_EQ(bare.text(), "");
}

TEST_F(OutToTest, TheLayoutSitsAtTheTopOfTheScreenAlsoUnderTheInterfaceRoot) {
  Object& interfaceRoot = m_scene.CreateObject("UIProc");
  interfaceRoot.AddComponent<RectTransform>();
  const Canvas& rootCanvas = interfaceRoot.AddComponent<Canvas>();
  // The cast gives both list entries the type Object*, without which the loop could not deduce
  // one. A null parent places the console at the root of the scene.
  for (Object* parent : {static_cast<Object*>(nullptr), &interfaceRoot}) {
    SCOPED_TRACE(parent ? "nested" : "root canvas");
    Object& console = m_scene.Instantiate(OutToTemplate(), parent);
    EXPECT_EQ(console.GetComponent<RectTransform>()->size(), rootCanvas.canvasSize());
    if (!parent) {
      EXPECT_GE(console.GetComponent<Canvas>()->sortingOrder, 1000);
    }
    for (const char* name : {"BtnShow", "Buttons"}) {
      const auto* rect = console.Find(name)->GetComponent<RectTransform>();
      const Rect box = rect->localRect();
      // The upper edge in canvas units, measured from the bottom: it may not pass the canvas
      // height and must lie within 150 units below it.
      const float top = rect->canvasPosition().y + box.max.y;
      EXPECT_LE(top, rootCanvas.canvasSize().y) << name;
      EXPECT_GT(top, rootCanvas.canvasSize().y - 150.0f) << name;
    }
  }
}

}  // namespace
}  // namespace zv
