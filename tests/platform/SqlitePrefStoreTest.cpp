/*
 * Checks the two PrefStore back ends: first the rules they share, run against both through one
 * parameterised suite, then what the SQLite store leaves on disk. The durable tests mostly follow
 * one path: a store opened in an inner block writes and saves, the block's end destroys it, and a
 * second store, raw SQL or a byte comparison then examines the file. Helpers build files the store
 * did not write, out of SQL or plain bytes. Forked children play the killed process and the full
 * disk, and hand their verdict back as an exit code or a byte on a pipe. The fixtures own a
 * temporary directory per test, so tests do not meet each other's files.
 */
#include "platform/store/SqlitePrefStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <cfloat>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/store/MemoryPrefStore.h"

namespace zv {
namespace {

namespace fs = std::filesystem;

/// A directory of its own for one test, removed with everything in it afterwards.
class TempDir {
 public:
  // The process id keeps test binaries running side by side apart, the counter keeps directories
  // within one process apart: the third one made by process 4100 is "zv-prefs-4100-3". The path is
  // cleared first because an earlier process with the same id may have died before its cleanup.
  TempDir() {
    static int counter = 0;
    m_path = fs::temp_directory_path() /
             ("zv-prefs-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
    fs::remove_all(m_path);
    fs::create_directories(m_path);
  }
  // The error_code overload ignores a removal that fails; an exception leaving a destructor would
  // end the whole test run.
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(m_path, ec);
  }
  // Not copyable: two owners of one path would mean the first to go deletes the directory under
  // the other.
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const fs::path& Path() const { return m_path; }

 private:
  fs::path m_path;
};

// A file that cannot be opened reads as an empty string, so callers that must tell missing from
// empty check for existence themselves.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary, flushed and closed at the end of the statement, so the bytes are in
// the file by the time a store opens it.
void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

/// Runs SQL on a database file directly, to build files the store did not write. With
/// `keepLog` the connection closes without folding its write-ahead log into the file, as a
/// killed process would leave it.
void Exec(const fs::path& path, const std::string& sql, bool keepLog = false) {
  sqlite3* db = nullptr;
  // A failed ASSERT returns from this helper and not from the test that called it; callers that
  // depend on the file check HasFatalFailure() afterwards.
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  // Has to be set before the close below: by default the last connection to close checkpoints the
  // log into the file and deletes it.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, keepLog ? 1 : 0, nullptr);
  char* error = nullptr;
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  // The text is copied before SQLite's buffer is freed, and the result is asserted last so that
  // the connection is closed even when the SQL failed.
  const std::string message = error != nullptr ? error : "";
  sqlite3_free(error);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << message;
}

/// One row of a query on a database file as text columns joined by '|'.
std::string QueryRow(const fs::path& path, const std::string& sql, const std::string& key = {}) {
  // An error and a query without rows both come back as an empty string, which differs from the
  // counts and kinds the callers expect; a NULL column adds an empty field.
  sqlite3* db = nullptr;
  sqlite3_stmt* stmt = nullptr;
  std::string row;
  if (sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
      sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK) {
    if (sqlite3_bind_parameter_count(stmt) > 0) {
      // Bound with its length, not as a C string, so a key with a nul inside, such as the 7-byte
      // "nul\0key", is looked up whole.
      sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    }
    if (sqlite3_step(stmt) == SQLITE_ROW) {
      for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
        const auto* text = sqlite3_column_text(stmt, i);
        row += (i > 0 ? "|" : "") +
               std::string(text != nullptr ? reinterpret_cast<const char*>(text) : "");
      }
    }
  }
  // The statement goes first, since sqlite3_close refuses a connection that still has one open.
  // Both calls accept null, so the failure paths need no branch.
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return row;
}

// Looks at the directory's direct entries, in whatever order the file system gives them, so
// callers test for emptiness or count and do not rely on positions.
std::vector<fs::path> FilesStartingWith(const fs::path& dir, const std::string& prefix) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().filename().string().starts_with(prefix)) found.push_back(entry.path());
  }
  return found;
}

// ---------------------------------------------------------------------------------------------
// The rules both back ends share.

struct Backend {
  const char* name;
  // A factory instead of an instance, so that each test starts with a new store under its own
  // directory.
  std::function<std::unique_ptr<PrefStore>(const fs::path&)> make;
};

// Found by GoogleTest through argument-dependent lookup; without it a failing parameter would be
// printed as raw bytes.
void PrintTo(const Backend& c, std::ostream* out) { *out << c.name; }

class PrefStoreRules : public ::testing::TestWithParam<Backend> {
 protected:
  // Declared before the store on purpose: members are built in order and destroyed in reverse, so
  // the directory exists when the store opens its file and outlives it.
  TempDir m_dir;
  std::unique_ptr<PrefStore> m_store = GetParam().make(m_dir.Path() / SqlitePrefStore::kFileName);
};

