/*
 * Checks how remote settings are fetched over HTTP and kept in a cache file, against a server on
 * the loopback interface. Serve chooses the next answer, a fetcher asks for it, and the test then
 * compares the outcome and the cache file's text. Most tests make a new fetcher for each request,
 * so whatever carries over between requests, the ETag included, has to come from disk. The last
 * two tests keep one fetcher and drive it with made-up times through Poll, first with an ordinary
 * client and then with one whose answer is held back.
 */
#include "platform/services/RemoteSettingsFetcher.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "support/LoopbackServer.h"

namespace zv {
namespace {

namespace fs = std::filesystem;
using Outcome = RemoteSettingsFetcher::Outcome;

// Gives an empty string for a file that cannot be opened, so a comparison with expected text fails
// without a separate check.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// A client that does not wait, as the browser's: a started request is answered only when the
/// test lets its answer arrive (then by the real client, on the test's thread).
class DeferredClient final : public HttpClient {
 public:
  // The flag belongs to the test, which sets it, and has to outlive the client because a reference
  // is kept.
  explicit DeferredClient(std::atomic<bool>& arrived) : m_arrived(arrived) {}
  HttpResponse Send(const HttpRequest&) override { return {}; }
  void Start(const HttpRequest& request) override { m_request = request; }
  std::optional<HttpResponse> Take() override {
    // Reading the flag also clears it, so one arrival releases one answer. With no request pending
    // the flag is not touched, because the left side already decides.
    if (!m_request || !m_arrived.exchange(false)) return std::nullopt;
    // The request is taken out before it is sent, so a further Take finds nothing and cannot
    // answer it twice.
    const HttpRequest request = *std::exchange(m_request, std::nullopt);
    return m_real->Send(request);
  }
  bool waits() const override { return false; }

 private:
  std::atomic<bool>& m_arrived;
  std::unique_ptr<HttpClient> m_real = HttpClient::Create();
  std::optional<HttpRequest> m_request;
};

class RemoteSettingsFetcherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Both the process id and the test's name go into the path, so tests run in parallel keep
    // separate caches.
    m_dir = fs::temp_directory_path() /
            ("zorvane-fetch-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(m_dir);
    fs::create_directories(m_dir);
    m_http.server.Get("/settings", [this](const httplib::Request& req, httplib::Response& res) {
      // The server handles requests on threads of its own while the test changes the answer
      // through Serve.
      std::lock_guard lock(m_mutex);
      m_lastIfNoneMatch = req.get_header_value("If-None-Match");
      // A matching ETag wins over the status and body set by Serve. An error status therefore
      // reaches the fetcher only if the ETag sent does not match or none is set.
      if (!m_etag.empty() && m_lastIfNoneMatch == m_etag) {
        res.status = 304;
        return;
      }
      res.status = m_status;
      if (!m_etag.empty()) res.set_header("ETag", m_etag);
      res.set_content(m_body, "application/json");
    });
    m_http.server.Get("/moved", [this](const httplib::Request&, httplib::Response& res) {
      res.set_redirect(m_http.Url("/settings"));
    });
    m_http.Start();
  }
  void TearDown() override { fs::remove_all(m_dir); }

  // Replaces the answer for the requests that follow. With an empty ETag the server sends no such
  // header and does not answer 304.
  void Serve(std::string body, std::string etag = "", int status = 200) {
    std::lock_guard lock(m_mutex);
    m_body = std::move(body);
    m_etag = std::move(etag);
    m_status = status;
  }
  // Each call stands for a fresh start of the program: a new object and client over the same cache
  // file.
  RemoteSettingsFetcher Fetcher(const std::string& path = "/settings") {
    return RemoteSettingsFetcher(m_http.Url(path), cache(), HttpClient::Create());
  }
  fs::path cache() const { return m_dir / "remote-config-cache.json"; }

