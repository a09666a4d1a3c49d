// The 3D pass's meshes: the cut that lets the world bend curve long triangles, the GPU meshes
// made once and found again, and the placed copies that a view can see.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <set>
#include <tuple>

#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/GameWindow.h"
#include "platform/render/InstanceBatch.h"
#include "platform/render/MeshBuffer.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/PrimitiveMeshes.h"

namespace zv {
namespace {

// Checks the mesh side of the 3D pass without drawing: triangles are cut so that a bend can curve
// them, the library hands out shared GPU meshes, and a batch picks the placed copies to draw. The
// cut works on plain triangle lists, three positions a triangle, and is judged by total area and
// world depth. The library is judged by address, since asking again for the same thing must give
// the same buffer. The batch is judged by the indices of the copies it selects, counted in the
// order they were added. Tests that make GPU meshes need the fixture's GL context.
float Area(const TriangleMesh& mesh) {
  float sum = 0.0f;
  for (std::size_t i = 0; i + 2 < mesh.positions.size(); i += 3) {
    sum += 0.5f * glm::length(glm::cross(mesh.positions[i + 1] - mesh.positions[i],
                                         mesh.positions[i + 2] - mesh.positions[i]));
  }
  return sum;
}

/// The longest span in world z of any triangle placed by `placement`.
float LongestZ(const TriangleMesh& mesh, const glm::mat4& placement) {
  float longest = 0.0f;
  for (std::size_t i = 0; i + 2 < mesh.positions.size(); i += 3) {
    // Infinite starting bounds let the first corner set both ends. A mesh without triangles skips
    // the loop and gives 0.
    float lo = std::numeric_limits<float>::infinity();
    float hi = -lo;
    for (std::size_t k = 0; k < 3; ++k) {
      // Measured after placement, because the limit on a piece is a world length and not one in
      // the mesh's own space.
      const float z = (placement * glm::vec4(mesh.positions[i + k], 1.0f)).z;
      lo = std::min(lo, z);
      hi = std::max(hi, z);
    }
    longest = std::max(longest, hi - lo);
  }
  return longest;
}

TEST(RenderBendCut, PiecesAreShortInWorldDepthAndCoverTheSameSurface) {
  const TriangleMesh floor = PrimitiveMeshes::Box({60.0f, 1.0f, 1448.0f});
  const TriangleMesh wall = PrimitiveMeshes::Box({300.0f, 4.0f, 2.0f});
  struct Case {
    const char* name;
    // A reference to one of the two meshes above, which must outlive the table.
    const TriangleMesh& mesh;
    glm::mat4 placement;
    bool cut;
  } cases[] = {
      {"a long floor in place", floor, glm::translate(glm::mat4(1.0f), {0.0f, -0.5f, 724.0f}),
       true},
      {"a wall long in x stays whole", wall, glm::mat4(1.0f), false},
      {"the wall turned along z is cut", wall,
       glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), {0, 1, 0}), true},
      {"the floor squeezed along z stays whole", floor,
       glm::scale(glm::mat4(1.0f), {1.0f, 1.0f, 0.01f}), false},
  };
  // Against this limit the floor's 1448 m and the turned wall's 300 m must be cut, while the
  // wall's 2 m of depth and the squeezed floor's 1448 * 0.01 = 14.48 m already fit.
  constexpr float kPiece = 31.6f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The pieces stay in the mesh's own space; the placement only decides where to cut. That is
    // why it is applied again to measure depth, and why the areas compare directly.
    const TriangleMesh pieces = PrimitiveMeshes::CutAlongZ(c.mesh, c.placement, kPiece);
    // No tolerance, so rounding in the cut must not push a piece past the limit.
    EXPECT_LE(LongestZ(pieces, c.placement), kPiece);
    EXPECT_EQ(pieces.triangleCount() > c.mesh.triangleCount(), c.cut);
    // A lost piece would lower the sum and an overlapping one would raise it.
    EXPECT_NEAR(Area(pieces), Area(c.mesh), 1e-3f * Area(c.mesh));
    // An assertion, because the loop below indexes the normals by position.
    ASSERT_EQ(pieces.normals.size(), pieces.positions.size());
    // Faceted: every piece keeps the normal of the face it was cut from.
    for (std::size_t i = 0; i + 2 < pieces.positions.size(); i += 3) {
      // Rebuilt from the winding, so a piece whose corners were reordered shows up as a flipped
      // normal. A piece without area gives NaN, which fails the comparison as well.
      const glm::vec3 n = glm::normalize(glm::cross(pieces.positions[i + 1] - pieces.positions[i],
                                                    pieces.positions[i + 2] - pieces.positions[i]));
      EXPECT_GT(glm::dot(n, pieces.normals[i]), 0.999f) << "piece " << i / 3;
    }
  }
}

