/*
 * Serves the collector over HTTP and turns each posted batch into a status and a JSON answer. The
 * constructor sets up the routes, Bind takes the port and Run then blocks in the server until
 * Stop. The /events route only passes the body to Receive, which parses it, stores the good events
 * under a lock and reports the fate of each line.
 */
#include "tools/EventCollector.h"

#include <httplib.h>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/services/JsonLinesLog.h"

namespace zv {
namespace {

constexpr int kOk = 200;
constexpr int kBadRequest = 400;
constexpr int kTooLarge = 413;
constexpr int kUnavailable = 503;

std::string Answer(const nlohmann::json& acked, const nlohmann::json& rejected,
                   const std::string& error = {}) {
  nlohmann::json answer{{"acked", acked}, {"rejected", rejected}};
  if (!error.empty()) answer["error"] = error;
  return answer.dump();
}

}  // namespace

EventCollector::EventCollector(CollectorDatabase& db)
    : m_db(db), m_server(std::make_unique<httplib::Server>()) {
  // httplib itself turns down larger bodies on the way in; Receive checks again for callers that
  // reach it without the server.
  m_server->set_payload_max_length(CollectorBatch::kMaxBodyBytes);
  m_server->Post("/events", [this](const httplib::Request& req, httplib::Response& res) {
    auto [status, body] = Receive(req.body);
    res.status = status;
    res.set_content(body, "application/json");
  });
  m_server->Get("/health", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("{\"ok\": true}", "application/json");
  });
}

EventCollector::~EventCollector() { Stop(); }

int EventCollector::Bind(const std::string& host, int port) {
  // With port 0 the system picks the port, and the return value is the way to learn which.
  if (port == 0) return m_server->bind_to_any_port(host);
  return m_server->bind_to_port(host, port) ? port : -1;
}

bool EventCollector::Run() { return m_server->listen_after_bind(); }
void EventCollector::Stop() { m_server->stop(); }
bool EventCollector::running() const { return m_server->is_running(); }

std::pair<int, std::string> EventCollector::Receive(const std::string& body) {
  // An explicit array, because a default json value would be written as null instead of [].
  const nlohmann::json none = nlohmann::json::array();
  if (body.size() > CollectorBatch::kMaxBodyBytes)
    return {kTooLarge, Answer(none, none, "the batch is too large")};
  CollectorBatch batch = CollectorBatch::Parse(body);
  if (!batch.refusal.empty()) return {kBadRequest, Answer(none, none, batch.refusal)};
  {
    // httplib handles requests on several threads, while the database has one connection, one
    // insert statement and one error text. The error is therefore read under the same lock.
    std::lock_guard lock(m_dbMutex);
    if (!m_db.Store(batch.events, JsonLinesLog::TimeStamp())) {
      Log::Error("collector: the batch could not be stored: {}", m_db.error());
      return {kUnavailable, Answer(none, none, "the batch could not be stored")};
    }
  }
  // Reached only after the commit. Events that were already stored are listed too, so a device
  // that missed an earlier answer can drop them.
  nlohmann::json acked = nlohmann::json::array();
  for (const CollectedEvent& e : batch.events) acked.push_back(e.seq);
  nlohmann::json rejected = nlohmann::json::array();
  for (const RejectedLine& r : batch.rejected) {
    rejected.push_back({{"line", r.line}, {"seq", r.seq}, {"reason", r.reason}});
  }
  if (!batch.rejected.empty())
    Log::Warn("collector: {} of a batch's lines rejected, the first: {}", batch.rejected.size(),
              batch.rejected.front().reason);
  // The status is 200 even when every line was rejected; the sender has to read the two lists.
  return {kOk, Answer(acked, rejected)};
}

}  // namespace zv
