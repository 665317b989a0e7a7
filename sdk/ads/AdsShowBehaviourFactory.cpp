/*
 * Turns the configured behaviour number into a new, still empty show behaviour, which the caller
 * must initialize with its networks before it can pick any.
 */
#include "sdk/ads/AdsShowBehaviourFactory.h"

#include "sdk/CorvelSettings.h"
#include "sdk/ads/AdsShowBehaviourRandom.h"
#include "sdk/ads/AdsShowBehaviourWeightIsPriority.h"
#include "sdk/ads/AdsShowBehaviourWeightIsPriorityAndForce.h"
#include "sdk/ads/AdsShowBehaviourWeightIsPriorityAndSpecified.h"

namespace corvel::AdsNetworks {

std::unique_ptr<IAdsShowBehaviour> AdsShowBehaviourFactory::Create(
    const Config::MetadataReader& metadata) {
    // The fallback 0 matches no case, so it ends in the weighted draw, as do unknown numbers such
    // as 7.
    switch (metadata.Get(CorvelSettings::AdsBehaviourKey, 0)) {
        case 1:
            return std::make_unique<AdsShowBehaviourWeightIsPriority>();
        case 2:
            return std::make_unique<AdsShowBehaviourWeightIsPriorityAndSpecified>(metadata);
        case 3:
            return std::make_unique<AdsShowBehaviourWeightIsPriorityAndForce>();
        default:
            return std::make_unique<AdsShowBehaviourRandom>();
    }
}

}  // namespace corvel::AdsNetworks
