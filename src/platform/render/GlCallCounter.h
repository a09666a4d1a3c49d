#pragma once

#include <cstddef>
#include <cstdint>

namespace zv {

/// GL calls made, by kind (GlCallCounter).
struct GlCallCounts {
  std::uint64_t draws = 0;           ///< glDraw* calls
  std::uint64_t state = 0;           ///< every other call: binds, switches, uniforms, uploads
  std::uint64_t uniformLookups = 0;  ///< glGetUniformLocation, counted in state too
  std::uint64_t uploadedBytes = 0;   ///< bytes handed to glBufferData and glBufferSubData

  GlCallCounts operator-(const GlCallCounts& earlier) const {
    return {draws - earlier.draws, state - earlier.state, uniformLookups - earlier.uniformLookups,
            uploadedBytes - earlier.uploadedBytes};
  }
};

/// Counts the GL calls the engine layer makes (every entry point named in Gl.h goes through it),
/// for the benchmarks to report a frame's cost as a phone's driver would see it. GL runs on one
/// thread, so the counts are plain integers.
class GlCallCounter {
 public:
  using Counts = GlCallCounts;

  /// The counts since the process started.
  static const Counts& Total() { return s_counts; }

  static void Draw() { ++s_counts.draws; }
  static void State() { ++s_counts.state; }
  static void UniformLookup() {
    ++s_counts.state;
    ++s_counts.uniformLookups;
  }
  static void Upload(std::ptrdiff_t bytes) {
    ++s_counts.state;
    s_counts.uploadedBytes += static_cast<std::uint64_t>(bytes > 0 ? bytes : 0);
  }

 private:
  static inline GlCallCounts s_counts{};
};

}  // namespace zv