  fs::path m_dir;
  test::LoopbackServer m_http;
  std::mutex m_mutex;
  std::string m_body;
  std::string m_etag;
  // What the latest request to /settings carried; empty if it had no such header.
  std::string m_lastIfNoneMatch;
  int m_status = 200;
};

TEST_F(RemoteSettingsFetcherTest, KeepsTheAnswerPrivatelyAndAsksAgainConditionally) {
  Serve(R"({"hats_interval": 120})", "\"v1\"");
  EXPECT_EQ(Fetcher().FetchNow(), Outcome::kFetched);
  EXPECT_EQ(ReadAll(cache()), R"({"hats_interval": 120})");
  struct stat st {};
  ASSERT_EQ(::stat(cache().c_str(), &st), 0);
  // Readable and writable by the owner, with no rights for group or others.
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  // A new fetcher (the next start) sends the kept ETag and is told nothing changed.
  EXPECT_EQ(Fetcher().FetchNow(), Outcome::kNotModified);
  EXPECT_EQ(m_lastIfNoneMatch, "\"v1\"");
  EXPECT_EQ(ReadAll(cache()), R"({"hats_interval": 120})");

  // The kept "v1" no longer matches, so the server sends the whole body again.
  Serve(R"({"hats_interval": 60})", "\"v2\"");
  EXPECT_EQ(Fetcher().FetchNow(), Outcome::kFetched);
  EXPECT_EQ(ReadAll(cache()), R"({"hats_interval": 60})");

  // Without the kept answer the ETag is not sent, so the whole settings come back.
  fs::remove(cache());
  EXPECT_EQ(Fetcher().FetchNow(), Outcome::kFetched);
  // A 304 would have been useless here, with no kept text for it to confirm.
  EXPECT_EQ(m_lastIfNoneMatch, "");
}

TEST_F(RemoteSettingsFetcherTest, AnUnusableAnswerLeavesTheKeptOneAsItWas) {
  const std::string good = R"({"jewels_per_day": 12})";
  // The first two cases carry a perfectly good body, so the status alone must be enough to refuse
  // them. The others come with status 200 and must be refused for their content.
  const struct {
    const char* what;
    std::string body;
    int status;
  } cases[] = {
      {"a server error", good, 500},
      {"not found", good, 404},
      {"not JSON", "{oops", 200},
      {"not an object", "[1, 2]", 200},
      {"nested too deep", std::string(100, '[') + std::string(100, ']'), 200},
      {"larger than the reader takes", "{\"a\": \"" + std::string(2u << 20, 'x') + "\"}", 200},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from a freshly kept good answer, so the check of the cache does not lean on
    // the case before.
    Serve(good);
    ASSERT_EQ(Fetcher().FetchNow(), Outcome::kFetched);
    Serve(c.body, "", c.status);
    EXPECT_EQ(Fetcher().FetchNow(), Outcome::kFailed);
    EXPECT_EQ(ReadAll(cache()), good);
  }
}

TEST_F(RemoteSettingsFetcherTest, NoServerOrAPlainRedirectFailsAndKeepsTheAnswer) {
  // The redirect used below leads to this same good answer, so following it would report a fetch.
  // The failure shows that it was refused.
  Serve(R"({"x2_jewels_day": 3})");
  ASSERT_EQ(Fetcher().FetchNow(), Outcome::kFetched);
  // A redirect may only lead to https: this one leads to plain http.
  EXPECT_EQ(Fetcher("/moved").FetchNow(), Outcome::kFailed);
  m_http.Stop();
  EXPECT_EQ(Fetcher().FetchNow(), Outcome::kFailed);
  EXPECT_EQ(ReadAll(cache()), R"({"x2_jewels_day": 3})");
  // A failed fetch leaves no partial file next to the cache.
  EXPECT_FALSE(fs::exists(cache().string() + ".part"));
}

TEST_F(RemoteSettingsFetcherTest, PollFetchesInTheBackgroundAtTheInterval) {
  Serve(R"({"a": 1})");
  RemoteSettingsFetcher fetcher = Fetcher();
  ASSERT_EQ(fetcher.FetchNow(), Outcome::kFetched);
  Serve(R"({"a": 2})");
  // The first poll starts the interval and fetches nothing, so the next fetch is due at 10.0.
  fetcher.Poll(0.0, 10.0);
  fetcher.Poll(9.0, 10.0);  // not yet due
  EXPECT_EQ(ReadAll(cache()), R"({"a": 1})");
  fetcher.Poll(10.5, 10.0);
  // The fetch runs in the background, so the file is watched for up to 400 * 10 ms = 4 s, ending
  // as soon as the new text is there.
  for (int i = 0; i < 400 && ReadAll(cache()) != R"({"a": 2})"; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(ReadAll(cache()), R"({"a": 2})");
}

TEST_F(RemoteSettingsFetcherTest, AClientThatDoesNotWaitIsFinishedAtALaterPoll) {
  Serve(R"({"a": 1})", "\"v1\"");
  std::atomic<bool> arrived{false};
  RemoteSettingsFetcher fetcher(m_http.Url("/settings"), cache(),
                                std::make_unique<DeferredClient>(arrived));
  EXPECT_FALSE(fetcher.waits());
  fetcher.Begin();
  // Finish does not block: while the answer is outstanding it returns no outcome.
  EXPECT_FALSE(fetcher.Finish().has_value()) << "the answer has not come";
  arrived = true;
  EXPECT_EQ(fetcher.Finish(), Outcome::kFetched);
  EXPECT_FALSE(fetcher.Finish().has_value()) << "an outcome is given once";
  EXPECT_EQ(ReadAll(cache()), R"({"a": 1})");

  // Live reload on the polling thread: begun when due, kept when its answer has come.
  Serve(R"({"a": 2})", "\"v2\"");
  fetcher.Poll(0.0, 10.0);
  // Due after 10 s, so the request starts here. The poll at 11.0 finds it still unanswered and
  // leaves the cache alone.
  fetcher.Poll(10.5, 10.0);
  fetcher.Poll(11.0, 10.0);
  EXPECT_EQ(ReadAll(cache()), R"({"a": 1})");
  // Set again because taking the first answer cleared it.
  arrived = true;
  fetcher.Poll(11.5, 10.0);
  // The request carried the ETag kept from the first fetch; the server had moved on to "v2" and
  // sent the whole body.
  EXPECT_EQ(m_lastIfNoneMatch, "\"v1\"");
  EXPECT_EQ(ReadAll(cache()), R"({"a": 2})");
}

}  // namespace
}  // namespace zv
