#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/Application.h"

namespace zv::test {

/// The whole game in this process, headless, on a data directory of its own; launches can be
/// repeated on the same directory.
class GameApp {
 public:
  GameApp() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    m_dir =
        std::filesystem::temp_directory_path() / ("zorvane-" + std::to_string(::getpid()) + "-" +
                                                  info->test_suite_name() + "-" + info->name());
    std::filesystem::remove_all(m_dir);
    options.headless = true;
    options.dataDir = m_dir.string();
    options.seed = 7;
    options.consent = "accept";
  }
  ~GameApp() {
    app.reset();
    std::filesystem::remove_all(m_dir);
  }
  GameApp(const GameApp&) = delete;
  GameApp& operator=(const GameApp&) = delete;

  /// Starts a launch (ending the one before) and runs its first frame.
  Application& Launch() {
    app.reset();
    app = std::make_unique<Application>(options);
    EXPECT_TRUE(app->Boot());
    app->RunFrames(1);
    return *app;
  }

  const std::filesystem::path& dir() const { return m_dir; }

  /// The JSON lines of a file in the data directory.
  std::vector<nlohmann::json> Lines(const std::string& file) const {
    std::vector<nlohmann::json> out;
    std::ifstream in(m_dir / file);
    for (std::string line; std::getline(in, line);) {
      if (!line.empty()) out.push_back(nlohmann::json::parse(line, nullptr, false));
    }
    return out;
  }

  AppOptions options;
  std::unique_ptr<Application> app;

 private:
  std::filesystem::path m_dir;
};

}  // namespace zv::test