TEST_P(PrefStoreRules, ReadsOfAnotherKindGiveTheDefaultButAWholeNumberReadsAsAFloat) {
  PrefStore& store = *m_store;
  store.SetInt("i", 5);
  store.SetFloat("f", 2.5f);
  store.SetString("s", "7");

  EXPECT_EQ(store.GetInt("i", -1), 5);
  EXPECT_EQ(store.GetFloat("i", -1.0f), 5.0f) << "a whole number reads as its value";
  EXPECT_EQ(store.GetString("i", "def"), "def");
  EXPECT_EQ(store.GetFloat("f", -1.0f), 2.5f);
  EXPECT_EQ(store.GetInt("f", -1), -1);
  EXPECT_EQ(store.GetString("s", "def"), "7");
  // The text is "7" so that a store which parsed strings would answer 7 here and be caught; the
  // kind decides, not what the text looks like.
  EXPECT_EQ(store.GetInt("s", -1), -1);
  EXPECT_EQ(store.GetInt("absent", -1), -1);

  // A write of another kind replaces the kind.
  store.SetString("i", "now text");
  EXPECT_EQ(store.GetInt("i", -1), -1);
  EXPECT_EQ(store.GetString("i"), "now text");
  EXPECT_TRUE(store.Save());
}

TEST_P(PrefStoreRules, HasDeleteAndDeleteAll) {
  PrefStore& store = *m_store;
  store.SetInt("a", 1);
  store.SetInt("b", 2);
  EXPECT_TRUE(store.HasKey("a"));
  EXPECT_FALSE(store.HasKey("A"));
  store.DeleteKey("a");
  // Deleting an absent key has to be a no-op; the check on "b" below shows that nothing else went
  // with it.
  store.DeleteKey("never there");
  EXPECT_FALSE(store.HasKey("a"));
  EXPECT_EQ(store.GetInt("a", 9), 9);
  EXPECT_TRUE(store.HasKey("b"));

  store.DeleteAll();
  EXPECT_FALSE(store.HasKey("b"));
  // Written after the clear but before any save, so the clear must not swallow it when the two are
  // committed together.
  store.SetInt("c", 3);
  EXPECT_EQ(store.GetInt("c"), 3);
  EXPECT_TRUE(store.Save());
}

