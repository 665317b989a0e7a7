// Where the player's two privacy consents are stored: personalised ads is the ad service's
// consent flag, analytics the game's preference "lugora_analytics" (1 or absent: allowed).
#pragma once

namespace Main::GDPR {

class GDPRConsent {
public:
    static bool AdsConsent();
    static void SetAdsConsent(bool consent);
    static bool AnalyticsAllowed();
    static void SetAnalyticsAllowed(bool allow);
};

}  // namespace Main::GDPR
