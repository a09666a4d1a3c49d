#include "app/ProcessStatics.h"

#include "platform/render/QualitySettings.h"
#include "run/RunPhoto.h"
#include "services/ADs.h"
#include "services/ADs_Mediation.h"
#include "services/Analytics.h"
#include "services/ProductAnalyticsMan.h"
#include "services/SocialMan.h"
#include "services/SoundsMan.h"
#include "services/Vibro.h"
#include "world/RunGhost.h"

namespace zv {

void ResetProcessStatics() {
  ADs::ResetForTests();
  ADs_Mediation::ResetForTests();
  Analytics::ResetForTests();
  ProductAnalyticsMan::ResetForTests();
  SocialMan::ResetForTests();
  SoundsMan::m_sfxMute = false;
  SoundsMan::m_musicMute = false;
  Vibro::ResetClock();
  QualitySettings::Current().Reset();
  // The photo's texture belonged to the window that went; the ghost's folder to its save.
  RunPhoto::Instance().Clear();
  RunGhost::SetFolder({});
}

}  // namespace zv