TEST_P(PrefStoreRules, RefusesNaNAndKeepsThePreviousValue) {
  m_store->SetFloat("f", 1.5f);
  // SQLite turns a NaN bound as a double into NULL, so a stored NaN could not come back as a
  // float. The Save below shows that the refused write leaves nothing behind that makes a commit
  // fail.
  m_store->SetFloat("f", std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(m_store->GetFloat("f"), 1.5f);
  EXPECT_TRUE(m_store->Save());
}

TEST_P(PrefStoreRules, ABatchHoldsItsSavesForOneCommitAtItsEnd) {
  PrefStore& store = *m_store;
  // Batches nest: this call opens the outer one and PrefBatch opens another for its scope. Save
  // reports true while a batch is open although nothing is committed yet; the commit comes when
  // EndBatch closes the outermost one.
  store.BeginBatch();
  store.SetInt("total_coins", 150);
  EXPECT_TRUE(store.Save());
  {
    PrefBatch inner(store);
    store.SetInt("num_coins", 50);
    EXPECT_TRUE(store.Save());
  }
  EXPECT_TRUE(store.InBatch()) << "the inner batch does not commit";
  // The evidence of a commit differs by back end, a counter here and the file's contents below.
  // The cast gives null for the other store, which skips the block.
  if (auto* memory = dynamic_cast<MemoryPrefStore*>(&store)) {
    EXPECT_EQ(memory->SaveCount(), 0);
  }
  if (dynamic_cast<SqlitePrefStore*>(&store)) {
    // QueryRow reads through a second connection, which sees committed rows alone. The pattern
    // matches both total_coins and num_coins, so the count goes from 0 here to 2 after EndBatch.
    EXPECT_EQ(QueryRow(m_dir.Path() / SqlitePrefStore::kFileName,
                       "SELECT count(*) FROM prefs WHERE key LIKE '%coins'"),
              "0")
        << "nothing reaches the file before the batch ends";
  }
  EXPECT_TRUE(store.EndBatch());
  EXPECT_FALSE(store.InBatch());
  if (auto* memory = dynamic_cast<MemoryPrefStore*>(&store)) {
    // Two held saves plus the end of the batch add up to one save, not three.
    EXPECT_EQ(memory->SaveCount(), 1);
  }
  if (dynamic_cast<SqlitePrefStore*>(&store)) {
    EXPECT_EQ(QueryRow(m_dir.Path() / SqlitePrefStore::kFileName,
                       "SELECT count(*) FROM prefs WHERE key LIKE '%coins'"),
              "2");
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, PrefStoreRules,
                         ::testing::Values(Backend{"Memory",
                                                   [](const fs::path&) {
                                                     return std::unique_ptr<PrefStore>(
                                                         new MemoryPrefStore);
                                                   }},
                                           Backend{"Sqlite",
                                                   [](const fs::path& path) {
                                                     return std::unique_ptr<PrefStore>(
                                                         new SqlitePrefStore(path));
                                                   }}),
                         [](const ::testing::TestParamInfo<Backend>& backend) {
                           // Becomes the last part of the test's name, as in
                           // Backends/PrefStoreRules.HasDeleteAndDeleteAll/Memory. GoogleTest
                           // wants these unique and made of letters, digits and underscores, which
                           // limits what a Backend may be called.
                           return std::string(backend.param.name);
                         });

TEST(MemoryPrefStore, TracksSaves) {
  MemoryPrefStore store;
  EXPECT_FALSE(store.HasUnsavedChanges());
  store.SetInt("a", 1);
  EXPECT_TRUE(store.HasUnsavedChanges());
  EXPECT_TRUE(store.Save());
  EXPECT_FALSE(store.HasUnsavedChanges());
  EXPECT_EQ(store.SaveCount(), 1);
}

TEST(MemoryPrefStore, SnapshotHasTheDurableStoresShape) {
  TempDir dir;
  MemoryPrefStore memory;
  SqlitePrefStore durable(dir.Path() / SqlitePrefStore::kFileName);
  // The casts give the list one element type; the two pointer types could not be deduced together.
  // Both stores then run the same sequence, including a key that is set and deleted before the
  // save and must leave no trace.
  for (PrefStore* store : {static_cast<PrefStore*>(&memory), static_cast<PrefStore*>(&durable)}) {
    store->SetInt("num_coins", -7);
    store->SetFloat("volume", 0.1f);
    store->SetString("name", "rider");
    store->SetInt("gone", 1);
    store->DeleteKey("gone");
    store->Save();
  }
  EXPECT_EQ(memory.Snapshot(), durable.Snapshot());
  // Comparing the two snapshots would not notice a change of shape made in both, so the text is
  // pinned as well: keys come out sorted although written as num_coins, volume, name, and the kind
  // stands before its value.
  EXPECT_EQ(
      memory.Snapshot().dump(),
      R"({"name":["string","rider"],"num_coins":["int",-7],"volume":["float",0.10000000149011612]})")
      << "a float widens to the double it is exactly";
}

// ---------------------------------------------------------------------------------------------
// The durable store.

class SqlitePrefStoreTest : public ::testing::Test {
 protected:
  // Comes before m_path, whose initialiser uses it. There is no store in the fixture, because
  // these tests decide for themselves when one opens and closes.
  TempDir m_dir;
  fs::path m_path = m_dir.Path() / SqlitePrefStore::kFileName;
};

TEST_F(SqlitePrefStoreTest, ValuesRoundTripVerbatimAcrossReopen) {
  using Value = std::variant<int, float, std::string>;
  struct Case {
    std::string key;
    Value value;
    const char* storage;  // the kind and SQLite storage type on disk
  };
  // The rows aim at ways to lose a value: the limits of int and float, a sign on zero, a whole
  // float that must stay REAL on disk, digits with a leading zero that must stay text, and quotes
  // or SQL that would break a statement built by pasting strings. Literals with a nul inside need
  // the explicit length, or the string would end at the nul.
  const Case cases[] = {
      {"int max", INT_MAX, "int|integer"},
      {"int min", INT_MIN, "int|integer"},
      {"zero", 0, "int|integer"},
      {"tenth", 0.1f, "float|real"},
      {"negative zero", -0.0f, "float|real"},
      {"smallest denormal", std::numeric_limits<float>::denorm_min(), "float|real"},
      {"float max", FLT_MAX, "float|real"},
      {"infinity", -std::numeric_limits<float>::infinity(), "float|real"},
      {"whole float", 3.0f, "float|real"},
      {"empty", std::string(), "string|text"},
      {"digits", std::string("0123"), "string|text"},
      {"unicode", std::string("金币 💎 Ünïcödé"), "string|text"},
      {"embedded nul", std::string("a\0b", 3), "string|text"},
      {"'; DROP TABLE prefs; --", std::string("x'); DELETE FROM prefs; --"), "string|text"},
      {"\"double\" 'single' `back` [br] %_?1:a@b$c", 1, "int|integer"},
      {"", 2, "int|integer"},
      {"ключ 🔑", std::string("значение"), "string|text"},
      {std::string("nul\0key", 7), 3, "int|integer"},
  };
  {
    SqlitePrefStore store(m_path);
    ASSERT_TRUE(store.IsOpen());
    for (const Case& c : cases) {
      std::visit(
          [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            // The branches must be `if constexpr`: the visitor is compiled once per alternative,
            // and SetInt with a string would not compile.
            if constexpr (std::is_same_v<T, int>) store.SetInt(c.key, v);
            if constexpr (std::is_same_v<T, float>) store.SetFloat(c.key, v);
            if constexpr (std::is_same_v<T, std::string>) store.SetString(c.key, v);
          },
          c.value);
    }
    ASSERT_TRUE(store.Save());
  }

  // WAL mode is recorded in the database file itself, so a separate connection sees what the store
  // chose.
  EXPECT_EQ(QueryRow(m_path, "PRAGMA journal_mode"), "wal");
  // Equal counts mean that no two keys fell together and none was dropped, the empty key and the
  // one with a nul included.
  EXPECT_EQ(QueryRow(m_path, "SELECT count(*) FROM prefs"), std::to_string(std::size(cases)));
  SqlitePrefStore store(m_path);
  EXPECT_FALSE(store.MovedAsidePath());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(QueryRow(m_path, "SELECT kind, typeof(value) FROM prefs WHERE key = ?1", c.key),
              c.storage);
    ASSERT_TRUE(store.HasKey(c.key));
    if (const int* i = std::get_if<int>(&c.value)) {
      // The default -7 is not among the stored values, so a row that failed to load cannot pass by
      // accident.
      EXPECT_EQ(store.GetInt(c.key, -7), *i);
    }
    if (const float* f = std::get_if<float>(&c.value)) {
      // Bits are compared because -0.0f == 0.0f is true: a lost sign, 0x80000000 turned into 0,
      // would slip through an ordinary comparison.
      EXPECT_EQ(std::bit_cast<std::uint32_t>(store.GetFloat(c.key, -7.0f)),
                std::bit_cast<std::uint32_t>(*f));
    }
    if (const auto* s = std::get_if<std::string>(&c.value)) {
      EXPECT_EQ(store.GetString(c.key, "def"), *s);
    }
  }
}

TEST_F(SqlitePrefStoreTest, SavedChangesPersistAndUnsavedOnesAreLost) {
  {
    SqlitePrefStore store(m_path);
    store.SetInt("a", 1);
    store.SetInt("b", 2);
    store.SetInt("c", 3);
    ASSERT_TRUE(store.Save());
    // The second save must carry deletions and overwrites as well as new keys. "b" goes 2, 20,
    // then 200 without a save, so the reopened store has to read 20.
    store.DeleteKey("a");
    store.SetInt("b", 20);
    ASSERT_TRUE(store.Save());
    // Not saved: every one of these is gone after the reopen.
    store.SetInt("b", 200);
    store.SetString("new", "x");
    store.DeleteKey("c");
  }
  {
    SqlitePrefStore store(m_path);
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_EQ(store.GetInt("b"), 20);
    EXPECT_EQ(store.GetInt("c"), 3);
    EXPECT_FALSE(store.HasKey("new"));
    // The block ends without a save, so destroying the store must not commit what is pending.
    store.DeleteAll();
  }
  {
    SqlitePrefStore store(m_path);
    EXPECT_TRUE(store.HasKey("b"));  // the unsaved DeleteAll was dropped
    store.SetInt("before clear", 1);
    // Order within one save matters: the clear wipes the key set before it and the rows already in
    // the file, but not the key set after it.
    store.DeleteAll();
    store.SetInt("after clear", 2);
    ASSERT_TRUE(store.Save());
  }
  SqlitePrefStore store(m_path);
  EXPECT_FALSE(store.HasKey("b"));
  EXPECT_FALSE(store.HasKey("c"));
  EXPECT_FALSE(store.HasKey("before clear"));
  EXPECT_EQ(store.GetInt("after clear"), 2);
}

TEST_F(SqlitePrefStoreTest, CreatesTheDataDirectory) {
  const fs::path nested = m_dir.Path() / "a" / "b" / SqlitePrefStore::kFileName;
  {
    SqlitePrefStore store(nested);
    store.SetInt("k", 1);
    ASSERT_TRUE(store.Save());
  }
  // The temporary store opens, reads and closes within this one statement, so the value can only
  // come from the file.
  EXPECT_EQ(SqlitePrefStore(nested).GetInt("k"), 1);
}

TEST_F(SqlitePrefStoreTest, AnUnusablePathLeavesItAloneAndPlaysOnInMemory) {
  fs::create_directories(m_path);  // a directory where the file should be
  SqlitePrefStore store(m_path);
  EXPECT_FALSE(store.IsOpen());
  // A directory in the way is not a damaged save, so it must not be renamed like one.
  EXPECT_FALSE(store.MovedAsidePath());
  store.SetInt("k", 4);
  EXPECT_EQ(store.GetInt("k"), 4);
  EXPECT_FALSE(store.Save());
  // Asked twice because the change is still waiting: a second call must not report success just
  // because the first one tried.
  EXPECT_FALSE(store.Save());
  EXPECT_TRUE(fs::is_directory(m_path));
}

TEST_F(SqlitePrefStoreTest, TheFileAndTheDirectoryItCreatesArePrivate) {
  const fs::path dir = m_dir.Path() / "data";
  const fs::path path = dir / SqlitePrefStore::kFileName;
  {
    SqlitePrefStore store(path);
    store.SetInt("k", 1);
    ASSERT_TRUE(store.Save());
    // Checked while the store is open, since closing the last connection normally removes the
    // "-wal" file. The log holds the same values as the database, so it needs the same owner-only
    // mode.
    for (const fs::path& file : {path, fs::path(path.string() + "-wal")})
      EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
                fs::perms::owner_read | fs::perms::owner_write)
          << file;
  }
  EXPECT_EQ(fs::status(dir).permissions() & fs::perms::all, fs::perms::owner_all);
  // A save written by an older version with open modes is made private at its next open.
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                            fs::perms::others_read);
  SqlitePrefStore again(path);
  EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}

