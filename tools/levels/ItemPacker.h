// Packs items into a level's bags by the level generator's method: a grid scan over each
// bag's box, keeping a place only when the item lies fully inside the bag's outline and clear
// of its dividers and of the items packed before. Where the generator draws one random item
// per grid point, the packer takes the items largest first and gives each the first grid
// point where it fits, so that a hand-picked set packs tightly; the seed varies the
// rotations, the order of items of similar size and the scan direction between attempts.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/levels/TemplateShapes.h"

namespace Tools::Levels {

class ItemPacker {
public:
    struct Request {
        std::string Name;                      // for messages
        std::vector<Engine::Vector2> Outline;  // the item template's outline, local
        std::vector<float> Angles;             // rotations to choose from; empty: any whole degree
        int Bag = -1;                          // the bag it must go into; -1: any
        std::optional<Engine::Vector2> Place;  // fixed place in that bag's local space
    };
    struct Placement {
        int Bag = 0;
        float Angle = 0.0f;
        // The hint place: the main bag's local space, rounded to what a record keeps.
        Engine::Vector2 MainLocal;
        // That place in the world, converted back exactly as the spawner converts it.
        Engine::Vector2 World;
    };

    // Records keep positions to this many decimals; every place is tested as stored.
    static constexpr double PositionScale = 10000.0;
    static constexpr int DefaultAttempts = 200;
    static constexpr int FreeAngleChoices = 8;

    // `bags[0]` is the main bag, whose local space the hint places use.
    ItemPacker(std::vector<PlacedBag> bags, float gridStep, float clearance);

    // Places every request (fixed ones where they say, the others by the scan), or returns
    // false with `error` naming what does not fit. Attempt k draws from seed + k * SeedStep;
    // `packedSeed` receives the seed of the attempt that worked, which packs at once when
    // passed as `seed` again.
    bool Pack(const std::vector<Request>& requests, int seed, std::vector<Placement>& out,
              std::string& error, int attempts = DefaultAttempts, int* packedSeed = nullptr) const;
    static constexpr int SeedStep = 7919;

    // A coordinate as a record keeps it: rounded to a multiple of 1 / PositionScale.
    static double RecordValue(float value);
    // A world point moved to the nearest place that a record can hold.
    Placement Snap(int bag, float angle, Engine::Vector2 world) const;

private:
    struct Candidate;
    struct Packed {
        Gameplay::PolygonShape2D Shape;
        Engine::Rect Box;
    };
    bool Fits(const std::vector<Engine::Vector2>& outline, float angle, Engine::Vector2 world,
              int bag, const std::vector<Packed>& packed, float clearance) const;
    void ScanBag(int bag, bool columnsFirst, std::vector<Candidate*>& pending,
                 std::vector<Packed>& packed, std::vector<Placement>& out) const;

    std::vector<PlacedBag> _bags;
    float _gridStep;
    float _clearance;
};

}  // namespace Tools::Levels
