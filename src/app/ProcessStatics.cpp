#include "app/ProcessStatics.h"

#include "platform/render/QualitySettings.h"
#include "services/ADs.h"
#include "services/ADs_Mediation.h"
#include "services/Analytics.h"
#include "services/ProductAnalyticsMan.h"
#include "services/SocialMan.h"
#include "services/SoundsMan.h"
#include "services/Vibro.h"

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
}

}  // namespace zv
