/*
 * Builds roadside scenery out of simple painted shapes, each function adding its parts under
 * `root` around a position local to it. Where a `side` is passed, its sign mirrors the landmark:
 * an x offset of `-side` points toward the track and `+side` away from it. Paints come from the
 * shared Colours() set, and Jetty reuses Boat for its two moored boats. Some parts take their
 * height from zero instead of from `at.y`, so the pieces line up for a position at height 0.
 */
#include "content/Landmarks.h"

#include <cmath>

#include "platform/core/Object.h"
#include "platform/core/Scene.h"

namespace zv::scenery {

/// A windmill: a white tower in two steps, a cap, and four sails facing the track.
void Windmill(Object& root, vec3 at, float side) {
  const Paints& p = Colours();
  Part(root, "WindmillTower", Shape::Cylinder, at + vec3(0.0f, 3.5f, 0.0f), {4.4f, 7.0f, 4.4f},
       p.white);
  // The lower step spans heights 0 to 7 and this one 7 to 11, so the two meet without a gap. The
  // cap starts at 10.8 and hides the top edge.
  Part(root, "WindmillTower", Shape::Cylinder, at + vec3(0.0f, 9.0f, 0.0f), {3.4f, 4.0f, 3.4f},
       p.white);
  Part(root, "WindmillCap", Shape::Box, at + vec3(0.0f, 11.6f, 0.0f), {3.0f, 1.6f, 3.0f}, p.roof[0],
       {0.0f, 45.0f, 0.0f});
  // The upper tower's radius is 1.7, so a hub centred 1.9 out and 0.6 wide is sunk 0.1 into the
  // wall.
  const vec3 hub = at + vec3(-side * 1.9f, 10.4f, 0.0f);
  Part(root, "WindmillHub", Shape::Box, hub, {0.6f, 0.8f, 0.8f}, p.wood);
  // Each bar is centred on the hub and makes two opposite sails; two bars 90 degrees apart give
  // the four.
  for (const float turn : {20.0f, 110.0f}) {
    Part(root, "WindmillSail", Shape::Box, hub + vec3(-side * 0.2f, 0.0f, 0.0f),
         {0.15f, 11.0f, 0.9f}, p.wood, {turn, 0.0f, 0.0f});
  }
}

/// A water tower: four legs, a red tank with a white band, and its cap.
void WaterTower(Object& root, vec3 at) {
  const Paints& p = Colours();
  // Legs reach height 8 and the tank begins at 7.9, so they end just inside it. Their centres lie
  // about 2.26 from the axis, under the tank's radius of 2.5.
  for (const float dx : {-1.6f, 1.6f}) {
    for (const float dz : {-1.6f, 1.6f}) {
      Part(root, "TowerLeg", Shape::Box, at + vec3(dx, 4.0f, dz), {0.3f, 8.0f, 0.3f}, p.steel);
    }
  }
  Part(root, "TowerTank", Shape::Cylinder, at + vec3(0.0f, 9.6f, 0.0f), {5.0f, 3.4f, 5.0f}, p.red);
  // Slightly wider than the tank, so the band stands 0.05 proud of it instead of sharing its
  // surface.
  Part(root, "TowerBand", Shape::Cylinder, at + vec3(0.0f, 9.6f, 0.0f), {5.1f, 0.6f, 5.1f},
       p.white);
  Part(root, "TowerCap", Shape::Box, at + vec3(0.0f, 11.6f, 0.0f), {3.6f, 0.6f, 3.6f}, p.steel,
       {0.0f, 45.0f, 0.0f});
}

/// A billboard on two posts, turned to face the ride: a blue board in a white frame with a big
/// gold coin.
void Billboard(Object& root, vec3 at, float side) {
  const Paints& p = Colours();
  const float turn = -side * 35.0f;
  for (const float dz : {-3.5f, 3.5f}) {
    const vec3 post = at + vec3(side * dz * std::sin(glm::radians(35.0f)), 2.5f,
                                dz * std::cos(glm::radians(35.0f)));
    Part(root, "BillboardPost", Shape::Box, post, {0.4f, 5.0f, 0.4f}, p.steel, {0.0f, turn, 0.0f});
  }
  // The board is an object of its own so that its parts can be laid out flat in local coordinates
  // and share one turn.
  Object& board = root.scene().CreateObject("Billboard", &root);
  board.transform().SetLocalPosition(at + vec3(0.0f, 7.0f, 0.0f));
  board.transform().SetLocalEulerAngles({0.0f, 90.0f + turn, 0.0f});
  Part(board, "BillboardFrame", Shape::Box, vec3(0.0f), {10.6f, 4.6f, 0.3f}, p.white);
  // The layers step forward along -z so that no two front surfaces coincide: frame at -0.15, face
  // at -0.2, stripes at -0.3 and coin at -0.35.
  Part(board, "BillboardFace", Shape::Box, {0.0f, 0.0f, -0.05f}, {10.0f, 4.0f, 0.3f}, p.billboard);
  Part(board, "BillboardCoin", Shape::Cylinder, {-2.8f, 0.0f, -0.25f}, {3.0f, 0.2f, 3.0f}, p.gold,
       {90.0f, 0.0f, 0.0f});
  Part(board, "BillboardStripe", Shape::Box, {1.8f, 0.6f, -0.25f}, {4.4f, 0.7f, 0.1f}, p.white);
  Part(board, "BillboardStripe", Shape::Box, {1.4f, -0.6f, -0.25f}, {3.6f, 0.7f, 0.1f}, p.gold);
}

/// A red barn with a white cross on its doors and a grey roof.
void Barn(Object& root, vec3 at, float side) {
  const Paints& p = Colours();
  Part(root, "BarnWalls", Shape::Box, at + vec3(0.0f, 3.0f, 0.0f), {8.0f, 6.0f, 10.0f}, p.wall[1]);
  // The numbers repeat the walls' width, length and height, and have to change with them.
  Roof(root, at, 8.0f, 10.0f, 6.0f, p.roof[1]);
  // The wall ends 4 from the middle; a door 0.1 thick centred at 4.05 rests on it. The cross bars
  // sit another 0.06 out, in the wall's paint.
  const float face = at.x - side * 4.05f;
  Part(root, "BarnDoor", Shape::Box, {face, 2.0f, at.z}, {0.1f, 4.0f, 3.6f}, p.white);
  for (const float turn : {48.0f, -48.0f}) {
    Part(root, "BarnCross", Shape::Box, {face - side * 0.06f, 2.0f, at.z}, {0.1f, 5.2f, 0.35f},
         p.wall[1], {turn, 0.0f, 0.0f});
  }
}

/// Landmark `n` of a tile: a windmill, a water tower, a billboard or a barn, in turn.
void Church(Object& root, vec3 at, float side) {
  const Paints& p = Colours();
  // The nave runs along the track; the tower stands at its near end.
  Part(root, "ChurchNave", Shape::Box, at + vec3(0.0f, 3.0f, 2.0f), {6.0f, 6.0f, 11.0f}, p.stone);
  Roof(root, at + vec3(0.0f, 0.0f, 2.0f), 6.0f, 11.0f, 6.0f, p.slate);
  // The nave covers z from -3.5 to 7.5 and the tower, 4 deep, from -7.5 to -3.5, so they touch.
  // Moving or resizing one means adjusting the other.
  const vec3 tower = at + vec3(0.0f, 0.0f, -5.5f);
  Part(root, "ChurchTower", Shape::Box, tower + vec3(0.0f, 6.5f, 0.0f), {4.0f, 13.0f, 4.0f},
       p.stone);
  Part(root, "ChurchBelfry", Shape::Box, tower + vec3(0.0f, 13.6f, 0.0f), {4.4f, 1.2f, 4.4f},
       p.white);
  // Stacked on the parts below: the tower ends at 13, the belfry at 14.2 and the spire at 21.2.
  // The cross starts at 21.1, sunk a little into the tip.
  Part(root, "ChurchSpire", Shape::Pyramid, tower + vec3(0.0f, 17.7f, 0.0f), {4.2f, 7.0f, 4.2f},
       p.slate);
  Part(root, "ChurchCross", Shape::Box, tower + vec3(0.0f, 21.9f, 0.0f), {0.2f, 1.6f, 0.2f},
       p.gold);
  Part(root, "ChurchCross", Shape::Box, tower + vec3(0.0f, 22.2f, 0.0f), {0.2f, 0.2f, 0.9f},
       p.gold);
  const float face = tower.x - side * 2.05f;
  // The quarter turn about z lays the cylinder's axis along x, so its round face looks at the
  // track.
  Part(root, "ChurchClock", Shape::Cylinder, {face, 10.5f, tower.z}, {1.6f, 0.1f, 1.6f}, p.white,
       {0.0f, 0.0f, 90.0f});
  Part(root, "ChurchClockHand", Shape::Box, {face - side * 0.08f, 10.8f, tower.z},
       {0.05f, 0.7f, 0.12f}, p.dark);
  Part(root, "ChurchDoor", Shape::Box, {face, 1.3f, tower.z}, {0.1f, 2.6f, 1.4f}, p.door);
  // Less the 1.5, the windows sit at z -1.5, 2 and 5.5, all within the nave's length.
  for (const float dz : {0.0f, 3.5f, 7.0f}) {
    Part(root, "ChurchWindow", Shape::Box, {at.x - side * 3.05f, 3.4f, at.z + dz - 1.5f},
         {0.1f, 2.2f, 1.0f}, p.window);
  }
}

// An even `kind` gives a red boat with a seat, any other a white one with mast and sail.
void Boat(Object& root, vec3 at, int kind) {
  const Paints& p = Colours();
  const auto& hull = kind % 2 == 0 ? p.red : p.white;
  Part(root, "BoatHull", Shape::Box, at + vec3(0.0f, 0.25f, 0.0f), {1.6f, 0.6f, 4.0f}, hull);
  // A square of 1.13 turned by 45 degrees measures 1.6 across its corners, the hull's width, so
  // its front half forms a pointed bow.
  Part(root, "BoatBow", Shape::Box, at + vec3(0.0f, 0.25f, 2.0f), {1.13f, 0.6f, 1.13f}, hull,
       {0.0f, 45.0f, 0.0f});
  Part(root, "BoatDeck", Shape::Box, at + vec3(0.0f, 0.56f, -0.2f), {1.3f, 0.05f, 3.2f}, p.wood);
  if (kind % 2 == 0) {
    Part(root, "BoatSeat", Shape::Box, at + vec3(0.0f, 0.7f, 0.3f), {1.3f, 0.1f, 0.4f}, p.wood);
    return;
  }
  Part(root, "BoatMast", Shape::Box, at + vec3(0.0f, 2.6f, 0.4f), {0.12f, 4.2f, 0.12f}, p.wood);
  Part(root, "BoatSail", Shape::Pyramid, at + vec3(0.0f, 2.6f, -0.4f), {0.05f, 3.8f, 1.6f},
       p.white);
}

void Jetty(Object& root, vec3 at, float side) {
  const Paints& p = Colours();
  // From the shore at `at` straight out across the water, away from the track.
  constexpr float kLength = 12.0f;
  const float mid = at.x + side * kLength * 0.5f;
  Part(root, "JettyDeck", Shape::Box, {mid, 0.6f, at.z}, {kLength, 0.15f, 2.2f}, p.wood);
  // Pairs of posts stand at 0.5, 3.25, 6, 8.75 and 11.5, leaving 0.5 free at either end. A new
  // length needs a matching step to keep that.
  for (float d = 0.5f; d < kLength; d += 2.75f) {
    for (const float dz : {-1.0f, 1.0f}) {
      Part(root, "JettyPost", Shape::Box, {at.x + side * d, 0.45f, at.z + dz}, {0.2f, 1.2f, 0.2f},
           p.trunk);
    }
  }
  Part(root, "JettyLamp", Shape::Box, {at.x + side * (kLength - 0.4f), 1.6f, at.z + 1.0f},
       {0.12f, 2.0f, 0.12f}, p.steel);
  Boat(root, {at.x + side * (kLength * 0.6f), 0.0f, at.z + 2.4f}, 0);
  Boat(root, {at.x + side * (kLength * 0.9f), 0.0f, at.z - 2.6f}, 1);
}

void Mast(Object& root, vec3 at) {
  const Paints& p = Colours();
  Part(root, "MastFoot", Shape::Box, at + vec3(0.0f, 0.5f, 0.0f), {3.0f, 1.0f, 3.0f}, p.stone);
  for (int i = 0; i < 6; ++i) {
    const float k = static_cast<float>(i);
    // Sections narrow from 1.2 to 0.5 and fill heights 1 to 22. The tip's height is fixed for six
    // of them, and a tenth would get a negative width.
    const float w = 1.2f - 0.14f * k;
    Part(root, "MastSection", Shape::Box, at + vec3(0.0f, 1.0f + 3.5f * k + 1.75f, 0.0f),
         {w, 3.5f, w}, i % 2 == 0 ? p.red : p.white);
  }
  Part(root, "MastTip", Shape::Sphere, at + vec3(0.0f, 22.4f, 0.0f), vec3(0.7f), p.red);
}

// `size.y` is the height that shows: 6 gives a sphere 12 high with its centre at `at`. `look` must
// not be negative, since a negative remainder would become a huge index.
void Hill(Object& root, vec3 at, vec3 size, int look) {
  const Paints& p = Colours();
  // Half buried: only its dome shows above the plain.
  Part(root, "Hill", Shape::Sphere, at, {size.x, size.y * 2.0f, size.z},
       p.hill[static_cast<std::size_t>(look % 3)]);
}

void Fence(Object& root, float x, float z0, float z1) {
  const Paints& p = Colours();
  constexpr float kPostStep = 4.0f;
  // Posts start at `z0` and reach `z1` only if the length is a multiple of 4. From 0 to 10 they
  // stand at 0, 4 and 8, while the rails run the full 10.
  for (float z = z0; z <= z1; z += kPostStep) {
    Part(root, "FencePost", Shape::Box, {x, 0.6f, z}, {0.16f, 1.2f, 0.16f}, p.white);
  }
  // Needs `z1` at or above `z0`; otherwise there are no posts and the rails get a negative length.
  const float length = z1 - z0;
  for (const float y : {0.5f, 0.95f}) {
    Part(root, "FenceRail", Shape::Box, {x, y, z0 + length * 0.5f}, {0.08f, 0.12f, length},
         p.white);
  }
}

}  // namespace zv::scenery