TEST(RenderBendCut, StopsAtItsTriangleBudget) {
  const TriangleMesh floor = PrimitiveMeshes::Box({60.0f, 1.0f, 1448.0f});
  // Cutting 1448 m at 0.01 m would take 144800 steps along z, far beyond the 500 triangles
  // allowed, so the limit on length has to give way.
  const TriangleMesh pieces = PrimitiveMeshes::CutAlongZ(floor, glm::mat4(1.0f), 0.01f, 500);
  EXPECT_LE(pieces.triangleCount(), 500u);
  EXPECT_NEAR(Area(pieces), Area(floor), 1e-3f * Area(floor)) << "the rest stays whole";
}

/// An offscreen GL context, or a skip when this machine has none.
class RenderMeshesGl : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // The size hardly matters: nothing is drawn, and the window is there for the context that the
    // mesh buffers need.
    m_window = GameWindow::Open("render meshes test", 16, 16);
    if (!m_window) GTEST_SKIP() << "the offscreen video driver gives no GL 3.3 context here";
  }
  std::unique_ptr<GameWindow> m_window;
};

TEST_F(RenderMeshesGl, MeshesAreMadeOnceIndexedAndFoundAgain) {
  // Declared in the test body, so it is destroyed before the fixture closes the window and its
  // context.
  MeshLibrary library;
  const MeshBuffer& box = library.Primitive(MeshLibrary::Shape::Box, {2.0f, 1.0f, 4.0f});
  // Faceted: each face's four corners once, two triangles a face.
  EXPECT_EQ(box.vertexCount(), 24u);
  EXPECT_EQ(box.triangleCount(), 12u);
  EXPECT_EQ(box.boundsMin(), glm::vec3(-1.0f, -0.5f, -2.0f));
  EXPECT_EQ(box.boundsMax(), glm::vec3(1.0f, 0.5f, 2.0f));
  // Equal sizes must lead to the same buffer, while the next line changes a single component and
  // must get another.
  EXPECT_EQ(&library.Primitive(MeshLibrary::Shape::Box, {2.0f, 1.0f, 4.0f}), &box);
  EXPECT_NE(&library.Primitive(MeshLibrary::Shape::Box, {2.0f, 1.0f, 5.0f}), &box);

  // The two calls pass separate temporary meshes, so the match has to come from their contents and
  // not from their address.
  const MeshBuffer& chest = library.Triangles(PrimitiveMeshes::Cylinder(0.5f, 1.0f));
  EXPECT_EQ(&library.Triangles(PrimitiveMeshes::Cylinder(0.5f, 1.0f)), &chest)
      << "found by its triangles";
  EXPECT_NE(&library.Triangles(PrimitiveMeshes::Cylinder(0.5f, 1.1f)), &chest);
}

/// The corners of a mesh's triangles under `placement`, rounded to a tenth of a millimetre.
std::multiset<std::tuple<long, long, long>> PlacedCorners(const TriangleMesh& mesh,
                                                          const glm::mat4& placement) {
  // A multiset ignores the order of the triangles yet counts repeated corners, so a missing or
  // doubled triangle still shows. Rounding absorbs the small differences between scaling a shared
  // mesh and building one at full size.
  std::multiset<std::tuple<long, long, long>> corners;
  for (const glm::vec3& p : mesh.positions) {
    const glm::vec3 q = glm::vec3(placement * glm::vec4(p, 1.0f)) * 1e4f;
    corners.insert({std::lround(q.x), std::lround(q.y), std::lround(q.z)});
  }
  return corners;
}

