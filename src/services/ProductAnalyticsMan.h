#pragma once

#include <memory>
#include <string>

namespace zv {

/// Starts the product-analytics SDK and logs the game's ad revenue to it as purchases.
class ProductAnalyticsMan {
 public:
  /// Console channels of the dependency check and of the purchase lines.
  static constexpr int kInitChannel = 22;
  static constexpr int kPurchaseChannel = 33;

  /// The one manager, created on first use.
  static ProductAnalyticsMan& Instance();
  /// Drops the manager (tests); a check still under way reports to the console all the same.
  static void ResetForTests();

  /// Asks the SDK to check and fix its dependencies; the result goes to the console ("OK " or
  /// "FAIL " and the status name) and, unless available, to the error log.
  void Init();

  /// Logs the SDK's purchase event for one paid ad impression, parameters in this order:
  /// "value" = price, "currency", "adUnitIdentifier", "networkName", "location" = country.
  static void SendEventPurchase(const std::string& adUnit, const std::string& networkName,
                                const std::string& country, double price,
                                const std::string& currency);

 private:
  ProductAnalyticsMan() = default;
  static std::unique_ptr<ProductAnalyticsMan>& Storage();
};

}  // namespace zv
