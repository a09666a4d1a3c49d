/*
 * Drains the outbox to the collector from one background thread. Loop sleeps until Notify or the
 * destructor wakes it, then calls SendBatch until the outbox comes back empty; a batch that fails
 * stays queued and is tried again after a growing wait. m_mutex guards just the two wake-up flags
 * and is not held during a request, so Notify does not wait for the network.
 */
#include "platform/services/AnalyticsUploader.h"

#include <algorithm>
#include <chrono>
#include <set>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/JsonLimits.h"
#include "platform/core/Log.h"

namespace zv {
namespace {

constexpr int kStatusOk = 200;

}  // namespace

AnalyticsUploader::AnalyticsUploader(std::string url, AnalyticsOutbox& outbox,
                                     std::unique_ptr<HttpClient> client)
    : m_url(std::move(url)), m_outbox(outbox), m_client(std::move(client)) {
  // m_pending starts out true, so the thread looks at the outbox at once, before any Notify.
  m_thread = std::thread([this] { Loop(); });
}

AnalyticsUploader::~AnalyticsUploader() {
  {
    std::lock_guard lock(m_mutex);
    m_stop = true;
  }
  m_wake.notify_all();
  if (m_thread.joinable()) m_thread.join();
}

void AnalyticsUploader::Notify() {
  {
    std::lock_guard lock(m_mutex);
    m_pending = true;
  }
  m_wake.notify_all();
}

void AnalyticsUploader::Loop() {
  double backoff = kMinBackoff;
  for (;;) {
    {
      std::unique_lock lock(m_mutex);
      m_wake.wait(lock, [this] { return m_stop || m_pending; });
      if (m_stop) return;
      // Cleared before the outbox is read: a Notify that comes during the sending sets it again
      // and causes another pass.
      m_pending = false;
    }
    bool empty = false;
    while (!empty) {
      if (SendBatch(empty)) {
        backoff = kMinBackoff;
        continue;
      }
      ++m_failures;
      std::unique_lock lock(m_mutex);
      const auto wait = std::chrono::duration<double>(backoff);
      // Only m_stop ends this wait early. Successive failures wait 1, 2, 4 and so on to 256
      // seconds, then 300, as 512 is capped.
      if (m_wake.wait_for(lock, wait, [this] { return m_stop; })) return;
      backoff = std::min(backoff * 2.0, kMaxBackoff);
    }
  }
}

bool AnalyticsUploader::SendBatch(bool& empty) {
  const std::vector<AnalyticsOutbox::Entry> entries = m_outbox.Front(kBatchEvents);
  empty = entries.empty();
  if (empty) return true;
  std::string body;
  std::set<std::int64_t> sent;
  std::vector<std::int64_t> unreadable;
  for (const AnalyticsOutbox::Entry& entry : entries) {
    std::string error;
    nlohmann::json line = ParseBoundedJson(entry.line, error);
    if (!line.is_object()) {
      unreadable.push_back(entry.seq);
      continue;
    }
    line["device"] = m_outbox.device();
    line["seq"] = entry.seq;
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (text.size() > kMaxLineBytes) {
      // No collector takes it: it would stand at the head of the queue for ever.
      Log::Warn("Analytics: an event of {} bytes is too long to send; dropped", text.size());
      unreadable.push_back(entry.seq);
      continue;
    }
    // The first line goes in whatever its size, so a batch always makes progress. With 262000
    // bytes gathered, a text of 200 would make 262201, over 262144, so it stays queued for the
    // next batch.
    if (!body.empty() && body.size() + text.size() + 1 > kBatchBytes) break;
    body += text;
    body += '\n';
    sent.insert(entry.seq);
  }
  // These go whether or not the request succeeds, or they would fill the front of the queue again.
  m_outbox.Remove(unreadable);
  // Nothing in this batch was fit to send, but `empty` is still false, so Loop fetches the next
  // entries without a backoff.
  if (sent.empty()) return true;

  HttpRequest request{.url = m_url,
                      .method = "POST",
                      .headers = {"Content-Type: application/x-ndjson"},
                      .body = std::move(body),
                      .timeoutSeconds = kTimeoutSeconds,
                      .maxBodyBytes = 1u << 20};
  const HttpResponse response = m_client->Send(request);
  if (response.status != kStatusOk) {
    if (m_failures.load() == 0) {
      Log::Warn("Analytics: the collector {} took no batch ({}); sending again later", m_url,
                response.answered() ? std::to_string(response.status) : response.error);
    }
    return false;
  }
  std::string error;
  const nlohmann::json answer = ParseBoundedJson(response.body, error);
  std::vector<std::int64_t> done;
  // Only numbers sent in this batch count, so an answer cannot remove events still waiting.
  const auto take = [&](const nlohmann::json& seq) {
    if (seq.is_number_integer() && sent.contains(seq.get<std::int64_t>()))
      done.push_back(seq.get<std::int64_t>());
  };
  if (answer.is_object() && answer.contains("acked") && answer["acked"].is_array()) {
    for (const nlohmann::json& seq : answer["acked"]) take(seq);
  }
  const std::size_t acked = done.size();
  if (answer.is_object() && answer.contains("rejected") && answer["rejected"].is_array()) {
    for (const nlohmann::json& r : answer["rejected"]) {
      if (r.is_object() && r.contains("seq")) take(r["seq"]);
    }
  }
  if (done.size() > acked)
    Log::Warn("Analytics: the collector rejected {} events for good", done.size() - acked);
  // A 200 that settles none of the events is a failure too; otherwise Loop would resend the same
  // batch without pause.
  if (done.empty()) return false;
  m_outbox.Remove(done);
  m_acknowledged += static_cast<std::int64_t>(acked);
  return true;
}

}  // namespace zv