TEST_F(RenderMeshesGl, ShapesOfEverySizeAreScaledCopiesOfSharedMeshesWithTheSameSurface) {
  using Shape = MeshLibrary::Shape;
  const struct Case {
    const char* name;
    Shape shape;
    glm::vec3 a, b;  // two sizes
    // A capsule has two ends and, if its height exceeds twice its radius, a tube: 1.0 against 2 *
    // 0.2 gives three pieces, while 0.6 against 2 * 0.3 leaves no tube and gives two.
    std::size_t pieces;
  } cases[] = {
      {"boxes", Shape::Box, {2.0f, 1.0f, 4.0f}, {0.3f, 7.0f, 0.5f}, 1},
      {"spheres", Shape::Sphere, {0.4f, 0, 0}, {2.5f, 0, 0}, 1},
      {"cylinders", Shape::Cylinder, {0.5f, 2.0f, 0}, {1.5f, 0.2f, 0}, 1},
      {"capsules", Shape::Capsule, {0.2f, 1.0f, 0}, {0.5f, 3.0f, 0}, 3},
      {"a capsule too short for a tube", Shape::Capsule, {0.5f, 0.8f, 0}, {0.3f, 0.6f, 0}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MeshLibrary library;
    const MeshLibrary::Pieces a = library.ScaledPrimitive(c.shape, c.a);
    const MeshLibrary::Pieces b = library.ScaledPrimitive(c.shape, c.b);
    ASSERT_EQ(a.count, c.pieces);
    ASSERT_EQ(b.count, c.pieces);
    // Both sizes must point at the same meshes and differ in their placements alone.
    for (std::size_t i = 0; i < a.count; ++i) EXPECT_EQ(a.pieces[i].mesh, b.pieces[i].mesh);
    for (const auto& [size, pieces] : {std::pair{c.a, a}, std::pair{c.b, b}}) {
      std::multiset<std::tuple<long, long, long>> placed;
      for (const MeshLibrary::Piece& piece : pieces) {
        EXPECT_TRUE(piece.mesh->solid()) << "the pieces close a solid together";
        placed.merge(PlacedCorners(piece.mesh->triangles(), piece.placement));
      }
      const MeshBuffer& whole = library.Primitive(c.shape, size);
      // The assembled pieces must have the corners of the mesh built whole, so a closing face left
      // inside the shape, where two pieces meet, would fail here.
      EXPECT_EQ(placed, PlacedCorners(whole.triangles(), glm::mat4(1.0f)));
    }
  }
  // A shape flat in one axis keeps a mesh of its own.
  MeshLibrary library;
  const MeshLibrary::Pieces flat = library.ScaledPrimitive(Shape::Box, {1.0f, 0.0f, 1.0f});
  ASSERT_EQ(flat.count, 1u);
  EXPECT_EQ(flat.pieces[0].mesh, &library.Primitive(Shape::Box, {1.0f, 0.0f, 1.0f}));
}

TEST_F(RenderMeshesGl, ALongMeshIsCutOnceAndSplitIntoChunksAlongZ) {
  MeshLibrary library;
  const MeshBuffer& box = library.Primitive(MeshLibrary::Shape::Box, glm::vec3(1.0f));
  const MeshBuffer& floor = library.Primitive(MeshLibrary::Shape::Box, {60.0f, 1.0f, 300.0f});
  // Moves the floor, centred on its origin, to z = 0 to 300.
  const glm::mat4 placed = glm::translate(glm::mat4(1.0f), {0.0f, 0.0f, 150.0f});
  const auto uncut = library.CutForBend(box, placed, 30.0f);
  ASSERT_EQ(uncut.size(), 1u);
  // A mesh that already fits comes back as the very same buffer, not as a copy.
  EXPECT_EQ(uncut[0], &box) << "nothing to cut";

  const auto chunks = library.CutForBend(floor, placed, 30.0f);
  // 300 m in chunks of 32 m.
  EXPECT_EQ(chunks.size(), 10u);
  std::size_t triangles = 0;
  for (const MeshBuffer* chunk : chunks) {
    triangles += chunk->triangleCount();
    // Taking the lower bound as the near end works because this placement only translates and so
    // keeps the order along z.
    const float near = (placed * glm::vec4(chunk->boundsMin(), 1.0f)).z;
    const float far = (placed * glm::vec4(chunk->boundsMax(), 1.0f)).z;
    EXPECT_LE(far - near, MeshLibrary::kChunkLength + 30.0f)
        << "a chunk and the pieces reaching out of it";
  }
  // Equal totals mean that no piece was lost between chunks or put into two of them.
  EXPECT_EQ(triangles,
            PrimitiveMeshes::CutAlongZ(floor.triangles(), placed, 30.0f).triangleCount());
  // The same storage must come back for an equal placement; a shift of 1 m along z, below, has to
  // get a list of its own.
  EXPECT_EQ(library.CutForBend(floor, placed, 30.0f).data(), chunks.data())
      << "cut once for a placement";
  EXPECT_NE(library.CutForBend(floor, glm::translate(placed, {0, 0, 1}), 30.0f).data(),
            chunks.data());
}

TEST_F(RenderMeshesGl, MeshesNotAskedForAreFreed) {
  MeshLibrary library;
  library.Primitive(MeshLibrary::Shape::Box, glm::vec3(1.0f));
  library.Primitive(MeshLibrary::Shape::Sphere, glm::vec3(1.0f));
  ASSERT_EQ(library.size(), 2u);
  // Runs kKeepFrames + 2 times, enough for the sphere, last asked for before the loop, to outlast
  // its keeping time.
  for (std::uint64_t frame = 0; frame <= MeshLibrary::kKeepFrames + 1; ++frame) {
    // Asking again before the frame ends is what renews the box.
    library.Primitive(MeshLibrary::Shape::Box, glm::vec3(1.0f));
    library.EndFrame();
  }
  EXPECT_EQ(library.size(), 1u) << "the sphere went, the box asked for every frame stayed";
}

TEST_F(RenderMeshesGl, ASelectionKeepsWhatTheBentViewCanSee) {
  MeshLibrary library;
  InstanceBatch batch;
  const MeshBuffer& box = library.Primitive(MeshLibrary::Shape::Box, glm::vec3(1.0f));
  const MeshBuffer& ball = library.Primitive(MeshLibrary::Shape::Sphere, glm::vec3(0.5f));
  const auto at = [](glm::vec3 p) { return glm::translate(glm::mat4(1.0f), p); };
  // A camera at the origin looking along -z (GL's own convention), 60 degrees up and down.
  const glm::mat4 view = glm::perspective(glm::radians(60.0f), 1.0f, 0.1f, 100.0f);
  batch.Add(box, at({0, 0, -10}), glm::vec4(1.0f));    // 0: in front
  batch.Add(ball, at({0, 0, 10}), glm::vec4(1.0f));    // 1: behind
  batch.Add(box, at({0, -30, -20}), glm::vec4(1.0f));  // 2: below the view
  batch.Add(ball, at({3, 0, -20}), glm::vec4(1.0f));   // 3: in front, right
  batch.Add(box, at({0, 0, -150}), glm::vec4(1.0f));   // 4: beyond the far plane
  batch.Add(box, at({1, 1, -10}), glm::vec4(1.0f));    // 5: in front again

  const InstanceBatch::Selection flat = batch.Select(view, glm::vec2(0.0f));
  // The box was queued first, so its copies 0 and 5 lead, and the ball's copy 3 follows although
  // it was added before 5.
  EXPECT_EQ(flat.order, (std::vector<std::uint32_t>{0, 5, 3}))
      << "grouped by mesh, in queued order";
  ASSERT_EQ(flat.runs.size(), 2u);
  EXPECT_EQ(flat.runs[0].count, 2u);
  EXPECT_EQ(flat.triangles, 2 * box.triangleCount() + ball.triangleCount());

  // A bend lifting what lies beyond z = -40 by 0.1 m per square metre: the low box, 20 m beyond,
  // rises 40 m into the view; the near box rises out of it.
  const InstanceBatch::Selection lifted = batch.Select(view, glm::vec2(-40.0f, 0.1f));
  EXPECT_NE(std::find(lifted.order.begin(), lifted.order.end(), 2u), lifted.order.end());
  EXPECT_EQ(std::find(lifted.order.begin(), lifted.order.end(), 0u), lifted.order.end());
  // Selecting again with the same input gives an equal digest, while another choice of copies
  // changes it.
  EXPECT_EQ(batch.Digest(flat), batch.Digest(batch.Select(view, glm::vec2(0.0f))));
  EXPECT_NE(batch.Digest(flat), batch.Digest(lifted));
}

TEST_F(RenderMeshesGl, MirroredCopiesOfASolidRunApartAndAreNotSolid) {
  MeshLibrary library;
  InstanceBatch batch;
  const MeshBuffer& box = library.Primitive(MeshLibrary::Shape::Box, glm::vec3(1.0f));
  const MeshBuffer& open =
      library.Triangles(PrimitiveMeshes::FromIndexed({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2}));
  const glm::mat4 ahead = glm::translate(glm::mat4(1.0f), {0, 0, -10});
  batch.Add(box, ahead, glm::vec4(1.0f));
  // One negative factor makes the determinant negative and reverses the winding. The stretch by 2
  // below keeps it, so that copy can share a run with the plain one.
  batch.Add(box, glm::scale(ahead, {-1, 1, 1}), glm::vec4(1.0f));
  batch.Add(box, glm::scale(ahead, {2, 1, 1}), glm::vec4(1.0f));
  batch.Add(open, ahead, glm::vec4(1.0f));
  const glm::mat4 view = glm::perspective(glm::radians(60.0f), 1.0f, 0.1f, 100.0f);

  const InstanceBatch::Selection s = batch.Select(view, glm::vec2(0.0f));
  ASSERT_EQ(s.runs.size(), 3u);
  // Copy 2 moves ahead of copy 1 to join copy 0, as runs are split by winding as well as by mesh.
  EXPECT_EQ(s.order, (std::vector<std::uint32_t>{0, 2, 1, 3}));
  EXPECT_TRUE(s.runs[0].solid) << "the box, placed plainly or stretched";
  EXPECT_EQ(s.runs[0].count, 2u);
  EXPECT_FALSE(s.runs[1].solid) << "the mirrored box is wound the other way";
  EXPECT_FALSE(s.runs[2].solid) << "a lone triangle bounds nothing";
}

TEST_F(RenderMeshesGl, CastersAreThoseWhoseShadowCanFallInTheView) {
  MeshLibrary library;
  InstanceBatch batch;
  const MeshBuffer& box = library.Primitive(MeshLibrary::Shape::Box, glm::vec3(1.0f));
  const auto at = [](glm::vec3 p) { return glm::translate(glm::mat4(1.0f), p); };
  // The camera of the test above; the sun straight overhead, its box holding the whole scene.
  const glm::mat4 view = glm::perspective(glm::radians(60.0f), 1.0f, 0.1f, 100.0f);
  // The up vector is z because the sun looks along -y, and an up vector parallel to the view
  // direction would leave lookAt without a valid basis.
  const glm::mat4 sun = glm::ortho(-100.0f, 100.0f, -100.0f, 100.0f, -100.0f, 100.0f) *
                        glm::lookAt(glm::vec3(0.0f), glm::vec3(0, -1, 0), glm::vec3(0, 0, 1));
  batch.Add(box, at({0, 0, -20}), glm::vec4(1.0f));         // 0: in the view
  batch.Add(box, at({0, 30, -20}), glm::vec4(1.0f));        // 1: above it, its shadow falls in
  batch.Add(box, at({40, 0, -20}), glm::vec4(1.0f));        // 2: beside it, its shadow too
  batch.Add(box, at({0, -30, -20}), glm::vec4(1.0f));       // 3: below, its shadow lower still
  batch.Add(box, at({0, 0, -10}), glm::vec4(1.0f), false);  // 4: seen, but casts no shadow
  const InstanceBatch::ShadowReach reach{{0, -1, 0}, 200.0f, 0.1f};

  // At 20 m the view spans 11.5 m to each side. Copy 1 at y = 30 drops its shadow through it, copy
  // 2 at x = 40 passes beside it, and copy 3 starts below it and goes further down.
  EXPECT_EQ(batch.SelectCasters(sun, glm::vec2(0.0f), view, reach).order,
            (std::vector<std::uint32_t>{0, 1}));
  // The `true` leaves out copies added as casting nothing, which is why 4 is missing although it
  // lies in the sun's box.
  EXPECT_EQ(batch.Select(sun, glm::vec2(0.0f), true).order,
            (std::vector<std::uint32_t>{0, 1, 2, 3}))
      << "the sun's box alone keeps them all";
}

}  // namespace
}  // namespace zv
