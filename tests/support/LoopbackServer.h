#pragma once

#include <httplib.h>

#include <chrono>
#include <string>
#include <thread>

namespace zv::test {

/// An HTTP server on a free loopback port, answering on its own thread until destroyed (or
/// Stop()). Handlers are set on `server` before Start().
class LoopbackServer {
 public:
  ~LoopbackServer() { Stop(); }

  void Start() {
    m_port = server.bind_to_any_port("127.0.0.1");
    m_thread = std::thread([this] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  void Stop() {
    server.stop();
    if (m_thread.joinable()) m_thread.join();
  }
  int port() const { return m_port; }
  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
  }

  httplib::Server server;

 private:
  std::thread m_thread;
  int m_port = 0;
};

}  // namespace zv::test
