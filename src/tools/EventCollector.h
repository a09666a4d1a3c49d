#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "tools/CollectorDatabase.h"

namespace httplib {
class Server;
}

namespace zv {

/// The team's analytics collector: POST /events takes a batch of JSON lines (CollectorBatch),
/// stores the good ones and answers {"acked": [seq...], "rejected": [{"line", "seq",
/// "reason"}...]}. A device drops what is acknowledged or rejected and sends the rest again.
/// A batch too large is answered 413, one with too many lines 400, and one the database could
/// not take 503, each acknowledging nothing.
class EventCollector {
 public:
  explicit EventCollector(CollectorDatabase& db);
  ~EventCollector();
  EventCollector(const EventCollector&) = delete;
  EventCollector& operator=(const EventCollector&) = delete;

  /// Binds `host`:`port` (0: any free port); the port bound, or -1.
  int Bind(const std::string& host, int port);
  /// Serves until Stop().
  bool Run();
  void Stop();
  bool running() const;

  /// Answers one batch body: the HTTP status and the JSON it is answered with.
  std::pair<int, std::string> Receive(const std::string& body);

 private:
  CollectorDatabase& m_db;
  std::mutex m_dbMutex;
  std::unique_ptr<httplib::Server> m_server;
};

}  // namespace zv
