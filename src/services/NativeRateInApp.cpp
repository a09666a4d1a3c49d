/*
 * Runs the in-app review as a delayed routine on the published component: request, wait, launch,
 * wait. ShowRate needs an awake instance, and a failure at any stage is logged and ends the
 * routine.
 */
#include "services/NativeRateInApp.h"

#include <memory>

#include "platform/core/Log.h"
#include "platform/core/Platform.h"
#include "platform/services/InAppReview.h"

namespace zv {

bool NativeRateInApp::_init = false;
NativeRateInApp* NativeRateInApp::instance = nullptr;

NativeRateInApp::~NativeRateInApp() { Unpublish(); }

void NativeRateInApp::Awake() {
  instance = this;
  _init = true;
}

void NativeRateInApp::OnDestroy() { Unpublish(); }

void NativeRateInApp::Unpublish() {
  // Both OnDestroy and the destructor come here; the check makes the second call harmless and
  // protects a newer instance.
  if (instance != this) return;
  instance = nullptr;
  _init = false;
}

bool NativeRateInApp::ShowRate() {
  if (!_init || !instance) return false;
  instance->StartRoutine(instance->ReviewRoutine());
  // True means the routine was started, not that a review was shown.
  return true;
}

bool NativeRateInApp::CanRateInApp() { return _init && instance; }

Routine NativeRateInApp::ReviewRoutine() {
  co_await WaitSeconds(kRequestDelay);
  InAppReview* review = Platform::Services().review;
  if (!review) {
    Log::Error("Request Review Flow Error: no in-app review service is installed");
    co_return;
  }
  const std::shared_ptr<const ReviewOperation> request = review->RequestReviewFlow();
  // Capturing the shared pointer by value keeps the operation alive while the routine polls it.
  auto requestAnswered = [request] { return request->done; };
  co_await WaitUntil(requestAnswered);
  if (request->error != ReviewErrorCode::NoError) {
    Log::Error("Request Review Flow Error: {}", ReviewErrorName(request->error));
    co_return;
  }
  // The service is looked up again: it may have been uninstalled while the request was answered.
  review = Platform::Services().review;
  if (!review) {
    Log::Error("Launch Review Flow Error: no in-app review service is installed");
    co_return;
  }
  // The launch uses the info from the answered request, so it must follow the error check above.
  const std::shared_ptr<const ReviewOperation> launch = review->LaunchReviewFlow(request->info);
  auto launchEnded = [launch] { return launch->done; };
  co_await WaitUntil(launchEnded);
  if (launch->error != ReviewErrorCode::NoError) {
    Log::Error("Launch Review Flow Error: {}", ReviewErrorName(launch->error));
  }
}

}  // namespace zv
