#pragma once

#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "platform/net/HttpClient.h"

namespace zv {

/// Brings the remote settings from a web address into a file that RemoteSettings reads: the
/// last good answer, kept in the data folder (private, replaced whole) with its ETag beside it,
/// so a start without the server uses what the server said last. An answer that is not a JSON
/// object within the reader's size and nesting limits leaves the kept file as it was.
class RemoteSettingsFetcher {
 public:
  enum class Outcome {
    kFetched,      ///< a new answer was kept
    kNotModified,  ///< the server said the kept answer is still current
    kFailed,       ///< no usable answer: the kept file (if any) stays
  };

  RemoteSettingsFetcher(std::string url, std::filesystem::path cachePath,
                        std::unique_ptr<HttpClient> client);
  ~RemoteSettingsFetcher();
  RemoteSettingsFetcher(const RemoteSettingsFetcher&) = delete;
  RemoteSettingsFetcher& operator=(const RemoteSettingsFetcher&) = delete;

  /// Asks the server now and waits for the answer (at most kTimeoutSeconds).
  Outcome FetchNow();
  /// Asks the server without waiting, for a client that does not wait (the browser's).
  void Begin();
  /// The outcome of the request Begin() started, once its answer is in (and then only once).
  std::optional<Outcome> Finish();
  /// Starts a fetch in the background when `intervalSeconds` of `realTime` have passed since
  /// the last one began and none is under way. The kept file changes whole when it lands. With a
  /// client that does not wait, the fetch is begun here and finished at a later poll.
  void Poll(double realTime, double intervalSeconds);

  const std::filesystem::path& cachePath() const { return m_cachePath; }
  const std::string& url() const { return m_url; }
  /// Whether the client waits for its answers (FetchNow); the browser's only Begin()s.
  bool waits() const { return m_client->waits(); }

  static constexpr double kTimeoutSeconds = 3.0;
  /// The settings reader's own size limit.
  static constexpr std::size_t kMaxBytes = 1u << 20;
  /// Live reload never asks more often than this.
  static constexpr double kMinIntervalSeconds = 5.0;

 private:
  std::filesystem::path EtagPath() const;
  /// The request: conditional on the kept answer's ETag.
  HttpRequest MakeRequest() const;
  /// Keeps a good answer in the file; says what became of it.
  Outcome Keep(const HttpResponse& response);
  /// Writes `text` to `path` through a private temporary file renamed over it.
  static bool WriteAtomically(const std::filesystem::path& path, const std::string& text);
  void JoinWorker();

  std::string m_url;
  std::filesystem::path m_cachePath;
  std::unique_ptr<HttpClient> m_client;
  std::thread m_worker;
  std::atomic<bool> m_busy{false};
  std::optional<double> m_lastStart;
  /// A request Begin() started is under way.
  bool m_begun = false;
};

}  // namespace zv
