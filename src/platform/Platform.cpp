/*
 * Keeps one program-wide set of services, which Install replaces and Uninstall clears. The
 * reference accessors assert that their service is present, so Install has to come first;
 * Services() hands out the set unchecked, and its callers test for null themselves.
 */
#include "platform/Platform.h"

#include <cassert>

namespace zv::Platform {
namespace {
PlatformServices g_services;
}

void Install(const PlatformServices& services) { g_services = services; }
void Uninstall() { g_services = {}; }
const PlatformServices& Services() { return g_services; }

PrefStore& Prefs() {
  assert(g_services.prefs && "no preference store installed");
  return *g_services.prefs;
}
RemoteSettings& Remote() {
  assert(g_services.remote && "no remote settings installed");
  return *g_services.remote;
}
TrustedClock& Clock() {
  assert(g_services.clock && "no trusted clock installed");
  return *g_services.clock;
}
Device& DeviceInfo() {
  assert(g_services.device && "no device installed");
  return *g_services.device;
}
InAppReview& Review() {
  assert(g_services.review && "no in-app review service installed");
  return *g_services.review;
}

}  // namespace zv::Platform
