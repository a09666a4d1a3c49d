#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "debug/OutTo.h"
#include "platform/core/DateTime.h"
#include "platform/core/Device.h"
#include "platform/core/Input.h"
#include "platform/core/MainLoop.h"
#include "platform/core/Platform.h"
#include "platform/core/Scene.h"
#include "platform/render/QualitySettings.h"
#include "platform/services/RemoteSettings.h"
#include "platform/services/TrustedClock.h"
#include "platform/store/MemoryPrefStore.h"
#include "progress/Stats.h"
#include "support/LogCapture.h"

namespace zv::test {

/// What both quality checks run on: a development-build device, an in-memory store that
/// outlives launches, and per launch a fresh scene with the debug console, a fresh stats object
/// and engine quality settings at their defaults. Frames are driven with chosen real lengths.
class QualityFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    m_device.developmentBuild = true;
    m_device.model = "Handset X2";
    m_device.name = "night-owl";
    Platform::Install(
        {.prefs = &m_prefs, .remote = &m_remote, .clock = &m_clock, .device = &m_device});
    Launch();
  }
  void TearDown() override {
    m_engine.reset();
    Stats::ResetInstance();
    QualitySettings::Current().Reset();
    Platform::Uninstall();
  }

  struct Engine {
    Scene scene;
    Input input;
    MainLoop loop{scene, input};
    OutTo* console = nullptr;
  };

  /// Ends the running process, if any, and starts the next one on the same store.
  void Launch() {
    m_engine.reset();
    Stats::ResetInstance();
    QualitySettings::Current().Reset();
    m_engine = std::make_unique<Engine>();
    m_engine->console = &m_engine->scene.CreateObject("console").AddComponent<OutTo>();
    m_engine->console->SetInstancedObj(m_engine->console);
  }

  Scene& scene() { return m_engine->scene; }
  /// `count` frames of `length` real seconds each.
  void Frames(int count, double length) {
    for (int i = 0; i < count; ++i) m_engine->loop.RunFrame(length);
  }
  /// Frames of `length` seconds until about `seconds` have passed.
  void RunFor(double seconds, double length) {
    for (double t = 0.0; t < seconds - 1e-9; t += length) m_engine->loop.RunFrame(length);
  }

  /// The lines this launch wrote to console channel 0.
  std::vector<std::string> Console() const {
    std::vector<std::string> lines;
    std::istringstream in(m_engine->console->GetStr(0));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  int Stored(const char* key) const { return m_prefs.GetInt(key, 0); }

  MemoryPrefStore m_prefs;
  RemoteSettings m_remote;
  TrustedClock m_clock{nullptr, [] { return 0.0; },
                       [] {
                         return DateTime::FromCivil({2024, 3, 10, 10, 0, 0, 0});
                       }};
  Device m_device;
  std::unique_ptr<Engine> m_engine;
  LogCapture m_log;
};

}  // namespace zv::test
