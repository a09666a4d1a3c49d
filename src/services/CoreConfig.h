#pragma once

#include <string>

namespace zv {

/// The application's identifiers, service keys and store page, read once from the "core"
/// section of assets/config.json; a missing or faulty file leaves the built-in values.
class CoreConfig {
 public:
  static constexpr const char* kDefaultBundleAndroid = "zorvane";
  static constexpr const char* kDefaultBundleIOS = "zorvane";
  static constexpr const char* kDefaultAppIdIOS = "1583920476";
  static constexpr const char* kDefaultStoreWebAddress = "https://play.google.com";

  /// The application's package identifier.
  static const std::string& BundleAndroid();
  /// The same identifier for the other store.
  static const std::string& BundleIOS();
  /// The other store's numeric identifier of the app: 10 digits.
  static const std::string& AppID_IOS();
  /// The attribution SDK's developer key: 22 letters and digits, or empty when the configuration
  /// has none. Secret: never written to a log.
  static const std::string& AttributionKey();
  /// The store's web address, without a trailing slash.
  static const std::string& StoreWebAddress();
  /// The app's store page: the store's web address + "/store/apps/details?id=" + BundleAndroid.
  static std::string GetMyURL();

  /// The configuration file read on first use.
  static std::string DefaultPath();
  /// Replaces the configuration with the file at `path` (built-in values for whatever is
  /// missing or invalid). Returns whether every value came from the file.
  static bool LoadFrom(const std::string& path);

 private:
  struct Values {
    std::string bundleAndroid = kDefaultBundleAndroid;
    std::string bundleIOS = kDefaultBundleIOS;
    std::string appIdIOS = kDefaultAppIdIOS;
    std::string attributionKey;
    std::string storeWebAddress = kDefaultStoreWebAddress;
  };

  struct State {
    Values values;
    bool loaded = false;
  };

  /// The loaded values; the default file is read on the first call unless LoadFrom came first.
  static const Values& Current();
  static State& Storage();
};

}  // namespace zv
