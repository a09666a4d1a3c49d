// zorvane-collect: the team's analytics collector. Takes the batches of events the game sends
// (--analytics URL) and keeps them in a SQLite file, one row an event.
#include <csignal>
#include <iostream>
#include <string>

#include <CLI/CLI.hpp>

#include "platform/core/Log.h"
#include "tools/EventCollector.h"

namespace {

// Stands in for an argument, since a signal handler can't be given one. It is non-null only while
// main has a bound collector to stop.
zv::EventCollector* g_collector = nullptr;

void OnSignal(int) {
  if (g_collector != nullptr) g_collector->Stop();
}

/// Splits "HOST:PORT"; false when PORT is not 1..65535.
bool SplitListen(const std::string& listen, std::string& host, int& port) {
  // The last colon splits the text, so a host with colons of its own stays whole: "::1:8787" gives
  // "::1" and 8787. A colon in first place would leave the host empty.
  const auto colon = listen.rfind(':');
  if (colon == std::string::npos || colon == 0) return false;
  host = listen.substr(0, colon);
  try {
    std::size_t used = 0;
    port = std::stoi(listen.substr(colon + 1), &used);
    // std::stoi stops at the first character that is no digit, so "87x" parses as 87 with `used`
    // at 2 of 3 characters and is turned down here.
    return used == listen.size() - colon - 1 && port > 0 && port <= 65535;
  } catch (const std::exception&) {
    // std::stoi throws when no digits lead the text or the number overflows an int.
    return false;
  }
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"zorvane-collect: receives the game's analytics batches into a SQLite file"};
  std::string listen;
  std::string db;
  cli.add_option("--listen", listen, "HOST:PORT to listen on, e.g. 127.0.0.1:8787")->required();
  cli.add_option("--db", db, "The SQLite file the events go into (created when missing)")
      ->required();
  CLI11_PARSE(cli, argc, argv);
  zv::Log::Init();

  std::string host;
  int port = 0;
  if (!SplitListen(listen, host, port)) {
    std::cerr << "zorvane-collect: --listen takes HOST:PORT with a port of 1 to 65535\n";
    return 2;
  }
  zv::CollectorDatabase database(db);
  if (!database.ok()) {
    std::cerr << "zorvane-collect: cannot use the database " << db << ": " << database.error()
              << "\n";
    return 1;
  }
  // Holds a reference to `database`, which is declared first and so is destroyed last.
  zv::EventCollector collector(database);
  if (collector.Bind(host, port) < 0) {
    std::cerr << "zorvane-collect: cannot listen on " << listen << "\n";
    return 1;
  }
  // Set before the handlers are installed, so the first signal already finds a collector to stop.
  g_collector = &collector;
  std::signal(SIGINT, &OnSignal);
  std::signal(SIGTERM, &OnSignal);
  zv::Log::Info("collector: listening on {}, events into {}", listen, db);
  collector.Run();
  g_collector = nullptr;
  return 0;
}
