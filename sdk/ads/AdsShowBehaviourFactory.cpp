#include "sdk/ads/AdsShowBehaviourFactory.h"

#include "sdk/Corvel.h"
#include "sdk/CorvelSettings.h"
#include "sdk/ads/AdsShowBehaviourRandom.h"
#include "sdk/ads/AdsShowBehaviourWeightIsPriority.h"
#include "sdk/ads/AdsShowBehaviourWeightIsPriorityAndForce.h"
#include "sdk/ads/AdsShowBehaviourWeightIsPriorityAndSpecified.h"

namespace corvel::AdsNetworks {

std::unique_ptr<IAdsShowBehaviour> AdsShowBehaviourFactory::Create() {
    switch (Corvel::GetMetadataValue(CorvelSettings::AdsBehaviourKey, 0)) {
        case 1:
            return std::make_unique<AdsShowBehaviourWeightIsPriority>();
        case 2:
            return std::make_unique<AdsShowBehaviourWeightIsPriorityAndSpecified>();
        case 3:
            return std::make_unique<AdsShowBehaviourWeightIsPriorityAndForce>();
        default:
            return std::make_unique<AdsShowBehaviourRandom>();
    }
}

}  // namespace corvel::AdsNetworks
