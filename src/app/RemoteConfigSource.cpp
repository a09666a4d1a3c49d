/*
 * Settles where the remote settings are read from and opens a RemoteSettings on a local file. With
 * a network client, a web address is read through its cache file: the fetch comes first, then the
 * settings are opened on what it left. That fetch may have begun earlier in FetchedBeforeStart(),
 * which is called repeatedly until it returns true. Its fetcher and outcome wait in one
 * process-wide slot, which Open() empties when the address matches.
 */
#include "app/RemoteConfigSource.h"

#include <optional>
#include <utility>

#include "platform/core/Log.h"
#include "platform/net/HttpClient.h"
#include "platform/net/WebHttpClient.h"

namespace zv::RemoteConfigSource {
namespace {

using Outcome = RemoteSettingsFetcher::Outcome;

/// The fetch begun before the game started (the browser's), until Open() takes it over.
struct EarlyFetch {
  std::unique_ptr<RemoteSettingsFetcher> fetcher;
  // Set only once `fetcher` is, and cleared along with it, so a held outcome means there is a
  // fetcher to ask for its url().
  std::optional<Outcome> outcome;
};

EarlyFetch& Early() {
  static EarlyFetch early;
  return early;
}

std::unique_ptr<RemoteSettingsFetcher> MakeFetcher(const std::string& source,
                                                   const std::filesystem::path& dataDir) {
  std::unique_ptr<HttpClient> client = HttpClient::Create();
  if (!client) return nullptr;
  return std::make_unique<RemoteSettingsFetcher>(source, dataDir / kCacheFile, std::move(client));
}

}  // namespace

std::string SourceOf(const std::string& named, const std::filesystem::path& dataDir) {
  if (!named.empty()) return named;
#ifdef __EMSCRIPTEN__
  (void)dataDir;
  return WebHttpClient::BesideThePage("remote-config.json");
#else
  return (dataDir / "remote-config.json").string();
#endif
}

bool FetchedBeforeStart(const std::string& source, const std::filesystem::path& dataDir) {
  if (!HttpClient::IsWebAddress(source)) return true;
  EarlyFetch& early = Early();
  if (!early.fetcher || early.fetcher->url() != source) {
    // A different address drops the old fetch with its outcome, so one source's answer is not
    // taken for another's.
    early = {};
    early.fetcher = MakeFetcher(source, dataDir);
    if (!early.fetcher || early.fetcher->waits()) {
      early = {};
      return true;
    }
    early.fetcher->Begin();
  }
  // Finish() is polled until it gives an outcome; from then on the stored one answers.
  if (!early.outcome) early.outcome = early.fetcher->Finish();
  return early.outcome.has_value();
}

std::unique_ptr<RemoteSettings> Open(const std::string& named, const std::string& shipped,
                                     const std::filesystem::path& dataDir,
                                     std::unique_ptr<RemoteSettingsFetcher>& fetcher,
                                     std::string& path) {
  const std::string source = SourceOf(named, dataDir);
  // The data directory's own file, or the page's, gives way to the game's settings while absent.
  auto settings = [&](const std::string& file) {
    path = file;
    return std::make_unique<RemoteSettings>(file, named.empty() ? shipped : "");
  };
  // Cleared first, so a source that is a plain file leaves the caller without a fetcher.
  fetcher.reset();
  if (!HttpClient::IsWebAddress(source)) return settings(source);
  // Also covers "not asked yet": a client that does not wait and has no early answer starts from
  // the cache, as after a failed fetch.
  Outcome outcome = Outcome::kFailed;
  if (EarlyFetch& early = Early(); early.outcome && early.fetcher->url() == source) {
    fetcher = std::move(early.fetcher);
    outcome = *early.outcome;
    early = {};
  } else {
    fetcher = MakeFetcher(source, dataDir);
    if (!fetcher) {
      Log::Warn("Remote settings: this build fetches no web address; {} is not read", source);
      return settings(source);
    }
    // A client that does not wait, not asked before the start, asks at the interval.
    if (fetcher->waits()) outcome = fetcher->FetchNow();
  }
  std::unique_ptr<RemoteSettings> remote = settings(fetcher->cachePath().string());
  std::error_code ec;
  // With the error_code a failed lookup counts as no cache instead of throwing.
  const bool kept = std::filesystem::exists(fetcher->cachePath(), ec);
  switch (outcome) {
    case Outcome::kFetched:
      Log::Info("Remote settings: fetched from {}", source);
      break;
    case Outcome::kNotModified:
      Log::Info("Remote settings: {} confirmed the cached settings", source);
      break;
    case Outcome::kFailed:
      if (kept) {
        Log::Info("Remote settings: using the settings cached from {} before", source);
        remote->MarkNextLoadCached();
      } else {
        Log::Info("Remote settings: nothing cached from {} before", source);
      }
      break;
  }
  return remote;
}

}  // namespace zv::RemoteConfigSource
