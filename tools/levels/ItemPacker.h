// Packs a level's items into its bags, the solution the player has to find. Items go in one
// at a time, larger ones first, each to the lowest free place it reaches: candidate places
// along the bag's walls, along the edges of the items already packed and on a grid, the first
// free one slid down and sideways until it rests against its neighbours. Every rotation the
// item may take is tried and the one that rests lowest and snuggest wins. The exact test of a
// place is the board's own (fully inside the bag, overlapping nothing, with a clearance kept
// free around the item), so the game always accepts the packed solution. When items are left
// out, a few packed ones are taken out again and everything repacked; an attempt that still
// leaves items out is tried again with another order, another corner to pack towards and
// other free angles, all drawn from the attempt's seed.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tools/levels/OccupancyGrid.h"
#include "tools/levels/TemplateShapes.h"

namespace Tools::Levels {

class ItemPacker {
public:
    struct Request {
        std::string Name;                      // for messages
        std::vector<Engine::Vector2> Outline;  // the item template's outline, local
        // Rotations to choose from; empty: free, a few odd whole-degree angles drawn per
        // attempt (or the quarter turns, for items beyond the packer's odd-angle limit).
        std::vector<float> Angles;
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
    static constexpr int DefaultAttempts = 100;
    // How often an attempt that leaves items out takes some out again to make room.
    static constexpr int RepairRounds = 40;
    // Angles other than quarter turns tried per attempt for an item free to take any.
    static constexpr int FreeAngleChoices = 12;
    // The smallest clearance the packer keeps, whatever a plan asks. A dropped item lands
    // exactly where the finger lets go (nothing snaps), so the player needs this much play on
    // each side of a solution place: at the widest view levels use (camera size 12, 24 units
    // over a 1920-pixel-high screen) 0.02 units is still 1.6 pixels, at the usual sizes 6 to 9
    // it is 2 to 3 pixels, about what a finger moves as it lifts.
    static constexpr float MinimumClearance = 0.02f;

    // `bags[0]` is the main bag, whose local space the hint places use. A clearance below
    // MinimumClearance is raised to it. Of the requests free to take any angle, at most
    // `oddAngleLimit` lie at other than a quarter turn (all of them when it is negative).
    ItemPacker(std::vector<PlacedBag> bags, float gridStep, float clearance,
               int oddAngleLimit = -1);

    // Places every request (fixed ones where they say, the others by the packing), or returns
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
        size_t Owner = NoOwner;  // the request it belongs to; NoOwner for a fixed place
    };
    static constexpr size_t NoOwner = static_cast<size_t>(-1);
    // One attempt's packing as it goes.
    struct Layout {
        std::vector<Candidate> Candidates;  // in packing order
        std::vector<Packed> Items;          // the fixed ones and those packed so far
        std::vector<OccupancyGrid> Grids;   // per bag
        std::vector<Placement> Placements;  // per request
        float MissingArea() const;
    };
    // An item's outline turned to one angle, measured once per packing.
    struct Turned {
        Engine::Rect Box;                      // about the pivot
        std::vector<Engine::Vector2> Samples;  // for the occupancy look-up
        // Points just outside the outline, beyond the clearance: how many of them land on
        // something taken says how snugly a place fits the item.
        std::vector<Engine::Vector2> Halo;
    };
    // The corner an attempt packs towards: +1 towards the low end of that axis, -1 the high.
    struct Gravity {
        float X = 1.0f;
        float Y = 1.0f;
    };
    using TurnCache = std::map<std::pair<size_t, float>, Turned>;

    bool Fits(const std::vector<Engine::Vector2>& outline, float angle, Engine::Vector2 world,
              int bag, const std::vector<Packed>& packed, float clearance) const;
    // Whether an item of `candidate` may rest at `world` in `bag`: the occupancy look-up,
    // then the exact test.
    bool Free(const Candidate& candidate, const Turned& turned, float angle, Engine::Vector2 world,
              int bag, const std::vector<Packed>& packed, const OccupancyGrid& grid) const;
    // Resting places in `bag` for the item at `angle`, the lowest ones first; empty when it
    // fits nowhere.
    std::vector<Placement> Resting(const Candidate& candidate, const Turned& turned, float angle,
                                   int bag, Gravity gravity, const std::vector<Packed>& packed,
                                   const OccupancyGrid& grid) const;
    // Places the candidate at its best angle in `bag`; false when it fits at none.
    bool PlaceInBag(Candidate& candidate, int bag, Gravity gravity, TurnCache& turns,
                    Layout& layout) const;
    // In its own bag, or when it may go anywhere and does not fit there, in another.
    void Place(Candidate& candidate, Gravity gravity, TurnCache& turns, Layout& layout) const;
    // Takes a few packed items out again at random and packs what is missing first, then
    // them; keeps the result when it leaves out no more than before.
    void Repair(Layout& layout, Gravity gravity, TurnCache& turns) const;

    std::vector<PlacedBag> _bags;
    float _gridStep;
    float _clearance;
    int _oddAngleLimit;
};

}  // namespace Tools::Levels
