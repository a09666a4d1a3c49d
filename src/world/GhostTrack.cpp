/*
 * Turns a recorded run into a compact byte block and back, and keeps it in a file. Encode and
 * Decode walk the same fields in the same order, so a change to one needs the same change in the
 * other and in the two size constants. Decode checks size, header and checksum before it reads any
 * frame. Save and Load wrap the pair with file handling.
 */
#include "world/GhostTrack.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/core/Log.h"

namespace zv {

namespace {
// Eight characters without a closing zero, so it is copied and compared by size, not as a string.
constexpr char kMagic[8] = {'Z', 'V', 'G', 'H', 'O', 'S', 'T', '1'};
/// Millimetres for the bones' offsets from the pelvis, and the scale of a rotation's parts.
constexpr float kMillimetres = 1000.0f;
// The largest 16-bit signed value: the parts of a unit rotation, from -1 to 1, use the whole
// range.
constexpr float kUnit = 32767.0f;
/// Bytes of a frame: a flag, the pelvis (7 floats), each other bone (7 shorts).
constexpr std::size_t kFrameBytes = 1 + 7 * 4 + (GhostTrack::kBones - 1) * 7 * 2;
/// Bytes of the header: the magic, bones, frames, step, distance, landing flag and point.
constexpr std::size_t kHeaderBytes = 8 + 4 + 4 + 4 + 4 + 1 + 3 * 4;

/// FNV-1a over the bytes.
std::uint32_t Checksum(const std::uint8_t* data, std::size_t size) {
  std::uint32_t h = 2166136261u;
  // The product is meant to wrap at 32 bits. Another order or constant would make every file
  // already saved fail its check.
  for (std::size_t i = 0; i < size; ++i) h = (h ^ data[i]) * 16777619u;
  return h;
}

struct Writer {
  std::vector<std::uint8_t>& out;
  template <typename T>
  void Put(T value) {
    // Copies the value's bytes in the machine's own order. The type alone sets the width, which is
    // why callers cast sizes and flags explicitly.
    std::uint8_t b[sizeof(T)];
    std::memcpy(b, &value, sizeof(T));
    out.insert(out.end(), b, b + sizeof(T));
  }
  void Short(float value, float scale) {
    // Rounds to nearest and limits the result instead of letting it wrap. An offset of 0.25 m is
    // stored as 250; one of 40 m becomes 32767, that is 32.767 m.
    Put(static_cast<std::int16_t>(std::clamp(std::lround(value * scale), -32767L, 32767L)));
  }
};

struct Reader {
  const std::vector<std::uint8_t>& in;
  std::size_t at = 0;
  template <typename T>
  T Get() {
    // Does not check for the end of the bytes; Decode compares the size with the header before it
    // reads further.
    T value{};
    std::memcpy(&value, in.data() + at, sizeof(T));
    at += sizeof(T);
    return value;
  }
  float Short(float scale) { return static_cast<float>(Get<std::int16_t>()) / scale; }
};

bool Finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

bool GhostTrack::Add(const Frame& frame) {
  if (frames.size() >= kMaxFrames) return false;
  frames.push_back(frame);
  return true;
}

const GhostTrack::Frame* GhostTrack::At(double seconds) const {
  if (frames.empty()) return nullptr;
  // Times before the start give the first frame, as does a step of zero. At 60 frames a second,
  // 0.51 s gives 30.6 and so frame 30.
  const double index = step > 0.0f ? std::floor(std::max(0.0, seconds) / step) : 0.0;
  // Limited to the last frame while still a double, since converting a huge index to an integer
  // first could overflow.
  return &frames[static_cast<std::size_t>(std::min(index, static_cast<double>(frames.size() - 1)))];
}

std::vector<std::uint8_t> GhostTrack::Encode() const {
  std::vector<std::uint8_t> out;
  // The header takes 37 bytes, a frame 169 and the checksum 4, so a full track of 3600 frames
  // takes 608441 bytes.
  out.reserve(kHeaderBytes + frames.size() * kFrameBytes + 4);
  Writer w{out};
  out.insert(out.end(), std::begin(kMagic), std::end(kMagic));
  w.Put(static_cast<std::uint32_t>(kBones));
  w.Put(static_cast<std::uint32_t>(frames.size()));
  w.Put(step);
  w.Put(distance);
  w.Put(static_cast<std::uint8_t>(landing ? 1 : 0));
  // Written as zeros when there was no landing, which keeps the header at a fixed length.
  const glm::vec3 land = landing.value_or(glm::vec3(0.0f));
  for (int i = 0; i < 3; ++i) w.Put(land[i]);
  for (const Frame& f : frames) {
    w.Put(static_cast<std::uint8_t>(f.shown ? 1 : 0));
    const Pose& pelvis = f.bones[0];
    for (int i = 0; i < 3; ++i) w.Put(pelvis.position[i]);
    for (int i = 0; i < 4; ++i) w.Put(pelvis.rotation[i]);
    for (std::size_t b = 1; b < kBones; ++b) {
      // The difference is taken along the world's axes and not turned into the pelvis's own, so
      // Decode only has to add it back.
      const glm::vec3 offset = f.bones[b].position - pelvis.position;
      for (int i = 0; i < 3; ++i) w.Short(offset[i], kMillimetres);
      // Normalising keeps each part within -1 to 1, where Short does not have to cut it off.
      const glm::quat q = glm::normalize(f.bones[b].rotation);
      for (int i = 0; i < 4; ++i) w.Short(q[i], kUnit);
    }
  }
  // The sum is worked out before Put appends it, so it covers everything except itself.
  w.Put(Checksum(out.data(), out.size()));
  return out;
}

std::optional<GhostTrack> GhostTrack::Decode(const std::vector<std::uint8_t>& bytes,
                                             std::string& error) {
  // The length test comes first, so the comparison and the header reads stay inside the bytes.
  if (bytes.size() < kHeaderBytes + 4 || std::memcmp(bytes.data(), kMagic, sizeof(kMagic)) != 0) {
    error = "not a ghost file";
    return std::nullopt;
  }
  Reader r{bytes, sizeof(kMagic)};
  const auto bones = r.Get<std::uint32_t>();
  const auto count = r.Get<std::uint32_t>();
  // The limit on the count comes before any allocation, so a damaged header cannot ask for a huge
  // one. The size has to match exactly: two frames need 37 + 2 × 169 + 4 = 379 bytes.
  if (bones != kBones || count > kMaxFrames ||
      bytes.size() != kHeaderBytes + std::size_t{count} * kFrameBytes + 4) {
    error = "its size does not match its header";
    return std::nullopt;
  }
  std::uint32_t stored = 0;
  std::memcpy(&stored, bytes.data() + bytes.size() - 4, 4);
  if (stored != Checksum(bytes.data(), bytes.size() - 4)) {
    error = "its checksum does not match";
    return std::nullopt;
  }
  GhostTrack t;
  t.step = r.Get<float>();
  t.distance = r.Get<float>();
  const bool landed = r.Get<std::uint8_t>() != 0;
  glm::vec3 land;
  // Read even without a landing, to keep the reader in step with the fields that follow.
  for (int i = 0; i < 3; ++i) land[i] = r.Get<float>();
  if (landed) t.landing = land;
  t.frames.resize(count);
  // Gathers the verdict over header and frames; it is acted on once, after the loop.
  bool finite = std::isfinite(t.step) && t.step > 0.0f && std::isfinite(t.distance) && Finite(land);
  for (Frame& f : t.frames) {
    f.shown = r.Get<std::uint8_t>() != 0;
    Pose& pelvis = f.bones[0];
    for (int i = 0; i < 3; ++i) pelvis.position[i] = r.Get<float>();
    for (int i = 0; i < 4; ++i) pelvis.rotation[i] = r.Get<float>();
    // A pelvis rotation far too short to be a direction, such as all zeros, also refuses the
    // track.
    finite = finite && Finite(pelvis.position) && std::isfinite(glm::length(pelvis.rotation)) &&
             glm::length(pelvis.rotation) > 0.5f;
    for (std::size_t b = 1; b < kBones; ++b) {
      glm::vec3 offset;
      for (int i = 0; i < 3; ++i) offset[i] = r.Short(kMillimetres);
      f.bones[b].position = pelvis.position + offset;
      glm::quat q;
      for (int i = 0; i < 4; ++i) q[i] = r.Short(kUnit);
      // Normalising removes the rounding error of the stored parts. Unlike the pelvis, a bone with
      // a near-zero rotation gets no turn at all and the track is kept.
      f.bones[b].rotation = glm::length(q) > 0.5f ? glm::normalize(q) : glm::quat(1, 0, 0, 0);
    }
  }
  if (!finite) {
    error = "it holds a value that is not a number";
    return std::nullopt;
  }
  return t;
}

bool GhostTrack::Save(const std::filesystem::path& folder, std::string& error) const {
  const std::vector<std::uint8_t> bytes = Encode();
  const std::filesystem::path path = folder / kFileName;
  // In the same folder as the final file, so the rename does not have to cross file systems.
  const std::filesystem::path partial = path.string() + ".partial";
  {
    // The inner block closes the file before its permissions are set and it is renamed.
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Pushes buffered bytes out now, so that a failed write shows in the test below.
    out.flush();
    if (!out) {
      error = "cannot write " + partial.string();
      std::error_code ec;
      std::filesystem::remove(partial, ec);
      return false;
    }
  }
  std::error_code ec;
  // Private to the player, as the save beside it.
  std::filesystem::permissions(
      partial, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write, ec);
  std::filesystem::rename(partial, path, ec);
  if (ec) {
    // The text is built before remove reuses ec and overwrites the reason.
    error = "cannot replace " + path.string() + ": " + ec.message();
    std::filesystem::remove(partial, ec);
    return false;
  }
  return true;
}

std::optional<GhostTrack> GhostTrack::Load(const std::filesystem::path& folder) {
  const std::filesystem::path path = folder / kFileName;
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened is an ordinary case and gets no log line.
  if (!in) return std::nullopt;
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                        std::istreambuf_iterator<char>()};
  std::string error;
  std::optional<GhostTrack> track = Decode(bytes, error);
  if (!track) Log::Warn("the ghost file {} is damaged ({}); it is ignored", path.string(), error);
  return track;
}

}  // namespace zv
