#include "fx/EffectProc.h"

#include <iterator>

#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"

namespace zv {

EffectProc& EffectProc::GetProc(Object& obj) {
  if (auto* proc = obj.GetComponent<EffectProc>()) return *proc;
  return obj.AddComponent<EffectProc>();
}

Effect* EffectProc::AddEffect(std::unique_ptr<Effect> fx) {
  if (!fx) {
    Log::Error("EffectProc on '{}': AddEffect got no effect; nothing is queued", object().name());
    return nullptr;
  }
  fx->m_clock = &time();
  fx->SetTargetObj(&object());
  listEffects.push_back(std::move(fx));
  return listEffects.back().get();
}

void EffectProc::ClearEffects() {
  if (m_inPass) {
    // The pass may be inside one of these effects: keep them alive until it returns.
    m_cleared.insert(m_cleared.end(), std::make_move_iterator(listEffects.begin()),
                     std::make_move_iterator(listEffects.end()));
  }
  listEffects.clear();
  ++m_clearCount;
}

float EffectProc::TotalTimeToEnd() const {
  float total = 0.0f;
  for (const auto& fx : listEffects) total += fx->TimeLeft();
  return total;
}

void EffectProc::Update() {
  if (m_inPass) return;
  m_inPass = true;
  const unsigned clears = m_clearCount;
  std::size_t i = 0;
  while (i < listEffects.size()) {
    Effect* fx = listEffects[i].get();
    // An effect may clear the list (through whatever it switches): the removed ones run no
    // more, and anything queued since waits for the next frame.
    if (!fx->isStarted()) {
      fx->Start();
      if (m_clearCount != clears) break;
    }
    fx->Update();
    if (m_clearCount != clears) break;
    if (fx->IsEnd()) {
      listEffects.erase(listEffects.begin() + static_cast<std::ptrdiff_t>(i));
    } else if (fx->IsNext()) {
      ++i;
    } else {
      break;
    }
  }
  m_inPass = false;
  m_cleared.clear();
}

}  // namespace zv
