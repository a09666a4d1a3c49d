/*
 * Keeps review calls in a queue and answers them from Tick, so a caller never gets its result
 * inside the call itself. Schedule shares one operation between the queue and the caller, who
 * watches it for `done`. The outcome is fixed when the call is made, so a later SetRequestError or
 * SetLaunchError leaves waiting calls as they are.
 */
#include "platform/services/InAppReview.h"

#include <algorithm>
#include <utility>

#include "platform/core/Log.h"

namespace zv {

const char* ReviewErrorName(ReviewErrorCode code) {
  switch (code) {
    case ReviewErrorCode::NoError:
      return "NoError";
    case ReviewErrorCode::StoreNotFound:
      return "StoreNotFound";
    case ReviewErrorCode::NetworkError:
      return "NetworkError";
    case ReviewErrorCode::InvalidRequest:
      return "InvalidRequest";
    case ReviewErrorCode::InternalError:
      return "InternalError";
  }
  return "UnknownError";
}

std::shared_ptr<ReviewOperation> InAppReview::Schedule(bool isLaunch, ReviewErrorCode error) {
  auto operation = std::make_shared<ReviewOperation>();
  m_pending.push_back(Pending{operation, m_now + m_answerDelay, isLaunch, error});
  return operation;
}

std::shared_ptr<const ReviewOperation> InAppReview::RequestReviewFlow() {
  ++m_requestCount;
  Log::Info("in-app review requested");
  return Schedule(false, m_requestError);
}

std::shared_ptr<const ReviewOperation> InAppReview::LaunchReviewFlow(const ReviewInfo& info) {
  ++m_launchCount;
  Log::Info("in-app review launched");
  // Issued tokens run from 1 to m_nextToken - 1: with m_nextToken at 3, tokens 1 and 2 pass while
  // 0 and 3 end in InvalidRequest, whatever launch error is set.
  const bool issued = info.token != 0 && info.token < m_nextToken;
  return Schedule(true, issued ? m_launchError : ReviewErrorCode::InvalidRequest);
}

void InAppReview::Tick(double realNow) {
  // Time never runs backwards here, so an earlier `realNow` cannot put off calls.
  m_now = std::max(m_now, realNow);
  // Answer in call order; the answers themselves never schedule calls.
  auto due = std::stable_partition(m_pending.begin(), m_pending.end(),
                                   [this](const Pending& p) { return p.due > m_now; });
  std::vector<Pending> answered(std::make_move_iterator(due),
                                std::make_move_iterator(m_pending.end()));
  m_pending.erase(due, m_pending.end());
  for (Pending& p : answered) {
    ReviewOperation& op = *p.operation;
    op.error = p.error;
    if (p.error != ReviewErrorCode::NoError) {
      Log::Info("in-app review {} failed: {}", p.isLaunch ? "launch" : "request",
                ReviewErrorName(p.error));
    } else if (p.isLaunch) {
      ++m_shownCount;
      Log::Info("in-app review shown and closed");
    } else {
      op.info.token = m_nextToken++;
      Log::Info("in-app review flow ready");
    }
    // Set last, when the error and the token are already in place for whoever waits on it.
    op.done = true;
  }
}

}  // namespace zv
