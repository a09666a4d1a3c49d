/*
 * Checks that SocialMan reports an app activation only after the social SDK has initialised.
 * Initialisation finishes after a delay, so the tests advance the fixture's clock and then read
 * the activation count, the console and the SDK's event file.
 */
#include "services/SocialMan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/AdsServicesFixture.h"

namespace zv {
namespace {

using SocialManTest = test::AdsServicesFixture;

TEST_F(SocialManTest, TheActivationIsReportedOnceTheSdkIsInitialised) {
  SocialMan::Instance().InitSocial();
  EXPECT_EQ(m_social->activationCount(), 0);
  RunFor(SocialSdk::kDefaultInitDelay + 0.1);
  EXPECT_EQ(m_social->activationCount(), 1);
  EXPECT_EQ(Console(0),
            (std::vector<std::string>{"SOCIAL IsInitialized: False", "SOCIAL IsLoggedIn: False"}));

  // A second call finds the SDK ready: the activation rises without a frame being run, and the
  // event file gains another "activate_app" but no second "init".
  SocialMan::Instance().InitSocial();
  EXPECT_EQ(m_social->activationCount(), 2) << "an initialised SDK is told at once";
  EXPECT_EQ(Console(0).back(), "SOCIAL IsInitialized: True");
  std::vector<std::string> events;
  for (const auto& line : FileLines(SocialSdk::kFileName)) events.push_back(line.at("event"));
  EXPECT_EQ(events, (std::vector<std::string>{"init", "activate_app", "activate_app"}));
}

// Waits as long as the successful case does, so the zero count is not just the result of looking
// too early.
TEST_F(SocialManTest, AFailedInitialisationReportsNoActivation) {
  m_social->SetInitSucceeds(false);
  SocialMan::Instance().InitSocial();
  RunFor(SocialSdk::kDefaultInitDelay + 0.1);
  EXPECT_EQ(m_social->activationCount(), 0);
  EXPECT_EQ(Console(0).back(), "SOCIAL IsLoggedIn: False");
}

}  // namespace
}  // namespace zv
