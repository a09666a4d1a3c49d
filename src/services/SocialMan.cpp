/*
 * Brings the social SDK up and reports the app's activation by one of two paths: directly when the
 * SDK is already initialised, or from the completion handler of its Init. A null SDK pointer ends
 * either path quietly.
 */
#include "services/SocialMan.h"

#include <string>

#include "debug/OutTo.h"
#include "platform/core/Platform.h"
#include "platform/services/SocialSdk.h"

namespace zv {
namespace {
const char* TrueFalse(bool value) { return value ? "True" : "False"; }
}  // namespace

std::unique_ptr<SocialMan>& SocialMan::Storage() {
  static std::unique_ptr<SocialMan> instance;
  return instance;
}

SocialMan& SocialMan::Instance() {
  auto& instance = Storage();
  if (!instance) instance.reset(new SocialMan());
  return *instance;
}

void SocialMan::ResetForTests() { Storage().reset(); }

void SocialMan::InitSocial() {
  SocialSdk* sdk = Platform::Services().social;
  if (!sdk) return;
  OutTo::Out(0, std::string("SOCIAL IsInitialized: ") + TrueFalse(sdk->IsInitialized()));
  if (sdk->IsInitialized()) {
    sdk->ActivateApp();
    return;
  }
  // The handler looks the SDK up again: it runs later, from the SDK's own tick.
  sdk->Init([] {
    SocialSdk* social = Platform::Services().social;
    if (!social) return;
    OutTo::Out(0, std::string("SOCIAL IsLoggedIn: ") + TrueFalse(social->IsLoggedIn()));
    // Completion alone does not mean success, so the state is asked again before the activation is
    // reported.
    if (social->IsInitialized()) social->ActivateApp();
  });
}

}  // namespace zv
