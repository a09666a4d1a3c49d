#pragma once

#include <string>

namespace zv {

/// Why the latest save did not reach the disk, as the player is told it.
enum class SaveProblem { kNone, kReadOnly, kNotAFile, kDiskFull, kOther };

/// The key-value preference store: integer, float and string values by key.
/// Reads of an absent key, or of a key stored with another kind, give the default.
/// Writes are staged until Save(), which commits them durably before it returns.
class PrefStore {
 public:
  virtual ~PrefStore() = default;

  virtual int GetInt(const std::string& key, int def = 0) const = 0;
  virtual float GetFloat(const std::string& key, float def = 0.0f) const = 0;
  virtual std::string GetString(const std::string& key, const std::string& def = {}) const = 0;

  virtual void SetInt(const std::string& key, int value) = 0;
  virtual void SetFloat(const std::string& key, float value) = 0;
  virtual void SetString(const std::string& key, const std::string& value) = 0;

  virtual bool HasKey(const std::string& key) const = 0;
  virtual void DeleteKey(const std::string& key) = 0;
  virtual void DeleteAll() = 0;

  /// Commits every write since the last commit. Returns false (and logs) when the commit
  /// failed. Inside a batch nothing is committed yet: it returns true and the batch's end
  /// commits.
  bool Save() {
    if (m_batchDepth > 0) return true;
    return Commit();
  }

  /// Opens a batch: every write until the matching EndBatch() reaches the disk in one commit,
  /// whatever saves are asked for in between, so a process killed at any moment leaves all of
  /// the batch or none of it. Batches nest; only the outermost one commits.
  void BeginBatch() { ++m_batchDepth; }
  /// Closes a batch; the outermost commits and returns the commit's result.
  bool EndBatch() {
    if (m_batchDepth == 0 || --m_batchDepth > 0) return true;
    return Commit();
  }
  bool InBatch() const { return m_batchDepth > 0; }

  /// Whether the latest attempt to reach the disk failed: progress is held in memory only.
  virtual bool SaveFailing() const { return false; }
  /// What keeps saves from the disk while SaveFailing().
  virtual SaveProblem saveProblem() const { return SaveProblem::kNone; }
  /// Where a save that could not be read was kept when the store started afresh (empty: none).
  virtual std::string keptAsideAt() const { return {}; }

 protected:
  /// Writes every staged change durably in one transaction.
  virtual bool Commit() = 0;

 private:
  int m_batchDepth = 0;
};

/// A batch of the store for the scope's lifetime (see PrefStore::BeginBatch).
class PrefBatch {
 public:
  explicit PrefBatch(PrefStore& store) : m_store(store) { m_store.BeginBatch(); }
  ~PrefBatch() { m_store.EndBatch(); }
  PrefBatch(const PrefBatch&) = delete;
  PrefBatch& operator=(const PrefBatch&) = delete;

 private:
  PrefStore& m_store;
};

}  // namespace zv
