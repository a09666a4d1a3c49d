#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/services/RemoteSettingsFetcher.h"

namespace zv::RemoteConfigSource {

/// The file the remote settings are read from. A file name is that file. A web address is
/// fetched now into the answer kept in `dataDir` (the one from before when the server does not
/// answer), and `fetcher` is made to keep it current; a build without a network client reads
/// the address as a file name, which finds nothing.
std::string Resolve(const std::string& source, const std::filesystem::path& dataDir,
                    std::unique_ptr<RemoteSettingsFetcher>& fetcher);

/// The kept answer's file name in the data folder.
inline constexpr const char* kCacheFile = "remote-config-cache.json";
/// The remote setting that gives the seconds between two looks at the address (0: never).
inline constexpr const char* kIntervalKey = "remote_config_interval";
inline constexpr int kDefaultIntervalSeconds = 300;

}  // namespace zv::RemoteConfigSource
