/*
 * Asks a web address for the settings and keeps the last good answer in a cache file, with its
 * ETag in a second file. MakeRequest builds the request and Keep judges the answer, whichever way
 * it came. A client that waits is used through FetchNow, which Poll runs on a worker thread; one
 * that does not is driven by Begin and Finish on the caller's thread. m_busy marks the first kind
 * of fetch and m_begun the second, so Poll starts none while its last is under way.
 */
#include "platform/services/RemoteSettingsFetcher.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <utility>

#include "platform/core/JsonLimits.h"
#include "platform/core/Log.h"

namespace zv {
namespace {

constexpr int kStatusOk = 200;
constexpr int kStatusNotModified = 304;
/// An ETag longer than this is not kept (it is only ever sent back).
constexpr std::size_t kMaxEtagChars = 256;

/// An ETag that can go back in a header line: short and printable.
bool UsableEtag(const std::string& etag) {
  if (etag.empty() || etag.size() > kMaxEtagChars) return false;
  // Control characters are refused because a line break would end the header early. Without the
  // cast, bytes from 0x80 up would be negative where char is signed and be refused as well.
  return std::none_of(etag.begin(), etag.end(),
                      [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

// A missing or unusable file gives an empty string, which makes the next request unconditional.
std::string ReadEtag(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return UsableEtag(text) ? text : std::string();
}

}  // namespace

RemoteSettingsFetcher::RemoteSettingsFetcher(std::string url, std::filesystem::path cachePath,
                                             std::unique_ptr<HttpClient> client)
    : m_url(std::move(url)), m_cachePath(std::move(cachePath)), m_client(std::move(client)) {}

// The worker uses this object's members, and destroying a joinable std::thread ends the program.
// Destruction may therefore wait for a running request.
RemoteSettingsFetcher::~RemoteSettingsFetcher() { JoinWorker(); }

void RemoteSettingsFetcher::JoinWorker() {
  if (m_worker.joinable()) m_worker.join();
}

std::filesystem::path RemoteSettingsFetcher::EtagPath() const {
  return std::filesystem::path(m_cachePath.string() + ".etag");
}

bool RemoteSettingsFetcher::WriteAtomically(const std::filesystem::path& path,
                                            const std::string& text) {
  // The temporary file lies beside its target, so the rename stays within one file system and
  // readers see either the old file or the new one.
  const std::string temp = path.string() + ".part";
  // The mode given here applies only to a file being created; a leftover .part file keeps its own
  // until fchmod sets it.
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  ::fchmod(fd, 0600);
  std::size_t done = 0;
  // write may take fewer bytes than asked, so the loop goes on from where it stopped. An error or
  // a zero count leaves done short, which counts as a failure below.
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  // The data is flushed before the rename, so that after a crash the final name does not stand for
  // contents that never reached the disk.
  const bool written = done == text.size() && ::fsync(fd) == 0;
  ::close(fd);
  std::error_code ec;
  if (written) std::filesystem::rename(temp, path, ec);
  if (!written || ec) {
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

HttpRequest RemoteSettingsFetcher::MakeRequest() const {
  HttpRequest request;
  request.url = m_url;
  request.timeoutSeconds = kTimeoutSeconds;
  request.maxBodyBytes = kMaxBytes;
  std::error_code ec;
  // Only a kept answer may be confirmed: without it the server must send the whole settings.
  if (std::filesystem::exists(m_cachePath, ec)) {
    const std::string etag = ReadEtag(EtagPath());
    if (!etag.empty()) request.headers.push_back("If-None-Match: " + etag);
  }
  return request;
}

RemoteSettingsFetcher::Outcome RemoteSettingsFetcher::FetchNow() {
  return Keep(m_client->Send(MakeRequest()));
}

void RemoteSettingsFetcher::Begin() {
  m_client->Start(MakeRequest());
  m_begun = true;
}

std::optional<RemoteSettingsFetcher::Outcome> RemoteSettingsFetcher::Finish() {
  if (!m_begun) return std::nullopt;
  std::optional<HttpResponse> response = m_client->Take();
  // No answer yet: m_begun stays set, and a later call asks again.
  if (!response) return std::nullopt;
  m_begun = false;
  return Keep(*response);
}

RemoteSettingsFetcher::Outcome RemoteSettingsFetcher::Keep(const HttpResponse& response) {
  std::error_code ec;
  if (!response.answered()) {
    Log::Warn("Remote settings: {} did not answer ({}); the settings kept from before stay", m_url,
              response.error);
    return Outcome::kFailed;
  }
  // Nothing is written, so the kept file's stamp stays the same and its reader has no cause to
  // reload.
  if (response.status == kStatusNotModified) return Outcome::kNotModified;
  if (response.status != kStatusOk) {
    Log::Warn("Remote settings: {} answered {}; the settings kept from before stay", m_url,
              response.status);
    return Outcome::kFailed;
  }
  std::string failure;
  const nlohmann::json parsed = ParseBoundedJson(response.body, failure);
  if (!parsed.is_object()) {
    Log::Error(
        "Remote settings: the answer of {} is not a JSON object{}{}; the settings kept "
        "from before stay",
        m_url, failure.empty() ? "" : ": ", failure);
    return Outcome::kFailed;
  }
  // The old ETag goes first, so it never stands beside an answer it does not describe.
  std::filesystem::remove(EtagPath(), ec);
  // If this fails, the ETag is already gone and the next request asks for the whole settings
  // again.
  if (!WriteAtomically(m_cachePath, response.body)) {
    Log::Error("Remote settings: cannot keep the answer in {}", m_cachePath.string());
    return Outcome::kFailed;
  }
  // The outcome does not depend on this write: without an ETag the next request is merely
  // unconditional.
  if (UsableEtag(response.etag)) WriteAtomically(EtagPath(), response.etag);
  return Outcome::kFetched;
}

void RemoteSettingsFetcher::Poll(double realTime, double intervalSeconds) {
  // A client that does not wait is asked for its answer at every poll, on this thread.
  if (m_begun && !Finish()) return;
  if (intervalSeconds <= 0.0 || m_busy.load()) return;
  // An interval of 2 becomes 5, while 60 stays 60. Zero or less has already returned above, which
  // turns periodic fetching off.
  const double interval = std::max(intervalSeconds, kMinIntervalSeconds);
  if (!m_lastStart) m_lastStart = realTime;  // the start's own fetch counts as the first
  // With a first poll at 100 and an interval of 60, the first fetch here starts at 160.
  if (realTime >= *m_lastStart && realTime - *m_lastStart < interval) return;
  m_lastStart = realTime;
  if (!m_client->waits()) {
    Begin();
    return;
  }
  // The previous worker has cleared m_busy, so this wait is short. It is needed because assigning
  // to a joinable std::thread ends the program.
  JoinWorker();
  // Set before the thread starts, so it cannot overwrite the worker's own reset to false.
  m_busy = true;
  m_worker = std::thread([this] {
    // The outcome is dropped here; a new answer shows itself through the changed file.
    FetchNow();
    m_busy = false;
  });
}

}  // namespace zv
