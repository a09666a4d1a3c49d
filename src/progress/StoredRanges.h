#pragma once

#include <string>

namespace zv {

class PrefStore;

/// What play can store under each of the record's keys: its kind and its range. A save edited
/// by hand or damaged may hold anything; what play cannot produce is not used.
class StoredRanges {
 public:
  /// Far beyond the longest flight that the highest levels and tunings fly in a run's 120 s
  /// (about 190 km): a best or an unpaid result beyond it never came from play.
  static constexpr double kLongestFlightMetres = 1e7;

  /// Removes every row of a known key that holds another kind or a value out of its range, one
  /// log line each, and saves; each reads as its default from then on. Other keys are left.
  static void Enforce(PrefStore& prefs);
  /// Why the row under `key` cannot be used ("" when it can, or when the key is not known).
  static std::string Problem(const PrefStore& prefs, const std::string& key);
};

}  // namespace zv
