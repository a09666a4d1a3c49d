#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/net/HttpClient.h"
#include "platform/services/AnalyticsOutbox.h"

namespace zv {

/// Sends the outbox to the team's collector on a thread of its own: the oldest events first, in
/// batches of JSON lines over POST, each line the queued event with "device" and "seq" added.
/// What the collector acknowledges (or rejects for good) leaves the outbox; after a failure the
/// same batch goes again, waiting twice as long each time (kMinBackoff up to kMaxBackoff).
class AnalyticsUploader {
 public:
  AnalyticsUploader(std::string url, AnalyticsOutbox& outbox, std::unique_ptr<HttpClient> client);
  /// Stops after the request under way (at most kTimeoutSeconds).
  ~AnalyticsUploader();
  AnalyticsUploader(const AnalyticsUploader&) = delete;
  AnalyticsUploader& operator=(const AnalyticsUploader&) = delete;

  /// New events wait: the sender wakes (a backoff still runs out first).
  void Notify();

  std::int64_t acknowledgedCount() const { return m_acknowledged.load(); }
  std::int64_t failureCount() const { return m_failures.load(); }

  static constexpr std::size_t kBatchEvents = 200;
  /// A batch stops growing at this many bytes, well under the collector's limit.
  static constexpr std::size_t kBatchBytes = 256u << 10;
  /// The longest event line a collector takes.
  static constexpr std::size_t kMaxLineBytes = 16u << 10;
  static constexpr double kTimeoutSeconds = 5.0;
  static constexpr double kMinBackoff = 1.0;
  static constexpr double kMaxBackoff = 300.0;

 private:
  void Loop();
  /// Sends the oldest batch; false when it could not be delivered.
  bool SendBatch(bool& empty);

  std::string m_url;
  AnalyticsOutbox& m_outbox;
  std::unique_ptr<HttpClient> m_client;
  std::mutex m_mutex;
  std::condition_variable m_wake;
  bool m_stop = false;
  bool m_pending = true;  ///< the outbox may hold events from before this launch
  std::atomic<std::int64_t> m_acknowledged{0};
  std::atomic<std::int64_t> m_failures{0};
  std::thread m_thread;
};

}  // namespace zv
