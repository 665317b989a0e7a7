/*
 * Passes each consent straight to and from its store and keeps no copy, so callers share one
 * state.
 */
#include "menu/gdpr/GDPRConsent.h"

#include "platform/services/applovin/MaxSdk.h"
#include "platform/storage/Prefs.h"
#include "services/analytics/AnalyticsController.h"

namespace Main::GDPR {

using Framework::Analytics::AnalyticsController;

bool GDPRConsent::AdsConsent() {
    return Engine::Max::MaxSdk::HasUserConsent();
}

void GDPRConsent::SetAdsConsent(bool consent) {
    Engine::Max::MaxSdk::SetHasUserConsent(consent);
}

bool GDPRConsent::AnalyticsAllowed() {
    // Any value but 0 counts as allowed, not just the 1 that the setter writes.
    return Engine::Prefs::GetInt(AnalyticsController::ConsentKey, 1) != 0;
}

void GDPRConsent::SetAnalyticsAllowed(bool allow) {
    Engine::Prefs::SetInt(AnalyticsController::ConsentKey, allow ? 1 : 0);
}

}  // namespace Main::GDPR
