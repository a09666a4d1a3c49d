/*
 * Connects the game to the analytics SDK held by Platform::Services(), which is looked up on each
 * call; when it is null, nothing is sent or printed. Init starts an asynchronous dependency check
 * whose result is only reported, not stored, so SendEventPurchase neither waits for it nor
 * consults it. Purchases are mirrored to the console before they go to the SDK. The lazily created
 * manager has no data of its own.
 */
#include "services/ProductAnalyticsMan.h"

#include "debug/OutTo.h"
#include "platform/core/Log.h"
#include "platform/core/Platform.h"
#include "platform/services/AnalyticsValue.h"
#include "platform/services/ProductAnalyticsSdk.h"

namespace zv {

std::unique_ptr<ProductAnalyticsMan>& ProductAnalyticsMan::Storage() {
  static std::unique_ptr<ProductAnalyticsMan> instance;
  return instance;
}

ProductAnalyticsMan& ProductAnalyticsMan::Instance() {
  auto& instance = Storage();
  // Plain new, because std::make_unique could not reach the private constructor. After
  // ResetForTests the pointer is null again, so the next call builds a fresh manager and
  // references taken earlier dangle.
  if (!instance) instance.reset(new ProductAnalyticsMan());
  return *instance;
}

void ProductAnalyticsMan::ResetForTests() { Storage().reset(); }

void ProductAnalyticsMan::Init() {
  ProductAnalyticsSdk* sdk = Platform::Services().productAnalytics;
  if (!sdk) return;
  // The handler holds nothing of the manager: it may be gone when the check completes.
  sdk->CheckAndFixDependenciesAsync([](DependencyStatus status) {
    const bool ok = status == DependencyStatus::Available;
    OutTo::Out(kInitChannel, std::string(ok ? "OK " : "FAIL ") + DependencyStatusName(status));
    if (!ok) {
      Log::Error("Product analytics: dependencies unavailable ({}); its events are dropped",
                 DependencyStatusName(status));
    }
  });
}

void ProductAnalyticsMan::SendEventPurchase(const std::string& adUnit,
                                            const std::string& networkName,
                                            const std::string& country, double price,
                                            const std::string& currency) {
  ProductAnalyticsSdk* sdk = Platform::Services().productAnalytics;
  if (!sdk) return;
  const AnalyticsParams params{{ProductAnalyticsSdk::kParameterValue, price},
                               {ProductAnalyticsSdk::kParameterCurrency, currency},
                               {"adUnitIdentifier", adUnit},
                               {"networkName", networkName},
                               {"location", country}};
  // The whole set goes out on one line first; PP_0 to PP_4 then repeat the values singly, in the
  // order of params.
  OutTo::Out(kPurchaseChannel, "PP " + AnalyticsParamsToString(params));
  OutTo::Out(kPurchaseChannel, "PP_0 " + AnalyticsValue(price).ToString());
  OutTo::Out(kPurchaseChannel, "PP_1 " + currency);
  OutTo::Out(kPurchaseChannel, "PP_2 " + adUnit);
  OutTo::Out(kPurchaseChannel, "PP_3 " + networkName);
  OutTo::Out(kPurchaseChannel, "PP_4 " + country);
  sdk->LogEvent(ProductAnalyticsSdk::kEventPurchase, params);
}

}  // namespace zv
