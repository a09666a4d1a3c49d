#include "content/RampContent.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include <nlohmann/json.hpp>

#include "content/DesignerFile.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshBuilders.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/RoadStateTrigger.h"
#include "player/StartZoneJumpFactor.h"

namespace zv {
namespace {

/// The shortest slope the ramp is built with, in metres.
constexpr float kMinSlopeLength = 1.0f;
/// Road-state volumes reach from below the ground to well above the flight's start, so that
/// nothing riding or launching along the ramp passes over or under them.
constexpr float kRoadVolumeBottom = -1.0f;
constexpr float kRoadVolumeTop = 12.0f;
/// Start zones: from a little below the road's top to above the rider's head.
constexpr float kZoneBelowRoad = 0.5f;
constexpr float kZoneHeight = 3.0f;
/// Volumes are this much wider than the road on each side, so a wobbling bicycle stays inside.
constexpr float kVolumeMargin = 1.0f;
/// The zones painted on the deck: a film this thick on the road's top, across this much of its
/// width; the perfect zone gets a white edge of this depth at both ends.
constexpr float kPaintThickness = 0.02f;
constexpr float kPaintWidthShare = 0.9f;
constexpr float kPerfectEdge = 0.15f;
constexpr glm::vec4 kReadyPaint{1.0f, 0.68f, 0.1f, 1.0f};
constexpr glm::vec4 kPerfectPaint{0.15f, 0.8f, 0.25f, 1.0f};
constexpr glm::vec4 kEdgePaint{1.0f, 1.0f, 1.0f, 1.0f};
/// The deck's look: warm planks between darker side beams, a white rail with red posts on both
/// sides, a striped kicker just past the jump line, a start gate over the rider with flags, and
/// distance boards every 25 m along the flight.
constexpr glm::vec4 kDeckWood{0.80f, 0.55f, 0.32f, 1.0f};
constexpr glm::vec4 kPlankLine{0.62f, 0.40f, 0.22f, 1.0f};
constexpr glm::vec4 kBeam{0.50f, 0.31f, 0.17f, 1.0f};
constexpr glm::vec4 kRailWhite{0.96f, 0.96f, 0.98f, 1.0f};
constexpr glm::vec4 kRailRed{0.88f, 0.18f, 0.16f, 1.0f};
constexpr glm::vec4 kBoardBlue{0.13f, 0.16f, 0.27f, 1.0f};
constexpr float kPlankStep = 0.7f;
constexpr float kRailHeight = 0.75f;
constexpr float kPostStep = 2.0f;
/// The kicker rises this much over this length past the line; it is scenery, not road: a
/// launched rider is already in the air over it.
constexpr float kKickerRise = 0.45f;
constexpr float kKickerLength = 2.2f;
/// The start gate stands this far ahead of the rider's start, this high.
constexpr float kGateZ = 3.0f;
// Above the ride camera (3 m over the rider), so the banner never fills the view as it passes.
constexpr float kGateHeight = 6.6f;
constexpr float kBoardStep = 25.0f;
constexpr int kBoards = 6;
/// Distance between two pairs of supports under the road.
constexpr float kSupportSpacing = 4.0f;
constexpr float kSupportSize = 0.3f;

/// Why a value cannot be used, or empty when it can.
using Fault = std::optional<std::string>;

Fault ReadNumber(const nlohmann::json& value, float lo, float hi, float& out) {
  if (!value.is_number()) return "is not a number";
  const double v = value.get<double>();
  if (!std::isfinite(v) || v < lo || v > hi) {
    return "is out of range (" + std::to_string(lo) + " to " + std::to_string(hi) + ")";
  }
  out = static_cast<float>(v);
  return std::nullopt;
}

/// The z range of a volume entry: "from" below "to".
Fault ReadRange(const nlohmann::json& entry, float& from, float& to) {
  for (auto [key, out] : {std::pair{"from", &from}, std::pair{"to", &to}}) {
    const auto it = entry.find(key);
    if (it == entry.end()) return std::string("has no \"") + key + "\"";
    if (Fault f = ReadNumber(*it, -1000.0f, 1000.0f, *out)) {
      return std::string("\"") + key + "\" " + *f;
    }
  }
  if (!(from < to)) return "ends before it starts";
  return std::nullopt;
}

/// A list of volumes, each read by `readEntry`; any fault refuses the whole list.
template <typename T, typename ReadEntry>
Fault ReadVolumes(const nlohmann::json& value, std::vector<T>& out, ReadEntry readEntry) {
  if (!value.is_array() || value.empty()) return "is not a non-empty list";
  std::vector<T> volumes;
  for (std::size_t i = 0; i < value.size(); ++i) {
    const nlohmann::json& entry = value[i];
    const std::string where = "entry " + std::to_string(i);
    if (!entry.is_object()) return where + " is not an object";
    T volume;
    if (Fault f = readEntry(entry, volume)) return where + " " + *f;
    if (Fault f = ReadRange(entry, volume.from, volume.to)) return where + " " + *f;
    volumes.push_back(volume);
  }
  out = std::move(volumes);
  return std::nullopt;
}

Fault ReadRoadState(const nlohmann::json& entry, RoadStateVolume& out) {
  const auto it = entry.find("m_roadState");
  if (it == entry.end()) return "has no \"m_roadState\"";
  if (!it->is_number_integer() || it->get<int>() < 0 || it->get<int>() > 3) {
    return "\"m_roadState\" is not a road state (0 to 3)";
  }
  out.m_roadState = it->get<int>();
  return std::nullopt;
}

Fault ReadStartZone(const nlohmann::json& entry, StartZoneVolume& out) {
  const auto it = entry.find("m_jumpFactor");
  if (it == entry.end()) return "has no \"m_jumpFactor\"";
  // A factor of 0 would read as "no start zone entered"; above 1 would beat the perfect zone.
  // Above 0 as a float too: a double below a float's least value would read as 0.
  if (!it->is_number() || !(it->get<double>() > 0.0) || it->get<double>() > 1.0 ||
      !(it->get<float>() > 0.0f)) {
    return "\"m_jumpFactor\" is not above 0 and at most 1";
  }
  out.m_jumpFactor = it->get<float>();
  return std::nullopt;
}

/// Height of the road's top at `z` for a jump line at `line`; 0 (the ground) past the road's end.
float RoadTop(const RampSettings& s, float line, float z) {
  if (z <= 0.0f) return s.startHeight;
  if (z <= line) return s.startHeight + (s.endHeight - s.startHeight) * z / line;
  if (z <= line + s.runOut) return s.endHeight;
  return 0.0f;
}

/// A trigger volume under `root`: an object named `name` with tag `tag`, centred at `center`.
Object& AddVolume(Object& root, const std::string& name, const std::string& tag,
                  const glm::vec3& center, const glm::vec3& size) {
  Object& volume = root.scene().CreateObject(name, &root);
  volume.SetTag(tag);
  volume.transform().SetLocalPosition(center);
  auto& box = volume.AddComponent<BoxCollider>();
  box.SetSize(size);
  box.SetTrigger(true);
  return volume;
}

/// A flat or sloping stretch of road whose top runs from (`z0`, `y0`) to (`z1`, `y1`).
void AddRoad(Object& root, const std::string& name, const RampSettings& s, float z0, float y0,
             float z1, float y1) {
  const float run = z1 - z0;
  const float drop = y0 - y1;
  const float length = std::sqrt(run * run + drop * drop);
  if (!(length > 0.0f)) return;
  // Turning about +x by the slope's angle tips the road's far end down.
  const float angle = std::atan2(drop, run);
  const glm::vec3 up{0.0f, std::cos(angle), std::sin(angle)};
  const glm::vec3 topMiddle{0.0f, (y0 + y1) * 0.5f, (z0 + z1) * 0.5f};
  Object& road = AddSolid(root, name, topMiddle - up * (s.deckThickness * 0.5f),
                          {s.width, s.deckThickness, length});
  road.transform().SetLocalEulerAngles({glm::degrees(angle), 0.0f, 0.0f});
  road.SetTag("Road");
  // The deck is painted wood: a unit box under the road takes the road's size from its scale.
  static const auto wood = Paint(kDeckWood);
  AddMesh(road, "Deck", MeshRenderer::Shape::Box, glm::vec3(0.0f), glm::vec3(1.0f), wood);
}

/// A painted stretch of deck from `from` to `to` (z along the track) at the road's height there.
void AddPaint(Object& root, const std::string& name, const RampSettings& s, float line, float from,
              float to, const glm::vec4& color) {
  const float z = (from + to) * 0.5f;
  Object& paint = AddMesh(root, name, MeshRenderer::Shape::Box,
                          {0.0f, RoadTop(s, line, z) + kPaintThickness * 0.5f, z},
                          {s.width * kPaintWidthShare, kPaintThickness, to - from}, Paint(color));
  const float slope = std::atan2(s.startHeight - s.endHeight, line);
  if (z > 0.0f && z <= line)
    paint.transform().SetLocalEulerAngles({glm::degrees(slope), 0.0f, 0.0f});
}

/// The start zones painted where they are: ready amber, the perfect zone (factor exactly 1) green
/// with a white edge, so that the player sees where to tap.
void PaintStartZones(Object& root, const RampSettings& s, float line) {
  for (std::size_t i = 0; i < s.startZones.size(); ++i) {
    const StartZoneVolume& v = s.startZones[i];
    const float from = line + v.from;
    const float to = line + v.to;
    const std::string name = "PaintZone" + std::to_string(i);
    if (v.m_jumpFactor != 1.0f) {
      AddPaint(root, name, s, line, from, to, kReadyPaint);
      continue;
    }
    const float edge = std::min(kPerfectEdge, (to - from) * 0.25f);
    AddPaint(root, name + "EdgeNear", s, line, from, from + edge, kEdgePaint);
    AddPaint(root, name, s, line, from + edge, to - edge, kPerfectPaint);
    AddPaint(root, name + "EdgeFar", s, line, to - edge, to, kEdgePaint);
  }
}

void AddSupports(Object& root, const RampSettings& s, float line) {
  const float end = line + s.runOut;
  int n = 0;
  for (float z = -s.behindStart + kSupportSize; z <= end; z += kSupportSpacing, ++n) {
    const float bottom = RoadTop(s, line, z) - s.deckThickness;
    if (bottom <= 0.0f) continue;
    for (float side : {-1.0f, 1.0f}) {
      AddShape(root, "BoxSupport" + std::to_string(n) + (side < 0.0f ? "L" : "R"),
               {side * (s.width * 0.5f - kSupportSize), bottom * 0.5f, z},
               {kSupportSize, bottom, kSupportSize});
    }
  }
}

/// Planks, side beams and rails along the whole deck.
void DressDeck(Object& root, const RampSettings& s, float line) {
  const float from = -s.behindStart;
  const float to = line + s.runOut;
  const float half = s.width * 0.5f;
  static const auto plank = Paint(kPlankLine);
  static const auto beam = Paint(kBeam);
  static const auto white = Paint(kRailWhite);
  static const auto red = Paint(kRailRed);
  for (float z = from + kPlankStep; z < to; z += kPlankStep) {
    AddMesh(root, "Plank", MeshRenderer::Shape::Box, {0.0f, RoadTop(s, line, z) + 0.004f, z},
            {s.width * 0.98f, 0.008f, 0.05f}, plank);
  }
  const float length = to - from;
  const float mid = (from + to) * 0.5f;
  const float top = std::max(s.startHeight, s.endHeight);
  for (const float side : {-1.0f, 1.0f}) {
    AddMesh(root, "Beam", MeshRenderer::Shape::Box,
            {side * (half + 0.09f), top - s.deckThickness * 0.5f + 0.06f, mid},
            {0.18f, s.deckThickness + 0.12f, length}, beam);
    AddMesh(root, "Rail", MeshRenderer::Shape::Box, {side * (half + 0.09f), top + kRailHeight, mid},
            {0.07f, 0.07f, length}, white);
    for (float z = from + 0.2f; z <= to; z += kPostStep) {
      AddMesh(root, "Post", MeshRenderer::Shape::Box,
              {side * (half + 0.09f), top + kRailHeight * 0.5f + 0.06f, z},
              {0.08f, kRailHeight, 0.08f}, red);
    }
  }
}

/// A striped lip past the jump line that the launch seems to leave from.
void Kicker(Object& root, const RampSettings& s, float line) {
  const float pitch = -glm::degrees(std::atan2(kKickerRise, kKickerLength));
  const float length = std::sqrt(kKickerRise * kKickerRise + kKickerLength * kKickerLength);
  const glm::vec3 at{0.0f, s.endHeight + kKickerRise * 0.5f - 0.06f, line + kKickerLength * 0.5f};
  Object& kicker = AddMesh(root, "Kicker", MeshRenderer::Shape::Box, at, {s.width, 0.14f, length},
                           Paint(kRailRed), {pitch, 0.0f, 0.0f});
  for (int i = 0; i < 4; ++i) {
    const float z = -length * 0.5f + length * (static_cast<float>(i) + 0.5f) / 4.0f;
    AddMesh(kicker, "KickerStripe", MeshRenderer::Shape::Box, {0.0f, 0.072f, z},
            {s.width, 0.01f, length / 8.0f}, Paint(kRailWhite));
  }
  AddMesh(root, "KickerLip", MeshRenderer::Shape::Cylinder,
          {0.0f, s.endHeight + kKickerRise - 0.04f, line + kKickerLength}, {0.16f, s.width, 0.16f},
          Paint(kRailWhite), {0.0f, 0.0f, 90.0f});
}

/// The start gate over the rider: two towers, a checkered banner across and flags on top.
void StartGate(Object& root, const RampSettings& s) {
  static const auto tower = Paint({0.25f, 0.30f, 0.48f, 1.0f});
  static const auto black = Paint({0.1f, 0.1f, 0.12f, 1.0f});
  static const auto white = Paint(kRailWhite);
  static const glm::vec4 flags[] = {{0.98f, 0.78f, 0.16f, 1.0f},
                                    {0.20f, 0.50f, 0.95f, 1.0f},
                                    kRailRed,
                                    {0.25f, 0.75f, 0.35f, 1.0f}};
  const float half = s.width * 0.5f + 0.5f;
  const float base = s.startHeight;
  for (const float side : {-1.0f, 1.0f}) {
    AddMesh(root, "GateTower", MeshRenderer::Shape::Box,
            {side * half, (base + kGateHeight) * 0.5f, kGateZ}, {0.5f, base + kGateHeight, 0.5f},
            tower);
    AddMesh(root, "GateCap", MeshRenderer::Shape::Box,
            {side * half, base + kGateHeight + 0.1f, kGateZ}, {0.7f, 0.2f, 0.7f}, white);
    AddMesh(root, "FlagPole", MeshRenderer::Shape::Cylinder,
            {side * half, base + kGateHeight + 0.8f, kGateZ}, {0.05f, 1.4f, 0.05f}, white);
    AddMesh(root, "Flag", MeshRenderer::Shape::Box,
            {side * (half - 0.35f), base + kGateHeight + 1.25f, kGateZ}, {0.7f, 0.45f, 0.03f},
            Paint(flags[side < 0.0f ? 0 : 1]));
  }
  // The banner: two rows of checks.
  const int checks = 12;
  const float w = 2.0f * half / static_cast<float>(checks);
  for (int row = 0; row < 2; ++row) {
    for (int i = 0; i < checks; ++i) {
      const float x = -half + w * (static_cast<float>(i) + 0.5f);
      AddMesh(root, "Banner", MeshRenderer::Shape::Box,
              {x, base + kGateHeight - 0.25f - 0.3f * static_cast<float>(row), kGateZ},
              {w, 0.3f, 0.06f}, (i + row) % 2 == 0 ? black : white);
    }
  }
  // Pennants along the rails either side of the start.
  int n = 0;
  for (float z = -s.behindStart + 1.0f; z < kGateZ + 8.0f; z += 2.0f, ++n) {
    for (const float side : {-1.0f, 1.0f}) {
      AddMesh(root, "Pennant", MeshRenderer::Shape::Box,
              {side * (s.width * 0.5f + 0.09f), s.startHeight + kRailHeight + 0.45f, z},
              {0.02f, 0.3f, 0.45f}, Paint(flags[static_cast<std::size_t>(n) % 4]));
      AddMesh(root, "PennantPole", MeshRenderer::Shape::Box,
              {side * (s.width * 0.5f + 0.09f), s.startHeight + kRailHeight + 0.35f, z - 0.24f},
              {0.03f, 0.7f, 0.03f}, white);
    }
  }
}

/// Boards on posts at the right of the flight every 25 m past the jump line.
void DistanceBoards(Object& root, float line) {
  static const auto post = Paint(kRailWhite);
  for (int k = 1; k <= kBoards; ++k) {
    const float z = line + kBoardStep * static_cast<float>(k);
    AddMesh(root, "BoardPost", MeshRenderer::Shape::Cylinder, {4.5f, 1.2f, z}, {0.15f, 2.4f, 0.15f},
            post);
    Object& image = AddShape(root, "DistanceBoard", {4.5f, 2.6f, z}, {2.0f, 1.0f, 0.08f});
    Image& board = image.AddComponent<Image>();
    board.color = kBoardBlue;
    Object& label = AddShape(image, "Distance", glm::vec3(0.0f), glm::vec3(1.0f));
    Text& text = label.AddComponent<Text>();
    text.text = std::to_string(static_cast<int>(kBoardStep) * k);
    text.bold = true;
    text.color = kRailWhite;
  }
}

}  // namespace

std::string RampPath() { return std::string(ZORVANE_ASSETS_DIR) + "/ramp.json"; }

RampSettings LoadRamp(const std::string& path) {
  RampSettings s;
  const std::optional<nlohmann::json> root = ReadDesignerFile(path, "Ramp");
  if (!root) return s;

  const auto warn = [&path](const std::string& key, const std::string& fault) {
    Log::Warn("Ramp {}: \"{}\" {}; using its built-in value", path, key, fault);
  };
  if (const auto road = root->find("Ramp"); road != root->end()) {
    if (!road->is_object()) {
      warn("Ramp", "is not an object");
    } else {
      const struct {
        const char* key;
        float* out;
        float lo;
        float hi;
      } fields[] = {{"width", &s.width, 0.5f, 50.0f},
                    {"startHeight", &s.startHeight, 0.0f, 50.0f},
                    {"endHeight", &s.endHeight, 0.0f, 50.0f},
                    {"behindStart", &s.behindStart, 0.0f, 100.0f},
                    {"runOut", &s.runOut, 0.0f, 200.0f},
                    {"deckThickness", &s.deckThickness, 0.01f, 10.0f}};
      for (const auto& f : fields) {
        const auto it = road->find(f.key);
        if (it == road->end()) continue;
        if (Fault fault = ReadNumber(*it, f.lo, f.hi, *f.out)) {
          warn(std::string("Ramp.") + f.key, *fault);
        }
      }
    }
  }
  if (const auto it = root->find("RoadStates"); it != root->end()) {
    if (Fault f = ReadVolumes(*it, s.roadStates, ReadRoadState)) warn("RoadStates", *f);
  }
  if (const auto it = root->find("StartZones"); it != root->end()) {
    if (Fault f = ReadVolumes(*it, s.startZones, ReadStartZone)) warn("StartZones", *f);
  }
  return s;
}

glm::vec3 RiderStartPosition(const RampSettings& settings) {
  return {0.0f, settings.startHeight, 0.0f};
}

void BuildRamp(Object& root, const RampSettings& s, float jumpLineZ) {
  float line = jumpLineZ;
  if (!std::isfinite(line) || line < kMinSlopeLength) {
    Log::Warn("Ramp: a jump line {} m from the start leaves no slope; building it {} m ahead",
              jumpLineZ, kMinSlopeLength);
    line = kMinSlopeLength;
  }

  if (s.startHeight == s.endHeight) {
    // One deck: joints between flat pieces would jolt the bicycle riding over them.
    AddRoad(root, "BoxRoadDeck", s, -s.behindStart, s.startHeight, line + s.runOut, s.endHeight);
  } else {
    AddRoad(root, "BoxRoadStart", s, -s.behindStart, s.startHeight, 0.0f, s.startHeight);
    AddRoad(root, "BoxRoadSlope", s, 0.0f, s.startHeight, line, s.endHeight);
    AddRoad(root, "BoxRoadRunOut", s, line, s.endHeight, line + s.runOut, s.endHeight);
  }
  AddSupports(root, s, line);
  DressDeck(root, s, line);
  PaintStartZones(root, s, line);
  Kicker(root, s, line);
  StartGate(root, s);
  DistanceBoards(root, line);

  const float volumeWidth = s.width + 2.0f * kVolumeMargin;
  for (std::size_t i = 0; i < s.roadStates.size(); ++i) {
    const RoadStateVolume& v = s.roadStates[i];
    const glm::vec3 center{0.0f, (kRoadVolumeBottom + kRoadVolumeTop) * 0.5f,
                           line + (v.from + v.to) * 0.5f};
    const glm::vec3 size{volumeWidth, kRoadVolumeTop - kRoadVolumeBottom, v.to - v.from};
    Object& volume = AddVolume(root, "RoadState" + std::to_string(i), "RoadTrigger", center, size);
    volume.AddComponentWith<RoadStateTrigger>(
        [&v](RoadStateTrigger& t) { t.m_roadState = v.m_roadState; });
  }

  const auto zoneCenter = [&](float from, float to) {
    const float z = line + (from + to) * 0.5f;
    return glm::vec3{0.0f, RoadTop(s, line, z) - kZoneBelowRoad + kZoneHeight * 0.5f, z};
  };
  for (std::size_t i = 0; i < s.startZones.size(); ++i) {
    const StartZoneVolume& v = s.startZones[i];
    Object& zone = AddVolume(root, "StartZone" + std::to_string(i), "StartZone",
                             zoneCenter(v.from, v.to), {volumeWidth, kZoneHeight, v.to - v.from});
    zone.AddComponentWith<StartZoneJumpFactor>(
        [&v](StartZoneJumpFactor& z) { z.m_jumpFactor = v.m_jumpFactor; });
  }
}

}  // namespace zv
