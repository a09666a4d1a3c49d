/*
 * Turns a list of integers into timed calls of Vibro::Light. StartVibro stores the request and
 * starts the PlayPattern coroutine, which advances at most one step a frame until its passes run
 * out or StopVibro ends it; both ways out reset isVibrate and m_player.
 */
#include "services/VibroProc.h"

#include <utility>

#include "platform/core/Log.h"
#include "services/Vibro.h"

namespace zv {

VibroProc* VibroProc::Instance = nullptr;

VibroProc::~VibroProc() {
  if (Instance == this) Instance = nullptr;
}

void VibroProc::Awake() {
  Instance = this;
  Vibro::ResetClock();
}

void VibroProc::OnDisable() { StopVibro(); }

void VibroProc::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void VibroProc::StartVibro(std::vector<int> mask, int repeats, bool isNew) {
  m_mask = std::move(mask);
  m_repeat = repeats;
  if (!isNew && isVibrate) return;
  StopVibro();
  if (m_mask.empty()) {
    Log::Warn("vibration pattern without a period: nothing plays");
    return;
  }
  if (!isActiveAndEnabled()) return;
  isVibrate = true;
  m_player = StartRoutine(PlayPattern(m_mask, m_repeat));
}

void VibroProc::StopVibro() {
  if (m_player) StopRoutine(m_player);
  m_player = {};
  isVibrate = false;
}

Routine VibroProc::PlayPattern(std::vector<int> mask, int repeats) {
  const double period = mask[0] / 1000.0;
  double timer = period;  // the first step fires in the first frame
  std::size_t i = 1;
  int passes = 0;
  for (;;) {
    if (i >= mask.size()) {
      isVibrate = false;
      m_player = {};
      co_return;
    }
    timer += time().deltaTime();
    if (timer > period) {
      // The remainder is dropped, so steps fall on frames: a 100 ms period at 40 ms a frame fires
      // every third frame, at 120 ms.
      timer = 0.0;
      if (mask[i] >= 1 && mask[i] <= 3) Vibro::Light();
      ++i;
      if (i >= mask.size()) {
        // With repeats 2, the first pass makes passes 1 and rewinds i; the second makes it 2 and
        // leaves i at the end, so the next frame finishes.
        if (repeats == 0) {
          i = 1;
        } else if (++passes < repeats) {
          i = 1;
        }
      }
    }
    co_await WaitFrames(1);
  }
}

}  // namespace zv
