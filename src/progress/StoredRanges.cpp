/*
 * Tests preference-store rows against a table of kinds and bounds, and deletes those that do not
 * fit. Enforce walks the table and asks Problem about each key; Problem hands an existing row to
 * Check, which proves the row's kind before it compares anything with the bounds. The answer
 * travels back as text: empty means the row stays, anything else is the reason that goes into the
 * log line.
 */
#include "progress/StoredRanges.h"

#include <climits>
#include <cmath>

#include <fmt/format.h>

#include "platform/core/Log.h"
#include "platform/store/PrefStore.h"

namespace zv {
namespace {

// Decides which getter reads the row and what its bounds measure: the value itself for kInt and
// kFloat, the number of characters for kMask.
enum class Kind { kInt, kFloat, kMask };

struct Range {
  const char* key;
  Kind kind;
  // Both bounds are inclusive. A double holds every int exactly, so one comparison serves all
  // kinds.
  double min;
  double max;
};

constexpr double kIntMax = INT_MAX;
/// Ownership masks: one '0' or '1' a catalogue item.
constexpr double kMaskLength = 4096;

// key                           kind          min   max: what play stores there
constexpr Range kRanges[] = {
    {"num_coins", Kind::kInt, 0, kIntMax},  // balances and their totals stop at the int's end
    {"diamonds", Kind::kInt, 0, kIntMax},
    {"total_coins", Kind::kInt, 0, kIntMax},
    {"total_diamonds", Kind::kInt, 0, kIntMax},
    {"curr_level", Kind::kInt, 1, kIntMax},  // from 1, one up a run
    {"maxFly", Kind::kFloat, 0, StoredRanges::kLongestFlightMetres},
    {"firstJumpDistanceLevel", Kind::kInt, 1, kIntMax},  // upgrade levels start at 1
    {"forwardVelocityLevel", Kind::kInt, 1, kIntMax},
    {"cashLevel", Kind::kInt, 1, kIntMax},
    {"parachuteLevel", Kind::kInt, 1, kIntMax},
    {"hat_skin", Kind::kInt, 0, kIntMax},  // catalogue indexes
    {"hat_skins_opened", Kind::kInt, 1, kIntMax},
    {"jetpack_skin", Kind::kInt, 0, kIntMax},
    {"char_skin", Kind::kInt, 0, kIntMax},
    {"bike_skin", Kind::kInt, 0, kIntMax},
    {"jetpack_shop", Kind::kMask, 1, kMaskLength},
    {"char_shop", Kind::kMask, 1, kMaskLength},
    {"bike_shop", Kind::kMask, 1, kMaskLength},
    {"new_skins_shop", Kind::kMask, 0, kMaskLength},
    {"sfx_mute", Kind::kInt, 0, 1},
    {"vibro_mute", Kind::kInt, 0, 1},
    {"isTutorialPassed", Kind::kInt, 0, kIntMax},
    {"achiv_enable", Kind::kInt, -1, 1},
    {"achiv_distance", Kind::kInt, 0, kIntMax},  // prize steps collected
    {"achiv_level", Kind::kInt, 0, kIntMax},
    {"achiv_tramplin", Kind::kInt, 0, kIntMax},
    {"achiv_jetpack", Kind::kInt, 0, kIntMax},
    {"achiv_offline", Kind::kInt, 0, kIntMax},
    {"achiv_total_coins", Kind::kInt, 0, kIntMax},
    {"achiv_total_diamonds", Kind::kInt, 0, kIntMax},
    {"achiv_open_hats", Kind::kInt, 0, kIntMax},
    {"achiv_open_jetpacks", Kind::kInt, 0, kIntMax},
    {"achiv_open_characters", Kind::kInt, 0, kIntMax},
    {"achiv_open_bikes", Kind::kInt, 0, kIntMax},
    {"achiv_rewarded_video", Kind::kInt, 0, kIntMax},
    // The unpaid result: whole metres of one flight, and whether it was a record.
    {"pending_result_distance", Kind::kInt, 0, StoredRanges::kLongestFlightMetres},
    {"pending_result_record", Kind::kInt, 0, 1},
    {"pending_offline_coins", Kind::kInt, 0, kIntMax},
    {"x2_skipped", Kind::kInt, 0, kIntMax},
    {"ad_impr_rewarded", Kind::kInt, 0, kIntMax},
    {"debug_save", Kind::kInt, 0, 1},
};

// The result completes the sentence that Check ends with, so each text carries its own article.
const char* KindName(Kind kind) {
  switch (kind) {
    case Kind::kInt:
      return "an integer";
    case Kind::kFloat:
      return "a number";
    default:
      return "a text of 0s and 1s";
  }
}

/// The kind of the row under `key`: a read with two different defaults gives the stored value
/// twice only when the row is of the kind read.
bool IsInt(const PrefStore& p, const std::string& k) { return p.GetInt(k, 1) == p.GetInt(k, 2); }
// A stored NaN fails this test too, since it never equals itself, and is then reported as another
// kind.
bool IsFloat(const PrefStore& p, const std::string& k) {
  return p.GetFloat(k, 1.0f) == p.GetFloat(k, 2.0f);
}
bool IsString(const PrefStore& p, const std::string& k) {
  return p.GetString(k, "a") == p.GetString(k, "b");
}

// The row must exist, which Problem has checked. For "achiv_enable", whose bounds are -1 and 1, a
// stored -1 gives an empty string and a stored 2 gives a reason.
std::string Check(const PrefStore& prefs, const Range& r) {
  const std::string key = r.key;
  const auto outside = [&](double v) {
    // Negating the in-range test makes a NaN count as outside, because both comparisons are false
    // for it.
    return !(v >= r.min && v <= r.max) ? fmt::format("{}, outside {} to {}", v, r.min, r.max)
                                       : std::string();
  };
  switch (r.kind) {
    case Kind::kInt:
      // Leaving the switch leads to the wrong-kind text at the end; reading on would test the
      // default instead of the stored value.
      if (!IsInt(prefs, key)) break;
      return outside(prefs.GetInt(key, 0));
    case Kind::kFloat:
      if (!IsFloat(prefs, key)) break;
      return outside(static_cast<double>(prefs.GetFloat(key, 0.0f)));
    case Kind::kMask: {
      if (!IsString(prefs, key)) break;
      const std::string mask = prefs.GetString(key, "");
      // An empty mask passes this test and is left to the length bound: a minimum of 1 refuses it,
      // a minimum of 0 accepts it. The reason quotes at most 32 characters, so a long damaged text
      // cannot flood the log.
      if (mask.find_first_not_of("01") != std::string::npos)
        return "'" + mask.substr(0, 32) + "', not only 0s and 1s";
      return outside(static_cast<double>(mask.size()));
    }
  }
  return std::string("a value of another kind than ") + KindName(r.kind);
}

}  // namespace

std::string StoredRanges::Problem(const PrefStore& prefs, const std::string& key) {
  // An absent row has to leave here: the kind tests would get their two different defaults back
  // and call it a value of another kind.
  if (!prefs.HasKey(key)) return {};
  for (const Range& r : kRanges) {
    if (key == r.key) return Check(prefs, r);
  }
  return {};
}

// The loop runs over the constant table, not over the store's rows, so deleting a row does not
// disturb it.
void StoredRanges::Enforce(PrefStore& prefs) {
  bool removed = false;
  for (const Range& r : kRanges) {
    const std::string problem = Problem(prefs, r.key);
    if (problem.empty()) continue;
    Log::Warn(
        "Stats: \"{}\" holds {}, which play cannot store; it reads as its default and is "
        "removed",
        r.key, problem);
    prefs.DeleteKey(r.key);
    removed = true;
  }
  // One save covers all the deletions, and a store with nothing to remove is not written.
  if (removed) prefs.Save();
}

}  // namespace zv