/// Runs `body` in a child process whose files cannot grow at all, as on a full disk; the
/// child's exit code is returned (0 when every check in it held).
int InChildOnAFullDisk(const std::function<int()>& body) {
  const pid_t child = fork();
  if (child == 0) {
    // Writing past the limit raises SIGXFSZ, which kills the process by default. With the signal
    // ignored the write fails with an error instead, and that is what the store has to handle.
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    // The soft limit alone is lowered, so a body can raise it back to the hard limit later and
    // play the disk getting room again.
    limit.rlim_cur = 0;
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(100);
    // _exit skips static destructors and exit handlers, and the fixture's destructor does not run
    // here either, so the child does not delete the directory the parent still uses. 100 and 200
    // lie outside the small codes the bodies return.
    _exit(body());
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 200;
}

TEST_F(SqlitePrefStoreTest, AFileThatCannotBeOpenedForWritingIsReadLeftAloneAndRetried) {
  {
    SqlitePrefStore store(m_path);
    store.SetInt("num_coins", 1234);
    store.SetString("char_shop", "101");
    ASSERT_TRUE(store.Save());
  }
  const std::string before = ReadBytes(m_path);
  // The returned number names the check that failed: 1 to 6 in order, 0 for none.
  const int code = InChildOnAFullDisk([this] {
    SqlitePrefStore store(m_path);
    if (store.IsOpen()) return 1;
    if (!store.SaveFailing()) return 2;
    // Though the store is not open for writing, the saved values must still be readable, not
    // replaced by defaults.
    if (store.GetInt("num_coins") != 1234 || store.GetString("char_shop") != "101") return 3;
    store.SetInt("num_coins", 1300);
    if (store.Save()) return 4;
    if (store.GetInt("num_coins") != 1300) return 5;
    // Room again: the next save opens the file and writes what waited.
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_FSIZE, &limit);
    // A second change on top of the waiting 1300. The one save below has to open the file and
    // write both, while the untouched char_shop stays as it was.
    store.SetInt("level", 3);
    if (!store.Save() || store.SaveFailing() || !store.IsOpen()) return 6;
    return 0;
  });
  ASSERT_EQ(code, 0);
  SqlitePrefStore store(m_path);
  EXPECT_EQ(store.GetInt("num_coins"), 1300);
  EXPECT_EQ(store.GetInt("level"), 3);
  EXPECT_EQ(store.GetString("char_shop"), "101");
  EXPECT_NE(ReadBytes(m_path), std::string()) << before.size();
}

