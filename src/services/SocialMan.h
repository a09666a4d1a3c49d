#pragma once

#include <memory>

namespace zv {

/// Starts the social network's SDK and reports the app's activation to it.
class SocialMan {
 public:
  /// The one manager, created on first use.
  static SocialMan& Instance();
  /// Drops the manager (tests).
  static void ResetForTests();

  /// Writes to the console whether the SDK is initialised; reports the activation at once if it
  /// is, otherwise after the SDK's initialisation has completed (and succeeded).
  void InitSocial();

 private:
  SocialMan() = default;
  static std::unique_ptr<SocialMan>& Storage();
};

}  // namespace zv
