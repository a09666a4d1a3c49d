// Driver scripts as anyone may write them, run against one headless game kept for the whole
// session. Lines that only pass time are left out, so that each input is quick; every other
// line is parsed and carried out, and a bad one must end as an error, never an abort.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include <unistd.h>

#include "app/Application.h"
#include "app/ScriptDriver.h"

namespace {

zv::Application& Game() {
  static std::unique_ptr<zv::Application> app = [] {
    zv::AppOptions options;
    options.headless = true;
    options.consent = "accept";
    options.dataDir = (std::filesystem::temp_directory_path() / ("zorvane-fuzz-" + std::to_string(::getpid()))).string();
    auto made = std::make_unique<zv::Application>(options);
    made->Boot();
    return made;
  }();
  return *app;
}

bool PassesTime(const std::string& line) {
  std::istringstream in(line);
  std::string command;
  in >> command;
  return command == "wait" || command == "frames" || command == "until" || command == "tap" ||
         command == "click" || command == "quit" || command == "screenshot" || command == "restart";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  std::ostringstream kept;
  for (std::string line; std::getline(in, line);) {
    if (!PassesTime(line)) kept << line << '\n';
  }
  std::istringstream script(kept.str());
  std::ostringstream out;
  zv::ScriptDriver driver(Game(), out);
  (void)driver.Run(script);
  return 0;
}
