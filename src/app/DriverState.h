#pragma once

#include <nlohmann/json.hpp>

namespace zv {

class Application;
class RewardedVideoSdk;
class Scene;

/// The driver's `state` object past its frame, times and store: one function a section, each
/// reading the game as it is now (an empty object where its subject does not exist).
namespace DriverState {

/// The run state: Data's statics.
nlohmann::json Data();
/// The rider's jump and road state, flags, pelvis position and velocity, and the fuel left.
nlohmann::json Rider();
/// The camera rig's position, far clip, projection and field of view.
nlohmann::json Camera();
/// The z of the live jumpers and bike drivers, and the level index.
nlohmann::json Level();
/// The ground map's index and tile count.
nlohmann::json Map();
/// The rewarded-video SDK's readiness, what is showing, and the impressions counted.
nlohmann::json Ads(const RewardedVideoSdk& ads);
/// The process's resident memory and the scene's live objects and components.
nlohmann::json Process(const Scene& scene);

/// Adds every section to `app`'s state, in the order `state` prints them.
void AddSections(Application& app);

}  // namespace DriverState

}  // namespace zv
