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

/// The designers' ramp: a road (tag "Road") that runs from behind the rider's start, slopes down
/// to the jump line and runs out beyond it, with its trigger volumes. Along the track z = 0 is the
/// rider's start; the volumes are placed relative to the jump line.
struct RampSettings {
  /// Width of the road, in metres.
  float width = 3.0f;
  /// Height of the road's top at the rider's start and at the jump line. The ride holds the
  /// bicycle's vertical speed near zero, so the slope stays gentle enough for it to follow.
  float startHeight = 1.1f;
  float endHeight = 0.8f;
  /// Flat road behind the start, in metres.
  float behindStart = 3.0f;
  /// Flat road past the jump line, long enough for the launch boost to run on it.
  float runOut = 12.0f;
  float deckThickness = 0.3f;
  /// Start of the ready zone (tag "ReadyZone") from the jump line; it runs to the road's end. It
  /// begins inside the first start zone, so a launch factor is set before the zone is entered.
  float readyZoneFrom = -4.0f;
  /// 0 on the road before the line; 1 past it (the front wheel is gone); 2 where the road ends and
  /// the bicycle tips over; 3 beyond, where the run is lost.
  std::vector<RoadStateVolume> roadStates{
      {0, -40.0f, 0.0f}, {1, 0.0f, 12.0f}, {2, 12.0f, 16.0f}, {3, 16.0f, 80.0f}};
  /// Early zones give weaker launches; the perfect zone is the last stretch before the line, and a
  /// launch past the line is late.
  std::vector<StartZoneVolume> startZones{{0.5f, -4.5f, -3.5f},
                                          {0.75f, -3.5f, -2.5f},
                                          {0.9f, -2.5f, -1.5f},
                                          {1.0f, -1.5f, 0.0f},
                                          {0.6f, 0.0f, 3.0f}};
};

/// The designers' ramp file, assets/ramp.json.
std::string RampPath();
/// The built-in ramp with the values of `path` over it. A missing or malformed file logs one line
/// and gives the built-in ramp; a faulty value logs one line and keeps its built-in one.
RampSettings LoadRamp(const std::string& path);

/// Where the rider rig stands at the top of the ramp: its template places its root here.
glm::vec3 RiderStartPosition(const RampSettings& settings);

/// Builds the ramp under `root` (placed at the world origin) for a jump line `jumpLineZ` metres
/// from the rider's start: the road, its supports, the road-state volumes, the start zones and
/// the ready zone.
void BuildRamp(Object& root, const RampSettings& settings, float jumpLineZ);

}  // namespace zv
