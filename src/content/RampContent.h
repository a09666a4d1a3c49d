#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace zv {

class Object;

/// A ramp volume that sets the road state over a stretch of track. `from` and `to` are z in
/// metres from the jump line (negative before it).
struct RoadStateVolume {
  int m_roadState = 0;
  float from = 0.0f;
  float to = 0.0f;
};

/// A start zone before the jump line and the launch factor it gives (exactly 1: the perfect
/// zone). `from` and `to` are z in metres from the jump line.
struct StartZoneVolume {
  float m_jumpFactor = 1.0f;
  float from = 0.0f;
  float to = 0.0f;
};

/// The designers' ramp: a road (tag "Road") that runs from behind the rider's start to the jump
/// line and a little beyond it, with its trigger volumes. Along the track z = 0 is the rider's
/// start; the volumes are placed relative to the jump line. The ready zone is not the ramp's: the
/// level places it with the jump-line obstacle at the start of every run.
struct RampSettings {
  /// Width of the road, in metres.
  float width = 3.0f;
  /// Height of the road's top at the rider's start and at the jump line; a ramp whose two heights
  /// are equal is one flat deck. A slope must stay gentle: the ride holds the bicycle's vertical
  /// speed near zero.
  float startHeight = 0.5f;
  float endHeight = 0.5f;
  /// Flat road behind the start, in metres.
  float behindStart = 4.0f;
  /// Road past the jump line; the launch boost leaves the deck here.
  float runOut = 3.0f;
  /// A deck as thick as it is high stands on the ground; a thinner one gets supports.
  float deckThickness = 0.5f;
  /// Just past the line the front wheel is gone (1); near the road's end the bicycle tips over
  /// (2); beyond it the run is lost (3). Before the line the road state stays 0.
  std::vector<RoadStateVolume> roadStates{{1, 0.5f, 2.5f}, {2, 2.5f, 4.5f}, {3, 4.5f, 44.5f}};
  /// The start zones cover the last 6 m before the line, inside the level's ready zone: weaker
  /// launches at both ends, the perfect zone (factor exactly 1) a little over 2 m before the line.
  std::vector<StartZoneVolume> startZones{{0.5f, -6.0f, -4.5f},
                                          {0.75f, -4.5f, -3.5f},
                                          {1.0f, -3.5f, -2.3f},
                                          {0.75f, -2.3f, -1.3f},
                                          {0.5f, -1.3f, 0.0f}};
};

/// The designers' ramp file, assets/ramp.json.
std::string RampPath();
/// The built-in ramp with the values of `path` over it. A missing or malformed file logs one line
/// and gives the built-in ramp; a faulty value logs one line and keeps its built-in one.
RampSettings LoadRamp(const std::string& path);

/// Where the rider rig stands at the top of the ramp: its template places its root here.
glm::vec3 RiderStartPosition(const RampSettings& settings);

/// Builds the ramp under `root` (placed at the world origin) for a jump line `jumpLineZ` metres
/// from the rider's start: the road, its supports, the road-state volumes and the start zones.
void BuildRamp(Object& root, const RampSettings& settings, float jumpLineZ);

}  // namespace zv
