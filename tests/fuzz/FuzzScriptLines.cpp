// Driver scripts as anyone may write them, run against one headless game kept for the whole
// session. Lines that only pass time are left out, so that each input is quick; every other
// line is parsed and carried out, and a bad one must end as an error, never an abort.
//
// The game boots on the in-memory store (AppOptions::memoryStore): a `set` or a `pause` saves as
// always, but the commit stays in memory instead of a synchronous SQLite transaction, which was
// nearly all of an input's time. The durable store's side of those writes, any key with any
// value committed and read back, is FuzzStoreValues' to check. ZORVANE_FUZZ_DURABLE=1 boots
// the game on the durable store instead (in the scratch directory, on /dev/shm where there is one).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "FuzzSupport.h"
#include "app/Application.h"
#include "app/ScriptDriver.h"

namespace {

zv::Application& Game() {
  static std::unique_ptr<zv::Application> app = [] {
    zv::AppOptions options;
    options.headless = true;
    options.consent = "accept";
    const char* durable = std::getenv("ZORVANE_FUZZ_DURABLE");
    options.memoryStore = !(durable && *durable == '1');
    // The analytics files and the remote settings file live in the data directory.
    options.dataDir = (zv::fuzz::ScratchDir("script") / "data").string();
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

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zv::fuzz::QuietLogs();
  return 0;
}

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
