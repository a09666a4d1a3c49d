#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/services/RemoteSettings.h"
#include "platform/services/RemoteSettingsFetcher.h"

namespace zv::RemoteConfigSource {

/// Where the remote settings come from: `named` (the command line's file or address), else
/// remote-config.json in the data directory, and in the browser remote-config.json beside the
/// page.
std::string SourceOf(const std::string& named, const std::filesystem::path& dataDir);

/// The game's remote settings from SourceOf(named): `shipped`, the game's own settings, hold
/// while the default source has none (a source named is the whole truth). A web address is
/// fetched now into the answer kept in `dataDir` (the one from before when the server does not
/// answer: its load is then raised as cached, not from the server), and `fetcher` is made to
/// keep it current; a build without a network client reads the address as a file name, which
/// finds nothing. `path` is set to the file the settings are read from.
std::unique_ptr<RemoteSettings> Open(const std::string& named, const std::string& shipped,
                                     const std::filesystem::path& dataDir,
                                     std::unique_ptr<RemoteSettingsFetcher>& fetcher,
                                     std::string& path);

/// For a network client that does not wait (the browser's): begins fetching a web address at
/// the first call and is true once its answer is in, so that the game starts with it; Open()
/// takes the fetch over. True at once for a file, or for a client that waits (Open() fetches).
bool FetchedBeforeStart(const std::string& source, const std::filesystem::path& dataDir);

/// The kept answer's file name in the data folder.
inline constexpr const char* kCacheFile = "remote-config-cache.json";
/// The remote setting that gives the seconds between two looks at the address (0: never).
inline constexpr const char* kIntervalKey = "remote_config_interval";
inline constexpr int kDefaultIntervalSeconds = 300;

}  // namespace zv::RemoteConfigSource
