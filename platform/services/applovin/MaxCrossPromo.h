// The cross-promotion module of the AppLovin MAX stand-in: it exists once initialized, and
// may then put up a medium rectangle of its own that the game keeps hidden.
#pragma once

namespace Engine::Max {

class MaxCrossPromo {
public:
    // Needs the service started; otherwise an error line and nothing.
    static void Initialize();
    static bool IsInitialized();
    // Hides the medium rectangle; an error line when the module does not exist.
    static void HideMRec();
    static bool IsMRecVisible();

    static void Reset();
};

}  // namespace Engine::Max
