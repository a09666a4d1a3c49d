/*
 * Checks how ProductAnalyticsMan starts the analytics SDK and reports purchases. Init asks the SDK
 * for a dependency check whose answer arrives after a delay, and the result goes to one console
 * channel, with failures in the error log as well. A purchase is written to a second console
 * channel and to the SDK's event file. The fixture supplies the SDK object, the simulated clock
 * and the readers for both outputs.
 */
#include "services/ProductAnalyticsMan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/AdsServicesFixture.h"

namespace zv {
namespace {

using ProductAnalyticsManTest = test::AdsServicesFixture;

// The console keeps its lines over the loop while the log is cleared, so the expected console list
// grows by one per case and the error count covers the current case alone. By the third case the
// list holds "OK Available" and both FAIL lines.
TEST_F(ProductAnalyticsManTest, TheDependencyCheckIsReportedToTheConsoleAndFailuresToTheErrorLog) {
  struct Case {
    DependencyStatus status;
    const char* line;
    std::size_t errors;
  };
  const Case cases[] = {
      {DependencyStatus::Available, "OK Available", 0},
      {DependencyStatus::UnavailableMissing, "FAIL UnavailableMissing", 1},
      {DependencyStatus::UnavailableUpdateRequired, "FAIL UnavailableUpdateRequired", 1},
  };
  std::vector<std::string> expected;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    m_log.Clear();
    // Must come before Init, so that the check started there answers with this case's status.
    m_product->SetDependencyStatus(c.status);
    ProductAnalyticsMan::Instance().Init();
    // No frame has run since Init, so the list must still be the one from the cases before.
    EXPECT_EQ(Console(ProductAnalyticsMan::kInitChannel), expected) << "the check is asynchronous";
    RunFor(ProductAnalyticsSdk::kDefaultCheckDelay + 0.1);
    expected.push_back(c.line);
    EXPECT_EQ(Console(ProductAnalyticsMan::kInitChannel), expected);
    EXPECT_EQ(m_log.Lines("error").size(), c.errors);
  }
}

// The manager is discarded while the answer is pending. The result must still reach the console,
// so the callback can't rely on the manager that started the check.
TEST_F(ProductAnalyticsManTest, ACheckStillUnderWayOutlivesTheManager) {
  ProductAnalyticsMan::Instance().Init();
  ProductAnalyticsMan::ResetForTests();
  RunFor(ProductAnalyticsSdk::kDefaultCheckDelay + 0.1);
  EXPECT_EQ(Console(ProductAnalyticsMan::kInitChannel), std::vector<std::string>{"OK Available"});
}

TEST_F(ProductAnalyticsManTest, APurchaseIsWrittenToTheConsoleThenLogged) {
  ProductAnalyticsMan::Instance().Init();
  RunFor(ProductAnalyticsSdk::kDefaultCheckDelay + 0.1);
  // The arguments run ad unit, network, country, value, currency, while both outputs put value and
  // currency first. A swap of two string arguments would compile, so the expected texts below are
  // what catches it.
  ProductAnalyticsMan::SendEventPurchase("e26025db6912ddd9", "HouseNetwork", "US", 0.0125, "USD");

  EXPECT_EQ(
      Console(ProductAnalyticsMan::kPurchaseChannel),
      (std::vector<std::string>{
          "PP [value: 0.0125, currency: USD, adUnitIdentifier: e26025db6912ddd9, "
          "networkName: HouseNetwork, location: US]",
          "PP_0 0.0125", "PP_1 USD", "PP_2 e26025db6912ddd9", "PP_3 HouseNetwork", "PP_4 US"}));
  const auto purchases = FileEvents(ProductAnalyticsSdk::kFileName, "purchase");
  // Fatal, because the next check reads the first element.
  ASSERT_EQ(purchases.size(), 1u);
  EXPECT_EQ(purchases[0].at("params"), nlohmann::json::parse(R"([
      {"name": "value", "type": "double", "value": 0.0125},
      {"name": "currency", "type": "string", "value": "USD"},
      {"name": "adUnitIdentifier", "type": "string", "value": "e26025db6912ddd9"},
      {"name": "networkName", "type": "string", "value": "HouseNetwork"},
      {"name": "location", "type": "string", "value": "US"}])"));
}

// Installs a changed copy of the services with a null SDK, after which both the start and the
// purchase must return quietly. The fixture's own SDK object stays alive, so its check count can
// show that it was never asked.
TEST_F(ProductAnalyticsManTest, WithoutTheSdkNothingHappens) {
  PlatformServices services = Platform::Services();
  services.productAnalytics = nullptr;
  Platform::Install(services);
  ProductAnalyticsMan::Instance().Init();
  ProductAnalyticsMan::SendEventPurchase("u", "n", "US", 1.0, "USD");
  RunFor(1.0);
  EXPECT_EQ(m_product->checkCount(), 0);
  EXPECT_TRUE(Console(ProductAnalyticsMan::kPurchaseChannel).empty());
}

}  // namespace
}  // namespace zv
