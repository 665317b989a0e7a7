/*
 * Keeps two flags for the cross-promotion module: initialized, and medium rectangle visible.
 * Initialize needs MaxSdk running and takes the starting visibility from its settings; MaxOverlay
 * polls the second flag to draw the rectangle.
 */
#include "platform/services/applovin/MaxCrossPromo.h"

#include "platform/engine/Log.h"
#include "platform/services/applovin/MaxSdk.h"

namespace Engine::Max {
namespace {

struct State {
    bool initialized = false;
    bool mrecVisible = false;
};

State& S() {
    static State state;
    return state;
}

}  // namespace

void MaxCrossPromo::Initialize() {
    if (!MaxSdk::IsInitialized()) {
        Log::Error("MAX: cross promo needs the SDK initialized");
        return;
    }
    auto& s = S();
    // A repeated call must not bring back a rectangle that HideMRec has hidden.
    if (s.initialized) {
        return;
    }
    s.initialized = true;
    s.mrecVisible = MaxSdk::Config().CrossPromoShowsMRec;
    Log::Info("MAX: cross promo initialized");
}

bool MaxCrossPromo::IsInitialized() {
    return S().initialized;
}

void MaxCrossPromo::HideMRec() {
    auto& s = S();
    if (!s.initialized) {
        Log::Error("MAX: cross promo is not initialized");
        return;
    }
    s.mrecVisible = false;
    Log::Info("MAX: cross promo MREC hidden");
}

bool MaxCrossPromo::IsMRecVisible() {
    return S().mrecVisible;
}

// Initialize takes effect again after this.
void MaxCrossPromo::Reset() {
    S() = State{};
}

}  // namespace Engine::Max