TEST_F(SqlitePrefStoreTest, AFullDiskLeavesTheFileUntouched) {
  {
    SqlitePrefStore store(m_path);
    store.SetInt("num_coins", 77);
    ASSERT_TRUE(store.Save());
  }
  const std::string before = ReadBytes(m_path);
  ASSERT_EQ(InChildOnAFullDisk([this] {
              SqlitePrefStore store(m_path);
              store.SetInt("num_coins", 78);
              // Exit code 1 means the save claimed success, 2 that it failed but gave a reason
              // other than a full disk.
              if (store.Save()) return 1;
              // The player is told that space is what is missing.
              return store.saveProblem() == SaveProblem::kDiskFull ? 0 : 2;
            }),
            0);
  EXPECT_EQ(ReadBytes(m_path), before);
  EXPECT_EQ(SqlitePrefStore(m_path).GetInt("num_coins"), 77);
}

TEST_F(SqlitePrefStoreTest, AnEmptyFileBecomesAStoreInPlace) {
  // SQLite takes a zero-length file as a new, empty database, so this is not damage and nothing
  // may be moved aside.
  WriteBytes(m_path, "");
  {
    SqlitePrefStore store(m_path);
    EXPECT_TRUE(store.IsOpen());
    EXPECT_FALSE(store.MovedAsidePath());
    store.SetInt("k", 1);
    ASSERT_TRUE(store.Save());
  }
  EXPECT_EQ(SqlitePrefStore(m_path).GetInt("k"), 1);
  EXPECT_TRUE(FilesStartingWith(m_dir.Path(), "prefs.sqlite3.corrupt").empty());
}

