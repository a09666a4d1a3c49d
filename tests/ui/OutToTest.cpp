#include "ui/OutTo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Device.h"
#include "platform/Input.h"
#include "platform/MainLoop.h"
#include "platform/Platform.h"
#include "platform/Scene.h"

namespace zv {
namespace {

/// A development-build device and a console registered as the window manager does.
class OutToTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_device.developmentBuild = true;
    Platform::Install({.device = &m_device});
    m_console = &m_scene.CreateObject("console").AddComponent<OutTo>();
    m_console->SetInstancedObj(m_console);
  }
  void TearDown() override { Platform::Uninstall(); }

  std::vector<std::string> Labels() const {
    std::vector<std::string> labels;
    for (const auto& b : m_console->buttons()) labels.push_back(b.label);
    return labels;
  }

  Device m_device;
  Scene m_scene;
  Input m_input;
  MainLoop m_loop{m_scene, m_input};
  OutTo* m_console = nullptr;
};

TEST_F(OutToTest, OutsideADevelopmentBuildEveryCallIsIgnored) {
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
  OutTo::Out("boot");
  OutTo::Out(33, "revenue 1");
  EXPECT_EQ(m_console->text(), "boot\n");
  OutTo::Out(33, "revenue 2");
  EXPECT_EQ(m_console->text(), "boot\n");

  m_console->buttons()[1].onClick();
  EXPECT_EQ(m_console->text(), "revenue 1\nrevenue 2\n");
  OutTo::Out(33, "revenue 3");
  EXPECT_EQ(m_console->text(), "revenue 1\nrevenue 2\nrevenue 3\n")
      << "the shown channel refreshes";

  OutTo::Clear();
  EXPECT_EQ(m_console->text(), "");
  EXPECT_EQ(m_console->GetStr(33), "revenue 1\nrevenue 2\nrevenue 3\n");
  m_console->buttons()[0].onClick();
  EXPECT_EQ(m_console->text(), "boot\n");
}

TEST_F(OutToTest, ChannelsOutsideTheRangeAreDropped) {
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
  m_loop.RunFrame(1.0 / 60);
  EXPECT_EQ(OutTo::_instance, nullptr);
  EXPECT_EQ(OutTo::m_instancedObj, nullptr);
  EXPECT_FALSE(OutTo::IsHaveInstanced());
  OutTo::Out(1, "after");
}

}  // namespace
}  // namespace zv
