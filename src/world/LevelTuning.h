#pragma once

#include "progress/Tunable.h"

namespace zv {

// The designers' tuning of the level controller (section "LevelController" of assets/level.json),
// in metres along z unless stated.
#define ZV_LEVEL_TUNING(X)                                                              \
  /* Jump zone, from the rider's start. */                                              \
  X(float, m_jumpZonePositionZ, 15.0f, 0.0, kTunableMax)                                \
  /* Jump-line obstacle, from the jump zone. */                                         \
  X(float, m_obstaclePositionZ, 2.0f, 0.0, kTunableMax)                                 \
  X(float, m_firstJumperPosition, 75.0f, 0.0, kTunableMax)                              \
  /* Streaming needs two jumpers to start from. */                                      \
  X(int, m_firstJumpersAmount, 6, 2.0, kTunableMax)                                     \
  X(float, m_jumperMinDistance, 25.0f, 0.1, kTunableMax)                                \
  X(float, m_jumperMaxDistance, 50.0f, 0.1, kTunableMax)                                \
  X(float, m_firstDynamicTargetPosition, 75.0f, 0.0, kTunableMax)                       \
  /* Streaming needs three bike drivers to start from. */                               \
  X(int, m_dynamicTargetAmount, 5, 3.0, kTunableMax)                                    \
  /* Smallest gap between streamed bike drivers; the largest between those placed at */ \
  /* generation. */                                                                     \
  X(float, m_dynamicTargetMinDistance, 10.0f, 0.1, kTunableMax)                         \
  X(float, m_dynamicTargetMaxDistance, 16.0f, 0.1, kTunableMax)                         \
  /* Chance that a jumper placement is a springboard. */                                \
  X(float, m_tramplinChanceFactor, 0.1f, 0.0, kTunableMax)                              \
  /* From a springboard placed at generation to the deadly obstacle behind it. */       \
  X(float, m_tramplinDeathPrefabOffset, 12.0f, 0.0, kTunableMax)

/// The designers' level values; the level controller is made of them (it derives from it).
struct LevelTuning {
  ZV_LEVEL_TUNING(ZV_TUNABLE_MEMBER)
};

}  // namespace zv
