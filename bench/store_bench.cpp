// Cost of the preference store's durable commit, paid by every save the game makes.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/store/SqlitePrefStore.h"

namespace {

namespace fs = std::filesystem;

/// A fresh directory under the system's temporary directory, removed afterwards.
class BenchDir {
 public:
  explicit BenchDir(const char* name)
      : m_path(fs::temp_directory_path() / ("zv-bench-" + std::to_string(getpid()) + "-" + name)) {
    fs::remove_all(m_path);
    fs::create_directories(m_path);
  }
  ~BenchDir() {
    std::error_code ec;
    fs::remove_all(m_path, ec);
  }
  BenchDir(const BenchDir&) = delete;
  BenchDir& operator=(const BenchDir&) = delete;
  fs::path File() const { return m_path / zv::SqlitePrefStore::kFileName; }

 private:
  fs::path m_path;
};

/// Fills the store with the number of keys a played-in save holds.
void Populate(zv::SqlitePrefStore& store) {
  for (int i = 0; i < 200; ++i) store.SetInt("key_" + std::to_string(i), i);
  store.SetString("lastSession", "638712345678901234");
  store.Save();
}

void BM_CommittedWrite(benchmark::State& state) {
  BenchDir dir("write");
  zv::SqlitePrefStore store(dir.File());
  Populate(store);
  int coins = 0;
  for (auto _ : state) {
    store.SetInt("num_coins", ++coins);
    if (!store.Save()) state.SkipWithError("save failed");
  }
}
BENCHMARK(BM_CommittedWrite)->Unit(benchmark::kMicrosecond);

void BM_CachedRead(benchmark::State& state) {
  BenchDir dir("read");
  zv::SqlitePrefStore store(dir.File());
  Populate(store);
  for (auto _ : state) benchmark::DoNotOptimize(store.GetInt("key_137"));
}
BENCHMARK(BM_CachedRead);

void BM_Open(benchmark::State& state) {
  BenchDir dir("open");
  {
    zv::SqlitePrefStore store(dir.File());
    Populate(store);
  }
  for (auto _ : state) {
    zv::SqlitePrefStore store(dir.File());
    benchmark::DoNotOptimize(store.GetInt("key_1"));
  }
}
BENCHMARK(BM_Open)->Unit(benchmark::kMicrosecond);

}  // namespace