// ---------------------------------------------------------------------------------------------
// Damaged files are kept aside, byte for byte, and a fresh store takes their place.

struct DamageCase {
  const char* name;
  std::function<void(const fs::path&)> make;
};

/// A valid store with enough rows to span many pages.
void MakeFullStore(const fs::path& path) {
  SqlitePrefStore store(path);
  // 300 values of 200 bytes make some 60,000 bytes, many times a 4096-byte page. The letter
  // follows from the index, key27 holding 200 times 'b' since 27 % 26 is 1, which lets BadRow
  // recompute and check the rows.
  for (int i = 0; i < 300; ++i)
    store.SetString("key" + std::to_string(i), std::string(200, 'a' + i % 26));
  ASSERT_TRUE(store.Save());
}

// Three groups: files that are not SQLite databases at all, valid stores broken at different
// places, and sound databases whose schema is not the store's.
const DamageCase kDamageCases[] = {
    {"GarbageBytes",
     [](const fs::path& p) {
       std::string bytes;
       // Computed, not random, so a failure repeats exactly; the bytes begin 13, 151, 38.
       for (int i = 0; i < 8192; ++i) bytes += static_cast<char>((i * 7919 + 13) % 251);
       WriteBytes(p, bytes);
     }},
    {"SqliteHeaderThenGarbage",
     [](const fs::path& p) {
       // The length 16 keeps the nul that ends SQLite's magic string; with 4080 filler bytes the
       // file is 4096 long, so it passes a look at the first bytes and fails after them.
       WriteBytes(p, std::string("SQLite format 3\0", 16) + std::string(4080, '\x5a'));
     }},
    {"ShortText", [](const fs::path& p) { WriteBytes(p, "not a database"); }},
    {"TruncatedStore",
     [](const fs::path& p) {
       MakeFullStore(p);
       const std::string bytes = ReadBytes(p);
       // Makes sure that there is enough to cut: half of the file must still be more than two
       // 4096-byte pages.
       ASSERT_GT(bytes.size(), 16384u);
       WriteBytes(p, bytes.substr(0, bytes.size() / 2));
     }},
    {"TruncatedMidPage",
     [](const fs::path& p) {
       MakeFullStore(p);
       const std::string bytes = ReadBytes(p);
       // With 4096-byte pages half the size is a multiple of 2048, so another 1000 bytes put the
       // cut inside a page.
       WriteBytes(p, bytes.substr(0, bytes.size() / 2 + 1000));
     }},
    {"OverwrittenPages",
     [](const fs::path& p) {
       MakeFullStore(p);
       std::string bytes = ReadBytes(p);
       // Starts at the second page, leaving the header intact, so the damage shows only when later
       // pages are read. The 64 bytes go in at offset 8, where a leaf page's cell pointers begin.
       for (std::size_t i = 4096; i < bytes.size(); i += 4096)
         bytes.replace(i + 8, 64, std::string(64, '\xff'));
       WriteBytes(p, bytes);
     }},
    {"OtherApplicationsDatabase",
     [](const fs::path& p) {
       Exec(p, "CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('a', 1)");
     }},
    {"PrefsTableWithOtherColumns",
     [](const fs::path& p) {
       Exec(p, "CREATE TABLE prefs(key TEXT PRIMARY KEY, value); INSERT INTO prefs VALUES('a', 1)");
     }},
    {"PrefsIsAView",
     [](const fs::path& p) {
       // The view offers the right column names, so checking names alone would accept it.
       Exec(p, "CREATE VIEW prefs AS SELECT 'a' AS key, 'int' AS kind, 1 AS value");
     }},
};

void PrintTo(const DamageCase& c, std::ostream* out) { *out << c.name; }

class DamagedStore : public ::testing::TestWithParam<DamageCase> {
 protected:
  TempDir m_dir;
  fs::path m_path = m_dir.Path() / SqlitePrefStore::kFileName;
};

