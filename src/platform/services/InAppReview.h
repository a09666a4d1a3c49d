#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace zv {

/// Why a review request or launch failed.
enum class ReviewErrorCode {
  NoError,
  StoreNotFound,   ///< no store application on the device
  NetworkError,    ///< the store could not be reached
  InvalidRequest,  ///< the launch was given review information the service never issued
  InternalError,
};

/// The name of an error code, as written to the log ("NetworkError").
const char* ReviewErrorName(ReviewErrorCode code);

/// What a successful request hands back, to be passed to the launch.
struct ReviewInfo {
  std::uint64_t token = 0;  ///< 0: no information
};

/// One asynchronous call to the review service; a routine waits until `done`.
struct ReviewOperation {
  bool done = false;
  ReviewErrorCode error = ReviewErrorCode::NoError;
  ReviewInfo info;  ///< set by a successful request
};

/// Stand-in for the store's in-app review service: requests and launches answer on the first
/// Tick at least `answerDelay` real seconds after they were made, and can be told to fail.
class InAppReview {
 public:
  /// Real seconds between a call and its answer, by default.
  static constexpr double kDefaultAnswerDelay = 0.5;

  /// Asks for a review flow; the operation ends with review information or an error.
  std::shared_ptr<const ReviewOperation> RequestReviewFlow();
  /// Shows the review flow for `info`; the operation ends when the flow is over or failed.
  std::shared_ptr<const ReviewOperation> LaunchReviewFlow(const ReviewInfo& info);

  /// Answers every call that is due at real time `realNow` (seconds); call once a frame.
  void Tick(double realNow);

  /// Makes every later request fail with `code` (NoError: succeed).
  void SetRequestError(ReviewErrorCode code) { m_requestError = code; }
  /// Makes every later launch fail with `code` (NoError: succeed).
  void SetLaunchError(ReviewErrorCode code) { m_launchError = code; }
  /// Real seconds until an answer; 0 answers on the next Tick.
  void SetAnswerDelay(double seconds) { m_answerDelay = seconds < 0.0 ? 0.0 : seconds; }

  int requestCount() const { return m_requestCount; }
  int launchCount() const { return m_launchCount; }
  /// Launches that ended without an error (the review was shown).
  int shownCount() const { return m_shownCount; }

 private:
  struct Pending {
    std::shared_ptr<ReviewOperation> operation;
    double due = 0.0;
    bool isLaunch = false;
    ReviewErrorCode error = ReviewErrorCode::NoError;
  };

  std::shared_ptr<ReviewOperation> Schedule(bool isLaunch, ReviewErrorCode error);

  std::vector<Pending> m_pending;
  double m_now = 0.0;  ///< real time of the last Tick
  double m_answerDelay = kDefaultAnswerDelay;
  ReviewErrorCode m_requestError = ReviewErrorCode::NoError;
  ReviewErrorCode m_launchError = ReviewErrorCode::NoError;
  std::uint64_t m_nextToken = 1;  ///< tokens below it have been issued
  int m_requestCount = 0;
  int m_launchCount = 0;
  int m_shownCount = 0;
};

}  // namespace zv
