#include "app/RemoteConfigSource.h"

#include "platform/core/Log.h"
#include "platform/net/HttpClient.h"

namespace zv::RemoteConfigSource {

std::string Resolve(const std::string& source, const std::filesystem::path& dataDir,
                    std::unique_ptr<RemoteSettingsFetcher>& fetcher) {
  fetcher.reset();
  if (!HttpClient::IsWebAddress(source)) return source;
  std::unique_ptr<HttpClient> client = HttpClient::Create();
  if (!client) {
    Log::Warn("Remote settings: this build fetches no web address; {} is not read", source);
    return source;
  }
  fetcher =
      std::make_unique<RemoteSettingsFetcher>(source, dataDir / kCacheFile, std::move(client));
  switch (fetcher->FetchNow()) {
    case RemoteSettingsFetcher::Outcome::kFetched:
      Log::Info("Remote settings: fetched from {}", source);
      break;
    case RemoteSettingsFetcher::Outcome::kNotModified:
      Log::Info("Remote settings: {} confirmed the kept settings", source);
      break;
    case RemoteSettingsFetcher::Outcome::kFailed:
      Log::Info("Remote settings: using the settings kept from {} before, if any", source);
      break;
  }
  return fetcher->cachePath().string();
}

}  // namespace zv::RemoteConfigSource