TEST_P(DamagedStore, IsMovedAsideIntactAndReplacedByAFreshStore) {
  GetParam().make(m_path);
  // The builders' ASSERTs return from the builder only; without this the test would go on with a
  // half-made file.
  ASSERT_FALSE(HasFatalFailure());
  const std::string damaged = ReadBytes(m_path);
  const fs::path log = m_path.string() + "-wal";
  // A log need not exist, so a missing one counts as empty and its comparison below is skipped.
  const std::string damagedLog = fs::exists(log) ? ReadBytes(log) : "";

  {
    SqlitePrefStore store(m_path);
    ASSERT_TRUE(store.MovedAsidePath());
    const fs::path aside = *store.MovedAsidePath();
    EXPECT_EQ(aside.parent_path(), m_path.parent_path());
    EXPECT_TRUE(aside.filename().string().starts_with("prefs.sqlite3.corrupt-")) << aside;
    EXPECT_EQ(ReadBytes(aside), damaged);
    if (!damagedLog.empty()) {
      // The log must carry the copy's new name plus "-wal", because SQLite finds a log by the
      // database's name.
      EXPECT_EQ(ReadBytes(aside.string() + "-wal"), damagedLog);
    }

    ASSERT_TRUE(store.IsOpen());
    // "key1" comes from the damaged full stores and "a" from the SQL-built databases; neither may
    // leak into the fresh one.
    EXPECT_FALSE(store.HasKey("key1"));
    EXPECT_FALSE(store.HasKey("a"));
    store.SetInt("coins", 12);
    ASSERT_TRUE(store.Save());
  }
  SqlitePrefStore reopened(m_path);
  EXPECT_FALSE(reopened.MovedAsidePath());
  EXPECT_EQ(reopened.GetInt("coins"), 12);
  std::size_t databases = 0;
  for (const fs::path& file : FilesStartingWith(m_dir.Path(), "prefs.sqlite3.corrupt-")) {
    const std::string name = file.filename().string();
    // Side files moved along with the database share its prefix, so they are left out of the
    // count. One copy in total shows that reopening the fresh store set nothing else aside.
    databases += !name.ends_with("-wal") && !name.ends_with("-shm") ? 1 : 0;
  }
  EXPECT_EQ(databases, 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedStore, ::testing::ValuesIn(kDamageCases),
                         [](const ::testing::TestParamInfo<DamageCase>& damage) {
                           return std::string(damage.param.name);
                         });

// A row of the wrong kind or out of range costs that row only: the rest of the save stays.

struct BadRowCase {
  const char* name;
  const char* sql;
  // Null when the row's key is not text and so cannot be asked for; the per-key checks are then
  // skipped.
  const char* key;
  bool inLog = false;  ///< the row sits in a write-ahead log left by a killed process
};

// The rows are given as key, kind, value. 1099511627776 is 2^40, too big for a 32-bit int, and
// 1e308 fits a double but lies far beyond FLT_MAX, about 3.4e38.
const BadRowCase kBadRowCases[] = {
    {"IntKindHoldingText", "INSERT INTO prefs VALUES('num_coins', 'int', 'lots')", "num_coins"},
    {"IntKindOutOfRange", "INSERT INTO prefs VALUES('num_coins', 'int', 1099511627776)",
     "num_coins"},
    {"MismatchedRowInTheLog", "INSERT INTO prefs VALUES('num_coins', 'int', 2.5)", "num_coins",
     true},
    {"FloatKindHoldingInteger", "INSERT INTO prefs VALUES('maxFly', 'float', 3)", "maxFly"},
    {"FloatKindBeyondFloatRange", "INSERT INTO prefs VALUES('maxFly', 'float', 1e308)", "maxFly"},
    {"StringKindHoldingNull", "INSERT INTO prefs VALUES('char_shop', 'string', NULL)", "char_shop"},
    {"BlobKey", "INSERT INTO prefs VALUES(x'00ff', 'int', 1)", nullptr},
};

void PrintTo(const BadRowCase& c, std::ostream* out) { *out << c.name; }

class BadRow : public ::testing::TestWithParam<BadRowCase> {
 protected:
  TempDir m_dir;
  fs::path m_path = m_dir.Path() / SqlitePrefStore::kFileName;
};

TEST_P(BadRow, ReadsAsItsDefaultIsRemovedAndKeepsEveryOtherKey) {
  MakeFullStore(m_path);
  Exec(m_path, GetParam().sql, GetParam().inLog);
  ASSERT_FALSE(HasFatalFailure());
  {
    SqlitePrefStore store(m_path);
    EXPECT_FALSE(store.MovedAsidePath());
    ASSERT_TRUE(store.IsOpen());
    // The store must report the one bad row, not just skip it.
    ASSERT_EQ(store.DroppedRows().size(), 1u);
    if (const char* key = GetParam().key) {
      EXPECT_FALSE(store.HasKey(key));
      EXPECT_EQ(store.GetInt(key, -1), -1);
    }
    for (int i = 0; i < 300; ++i)
      ASSERT_EQ(store.GetString("key" + std::to_string(i)), std::string(200, 'a' + i % 26)) << i;
  }
  // No Save was called above, so opening and closing the store is enough to take the row out: 301
  // rows before, 300 after.
  EXPECT_EQ(QueryRow(m_path, "SELECT count(*) FROM prefs"), "300") << "the bad row is gone";
  EXPECT_TRUE(FilesStartingWith(m_dir.Path(), "prefs.sqlite3.corrupt").empty());
  SqlitePrefStore again(m_path);
  EXPECT_TRUE(again.DroppedRows().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, BadRow, ::testing::ValuesIn(kBadRowCases),
                         [](const ::testing::TestParamInfo<BadRowCase>& c) {
                           return std::string(c.param.name);
                         });

TEST_F(SqlitePrefStoreTest, SideFilesMoveWithTheDamagedFile) {
  WriteBytes(m_path, "not a database");
  WriteBytes(m_path.string() + "-wal", "a stale log");
  SqlitePrefStore store(m_path);
  ASSERT_TRUE(store.MovedAsidePath());
  EXPECT_EQ(ReadBytes(store.MovedAsidePath()->string() + "-wal"), "a stale log");
  // The fresh store may have a "-wal" of its own by now, so the check is on the old contents, not
  // on the file being absent.
  EXPECT_FALSE(fs::exists(m_path.string() + "-wal") &&
               ReadBytes(m_path.string() + "-wal") == "a stale log");
  store.SetInt("k", 1);
  EXPECT_TRUE(store.Save());
}

TEST_F(SqlitePrefStoreTest, RepeatedDamageNeverOverwritesAnEarlierCopy) {
  std::vector<fs::path> asides;
  for (int i = 0; i < 3; ++i) {
    // Replaces the fresh store left by the previous round. The rounds can fall within one second,
    // so copies named by the time alone would clash.
    WriteBytes(m_path, "garbage number " + std::to_string(i));
    SqlitePrefStore store(m_path);
    ASSERT_TRUE(store.MovedAsidePath());
    asides.push_back(*store.MovedAsidePath());
  }
  // Compared after the loop, when a later round would already have overwritten an earlier copy.
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(ReadBytes(asides[static_cast<std::size_t>(i)]),
              "garbage number " + std::to_string(i));
}

// ---------------------------------------------------------------------------------------------
// Durability against a killed process and a failing disk.

TEST_F(SqlitePrefStoreTest, ASavedValueSurvivesSigkillRightAfterSave) {
  {
    SqlitePrefStore store(m_path);
    store.SetInt("old", 1);
    ASSERT_TRUE(store.Save());
  }
  // The pipe tells the parent that Save has returned, so the kill comes right after it without
  // guessing at a delay.
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(fds[0]);
    SqlitePrefStore store(m_path);
    store.DeleteKey("old");
    store.SetInt("coins", 4242);
    store.SetString("skin", "gold");
    const char saved = store.Save() ? '1' : '0';
    if (write(fds[1], &saved, 1) != 1) _exit(3);
    // Keeps the store open until the kill: its destructor does not run, so whatever survives was
    // written by Save.
    for (;;) pause();
  }
  // With the parent's write end closed, a child that dies early makes the read return 0 instead of
  // blocking for good.
  close(fds[1]);
  char saved = 0;
  const ssize_t got = read(fds[0], &saved, 1);
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  close(fds[0]);
  // Checked after the child is killed and reaped, so a failed assertion leaves no paused process
  // behind.
  ASSERT_EQ(got, 1);
  ASSERT_EQ(saved, '1');
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGKILL);

  SqlitePrefStore store(m_path);
  EXPECT_FALSE(store.MovedAsidePath());
  EXPECT_EQ(store.GetInt("coins"), 4242);
  EXPECT_EQ(store.GetString("skin"), "gold");
  EXPECT_FALSE(store.HasKey("old"));
}

TEST_F(SqlitePrefStoreTest, AFailedCommitKeepsChangesReadableAndTheFileIntact) {
  {
    SqlitePrefStore store(m_path);
    store.SetInt("keep", 1);
    ASSERT_TRUE(store.Save());
  }
  // The child's files may not grow past a limit, as on a full disk.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);
    SqlitePrefStore store(m_path);
    // Set after the store has opened, so that the commit is what fails: the value is 1 MiB,
    // sixteen times the 64 KiB allowed.
    const rlimit limit{64 * 1024, 64 * 1024};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(10);
    const std::string big(1 << 20, 'x');
    // "keep" is written before "zbig" within the commit; the commit as a whole must fail.
    store.SetInt("keep", 2);
    store.SetString("zbig", big);
    if (store.Save()) _exit(11);
    // A failed save keeps the new values readable in this process, even though the file still has
    // the old ones.
    if (store.GetInt("keep") != 2 || store.GetString("zbig") != big) _exit(12);
    if (store.Save()) _exit(13);  // still staged, still failing
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);

  SqlitePrefStore store(m_path);
  EXPECT_FALSE(store.MovedAsidePath());
  // 1 and not 2: the small write that would have fitted was rolled back together with the big one.
  EXPECT_EQ(store.GetInt("keep"), 1);
  EXPECT_FALSE(store.HasKey("zbig"));
}

}  // namespace
}  // namespace zv
