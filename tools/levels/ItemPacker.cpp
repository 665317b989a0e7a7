/*
 * Packs polygon items into one or more bags by repeated seeded attempts. Pack settles the items
 * with a fixed place, then each attempt draws a corner, an order and angles and places the items
 * one by one, after which Repair makes room for what is missing. Place picks the bag, PlaceInBag
 * the best angle and position, Resting proposes positions and Free tests them. A Layout carries
 * one attempt's state; its items, grids, placements and Done flags must change together. Tests run
 * in world coordinates, while recorded positions are rounded in the frame of the first bag.
 */
#include "tools/levels/ItemPacker.h"

#include <algorithm>
#include <cmath>

#include "gameplay/board/PolygonCollider2DUtils.h"
#include "platform/engine/Random.h"
#include "tools/levels/ScreenArea.h"

namespace Tools::Levels {

// One item that an attempt has to place. Index is its position in the requests and in the
// placements, not among the candidates, which are sorted. Source points into the caller's
// requests, which must stay alive during Pack.
struct ItemPacker::Candidate {
    size_t Index = 0;
    const Request* Source = nullptr;
    float Area = 0.0f;
    float SortKey = 0.0f;
    // Zero or more is a bag the item must go into. A negative value holds a mere preference as -1
    // - bag, so -1 prefers bag 0 and -3 prefers bag 2.
    int Bag = -1;
    std::vector<float> Angles;  // this attempt's choices
    bool Done = false;
};

namespace {

// How far a resting place is from the attempt's corner: mostly how high the item reaches,
// a little how far sideways, so that rows fill up from the bottom.
constexpr float SidewaysWeight = 0.2f;
// The slide towards the corner starts with this step and halves it down to the smallest.
constexpr float FirstSlideStep = 0.32f;
// 0.32 halved six times is 0.005, so a slide tries seven step sizes. Keep the smallest above the
// rounding done by Snap: a step that rounds back to the same free place would repeat without end.
constexpr float SmallestSlideStep = 0.005f;
// Bounds the alternation of down and sideways; an item still creeping after eight rounds stays
// where it is.
constexpr int MaxSlideRounds = 8;
// Resting places compared per angle: the first free stop of the lowest rows, each slid home.
constexpr size_t RestsPerAngle = 2;
// How much a snug place (its surroundings taken all round) counts against a low one.
constexpr float ContactWeight = 2.0f;

Engine::Rect Shifted(const Engine::Rect& rect, Engine::Vector2 by) {
    return {rect.x + by.x, rect.y + by.y, rect.width, rect.height};
}

// Pivot coordinates along one axis that put an item's extent [low, high] (about its pivot)
// against the walls [wallLow, wallHigh] or against another item's extent, clearance apart,
// plus a grid across the room; sorted towards the attempt's corner, those outside the room
// left out.
std::vector<float> Stops(float wallLow, float wallHigh, float low, float high, float clearance,
                         float step, const std::vector<std::pair<float, float>>& others,
                         float towards) {
    // With walls at 0 and 10, an item reaching from -1 to 2 about its pivot and a clearance of
    // 0.5, the pivot may go from 1.5 to 7.5. When first exceeds last the item is too wide for the
    // room and there are no stops.
    const float first = wallLow + clearance - low, last = wallHigh - clearance - high;
    std::vector<float> stops;
    if (first > last) {
        return stops;
    }
    stops.push_back(first);
    stops.push_back(last);
    for (float v = first + step; v < last; v += step) {
        stops.push_back(v);
    }
    for (const auto& [otherLow, otherHigh] : others) {
        // In the same example a neighbour from 4 to 5 gives 6.5, just beyond it, and 1.5, just
        // before it. These come from bounding boxes, so whether the outlines really fit is tested
        // later.
        for (float v : {otherHigh + clearance - low, otherLow - clearance - high}) {
            if (v >= first && v <= last) {
                stops.push_back(v);
            }
        }
    }
    // towards is 1 or -1: with 1 the smallest coordinate comes first, with -1 the largest.
    std::sort(stops.begin(), stops.end(),
              [towards](float a, float b) { return a * towards < b * towards; });
    // unique compares neighbours only and so relies on the sort. The 1.5 of the example, found
    // both as a wall stop and beside the neighbour, is kept once.
    stops.erase(std::unique(stops.begin(), stops.end(),
                            [](float a, float b) { return std::fabs(a - b) < 1e-4f; }),
                stops.end());
    return stops;
}

}  // namespace

// A step of zero or less is replaced because the grid loop in Stops would never end with it. A
// negative oddAngleLimit means no limit.
ItemPacker::ItemPacker(std::vector<PlacedBag> bags, float gridStep, float clearance,
                       int oddAngleLimit)
    : _bags(std::move(bags)),
      _gridStep(gridStep > 0.0f ? gridStep : 0.125f),
      _clearance(std::max(clearance, MinimumClearance)),
      _oddAngleLimit(oddAngleLimit) {}

double ItemPacker::RecordValue(float value) {
    return std::round(static_cast<double>(value) * PositionScale) / PositionScale;
}

// Rounds the wanted position in the first bag's frame, whichever bag the item is in, and converts
// it back. World is therefore where the recorded position really puts the item, and fit tests must
// use it rather than the position asked for.
ItemPacker::Placement ItemPacker::Snap(int bag, float angle, Engine::Vector2 world) const {
    Placement placement;
    placement.Bag = bag;
    placement.Angle = angle;
    const Engine::Vector3 local = _bags[0].ToLocal(Engine::Vector3(world));
    placement.MainLocal = {static_cast<float>(RecordValue(local.x)),
                           static_cast<float>(RecordValue(local.y))};
    placement.World = _bags[0].ToWorld(Engine::Vector3(placement.MainLocal)).XY();
    return placement;
}

// Keeps the clearance by testing the outline at its place and again shifted by that distance
// right, left, up and down; all five must fit. With a clearance of 0, as for fixed items, only the
// place itself is tested.
bool ItemPacker::Fits(const std::vector<Engine::Vector2>& outline, float angle,
                      Engine::Vector2 world, int bag, const std::vector<Packed>& packed,
                      float clearance) const {
    const Engine::Quaternion rotation = Engine::Quaternion::EulerZ(angle);
    const Engine::Vector2 shifts[] = {
        {0.0f, 0.0f}, {clearance, 0.0f}, {-clearance, 0.0f}, {0.0f, clearance}, {0.0f, -clearance}};
    const int count = clearance > 0.0f ? 5 : 1;
    for (int s = 0; s < count; ++s) {
        const Gameplay::PolygonShape2D shape = PlaceOutline(outline, world + shifts[s], rotation);
        if (!shape.IsShapeFullyInside(_bags[bag].Inside)) {
            return false;
        }
        const Engine::Rect box = BoundsOf(shape);
        for (size_t b = 0; b < _bags.size(); ++b) {
            // The bounding boxes rule out distant shapes cheaply before the costlier polygon test.
            // An item must also stay out of the other bags, which matters where bags lie close
            // together.
            if (static_cast<int>(b) != bag && RectsTouch(box, BoundsOf(_bags[b].Inside)) &&
                shape.OverlapsWith(_bags[b].Inside)) {
                return false;
            }
            for (const auto& divider : _bags[b].Dividers) {
                if (RectsTouch(box, BoundsOf(divider)) && shape.OverlapsWith(divider)) {
                    return false;
                }
            }
        }
        for (const Packed& other : packed) {
            if (RectsTouch(box, other.Box) && shape.OverlapsWith(other.Shape)) {
                return false;
            }
        }
    }
    return true;
}

// The grid is asked first because it is the quicker test. Its no is final, while its yes is
// confirmed by the exact outlines in Fits.
bool ItemPacker::Free(const Candidate& candidate, const Turned& turned, float angle,
                      Engine::Vector2 world, int bag, const std::vector<Packed>& packed,
                      const OccupancyGrid& grid) const {
    return grid.MayFit(turned.Samples, world) &&
           Fits(candidate.Source->Outline, angle, world, bag, packed, _clearance);
}

// Returns at most RestsPerAngle places for one angle, or none when no stop is free. Gravity holds
// signs that point away from the corner: with Y = 1 rows are tried from the lowest y and items
// slide towards smaller y.
std::vector<ItemPacker::Placement> ItemPacker::Resting(const Candidate& candidate,
                                                       const Turned& turned, float angle, int bag,
                                                       Gravity gravity,
                                                       const std::vector<Packed>& packed,
                                                       const OccupancyGrid& grid) const {
    const Engine::Rect room = BoundsOf(_bags[bag].Inside);
    std::vector<std::pair<float, float>> acrossX, acrossY;
    for (const Packed& other : packed) {
        // Items of other bags count too when their boxes reach into this room's box.
        if (RectsTouch(other.Box, room)) {
            acrossX.emplace_back(other.Box.x, other.Box.xMax());
            acrossY.emplace_back(other.Box.y, other.Box.yMax());
        }
    }
    const std::vector<float> xs = Stops(room.x, room.xMax(), turned.Box.x, turned.Box.xMax(),
                                        _clearance, _gridStep, acrossX, gravity.X);
    const std::vector<float> ys = Stops(room.y, room.yMax(), turned.Box.y, turned.Box.yMax(),
                                        _clearance, _gridStep, acrossY, gravity.Y);
    // Free stops nearest the corner, row by row, each slid into the corner: down first, then
    // sideways, again and again with ever smaller steps until it rests.
    std::vector<Placement> rests;
    for (size_t r = 0; r < ys.size() && rests.size() < RestsPerAngle; ++r) {
        for (float x : xs) {
            Placement at = Snap(bag, angle, {x, ys[r]});
            if (!Free(candidate, turned, angle, at.World, bag, packed, grid)) {
                continue;
            }
            const Engine::Vector2 directions[] = {{0.0f, -gravity.Y}, {-gravity.X, 0.0f}};
            for (int round = 0; round < MaxSlideRounds; ++round) {
                bool moved = false;
                for (Engine::Vector2 direction : directions) {
                    // A step that succeeds is repeated at the same size and one that fails is
                    // halved. With 0.517 of room, and leaving rounding aside, the item moves 0.32,
                    // 0.16, 0.02, 0.01 and 0.005 and stops 0.002 short. Only the end of each step
                    // is tested, not the way there.
                    for (float step = FirstSlideStep; step >= SmallestSlideStep;) {
                        const Placement next = Snap(bag, angle, at.World + direction * step);
                        if (Free(candidate, turned, angle, next.World, bag, packed, grid)) {
                            at = next;
                            moved = true;
                        } else {
                            step *= 0.5f;
                        }
                    }
                }
                // A sideways move can open a new way down, so the item rests only when a whole
                // round has moved it in neither direction.
                if (!moved) {
                    break;
                }
            }
            // Different rows often slide to the same spot. Positions are rounded by Snap, so they
            // can be compared exactly, and a repeated one doesn't use up one of the places to
            // return.
            const bool known = std::any_of(rests.begin(), rests.end(), [&](const Placement& p) {
                return p.MainLocal == at.MainLocal;
            });
            if (!known) {
                rests.push_back(at);
            }
            break;  // the row's first free stop; later ones rest where it does or higher
        }
    }
    return rests;
}

// Scores the resting places of every angle and commits the lowest score. When nothing fits it
// returns false and leaves the layout as it was; only the cache of turned shapes may have grown.
bool ItemPacker::PlaceInBag(Candidate& candidate, int bag, Gravity gravity, TurnCache& turns,
                            Layout& layout) const {
    const std::vector<Packed>& packed = layout.Items;
    std::optional<Placement> best;
    float bestScore = 0.0f;
    for (float angle : candidate.Angles) {
        // The turned shape is computed about the origin and depends only on item and angle, so it
        // is reused for other positions, bags and attempts.
        auto [it, added] = turns.try_emplace({candidate.Index, angle});
        Turned& turned = it->second;
        if (added) {
            const Gameplay::PolygonShape2D shape = PlaceOutline(
                candidate.Source->Outline, {0.0f, 0.0f}, Engine::Quaternion::EulerZ(angle));
            turned.Box = BoundsOf(shape);
            turned.Samples = OccupancyGrid::SamplesOf(shape.Points);
            turned.Halo = OccupancyGrid::HaloOf(shape.Points, _clearance);
        }
        const OccupancyGrid& grid = layout.Grids[static_cast<size_t>(bag)];
        for (const Placement& at : Resting(candidate, turned, angle, bag, gravity, packed, grid)) {
            const Engine::Rect box = Shifted(turned.Box, at.World);
            // Measured to the item's far edge, so the lower the better for either sign. When
            // packing towards large y this is the negated lower edge.
            const float height = gravity.Y > 0.0f ? box.yMax() : -box.y;
            const float side = gravity.X > 0.0f ? box.xMax() : -box.x;
            // Packing towards small x and y, a top at 3, a right edge at 5 and half the
            // surroundings taken score 3 + 1 - 1 = 3. A top at 2.8 with the same right edge and a
            // share of 0.2 scores 2.8 + 1 - 0.4 = 3.4, so the snugger place wins although it is
            // higher.
            const float score = height + SidewaysWeight * side -
                                ContactWeight * grid.TakenShare(turned.Halo, at.World);
            // The small margin lets the earlier place win when two scores are practically equal.
            if (!best || score < bestScore - 1e-6f) {
                best = at;
                bestScore = score;
            }
        }
    }
    if (!best) {
        return false;
    }
    Gameplay::PolygonShape2D shape = PlaceOutline(candidate.Source->Outline, best->World,
                                                  Engine::Quaternion::EulerZ(best->Angle));
    // Only the grid of the bag used is marked, and Repair releases the shape from that same grid.
    // Grid, item, placement and Done are updated together, since Repair relies on all four
    // agreeing.
    layout.Grids[static_cast<size_t>(bag)].Take(shape);
    const Engine::Rect box = BoundsOf(shape);
    layout.Items.push_back({std::move(shape), box, candidate.Index});
    layout.Placements[candidate.Index] = *best;
    candidate.Done = true;
    return true;
}

void ItemPacker::Place(Candidate& candidate, Gravity gravity, TurnCache& turns,
                       Layout& layout) const {
    // Decodes the preference: -3 gives bag 2. A required bag is tried alone; a preferred one is
    // tried first, then the others in order.
    const int own = candidate.Bag >= 0 ? candidate.Bag : -1 - candidate.Bag;
    if (PlaceInBag(candidate, own, gravity, turns, layout) || candidate.Bag >= 0) {
        return;
    }
    for (size_t b = 0; b < _bags.size() && !candidate.Done; ++b) {
        if (static_cast<int>(b) != own) {
            PlaceInBag(candidate, static_cast<int>(b), gravity, turns, layout);
        }
    }
}

float ItemPacker::Layout::MissingArea() const {
    float area = 0.0f;
    for (const Candidate& candidate : Candidates) {
        area += candidate.Done ? 0.0f : candidate.Area;
    }
    return area;
}

// Each round changes a copy of the layout: it takes a few placed items out at random, then places
// the missing ones before those. It ends early once nothing is missing.
void ItemPacker::Repair(Layout& layout, Gravity gravity, TurnCache& turns) const {
    for (int round = 0; round < RepairRounds && layout.MissingArea() > 0.0f; ++round) {
        Layout trial = layout;
        std::vector<size_t> packed;  // positions in Candidates
        for (size_t c = 0; c < trial.Candidates.size(); ++c) {
            if (trial.Candidates[c].Done) {
                packed.push_back(c);
            }
        }
        // The upper end of Range is exclusive, so one to three items come out, or fewer when fewer
        // are placed.
        const size_t count =
            std::min(packed.size(), static_cast<size_t>(Engine::Random::Range(1, 4)));
        std::vector<bool> takenOut(trial.Candidates.size(), false);
        // Swapping each pick to the front makes the first count entries distinct random choices.
        for (size_t k = 0; k < count; ++k) {
            const size_t pick = k + static_cast<size_t>(Engine::Random::Range(
                                        0, static_cast<int>(packed.size() - k)));
            std::swap(packed[k], packed[pick]);
            Candidate& candidate = trial.Candidates[packed[k]];
            // Owner is a request index, unlike the positions in packed. Fixed items carry NoOwner
            // and so are never taken out. The shape has to be released from the grid before the
            // erase destroys it.
            const auto it =
                std::find_if(trial.Items.begin(), trial.Items.end(),
                             [&](const Packed& item) { return item.Owner == candidate.Index; });
            trial.Grids[static_cast<size_t>(trial.Placements[candidate.Index].Bag)].Release(
                it->Shape);
            trial.Items.erase(it);
            candidate.Done = false;
            takenOut[packed[k]] = true;
        }
        // What was missing goes in first, into the room just made, then what was taken out.
        for (bool again : {false, true}) {
            for (size_t c = 0; c < trial.Candidates.size(); ++c) {
                if (!trial.Candidates[c].Done && takenOut[c] == again) {
                    Place(trial.Candidates[c], gravity, turns, trial);
                }
            }
        }
        // An equal result is accepted too, so that the next round starts from a different
        // arrangement instead of trying the same one again.
        if (trial.MissingArea() <= layout.MissingArea()) {
            layout = std::move(trial);
        }
    }
}

// On success out holds a placement for every request, in the order of the requests, and packedSeed
// the seed that worked. On failure error says why, and out must not be taken for a packing.
bool ItemPacker::Pack(const std::vector<Request>& requests, int seed, std::vector<Placement>& out,
                      std::string& error, int attempts, int* packedSeed) const {
    out.assign(requests.size(), Placement{});
    if (_bags.empty()) {
        error = "the level has no bag";
        return false;
    }
    std::vector<Packed> fixed;
    std::vector<float> fixedArea(_bags.size(), 0.0f);
    for (size_t i = 0; i < requests.size(); ++i) {
        const Request& request = requests[i];
        // Only numbers beyond the last bag are refused; a negative one means any bag. For an item
        // with a fixed place it means bag 0.
        if (request.Bag >= static_cast<int>(_bags.size())) {
            error = request.Name + ": there is no bag " + std::to_string(request.Bag);
            return false;
        }
        if (!request.Place) {
            continue;
        }
        const int bag = std::max(request.Bag, 0);
        const float angle = request.Angles.empty() ? 0.0f : request.Angles.front();
        const Placement placement =
            Snap(bag, angle, _bags[bag].ToWorld(Engine::Vector3(*request.Place)).XY());
        // Fixed items are tested without clearance, so they may lie closer to walls and to each
        // other than packed items do. Each is compared with the fixed items that came before it.
        if (!Fits(request.Outline, angle, placement.World, bag, fixed, 0.0f)) {
            error = request.Name + ": its fixed place is not inside bag " + std::to_string(bag) +
                    " clear of the dividers and of the other fixed items";
            return false;
        }
        Gameplay::PolygonShape2D shape =
            PlaceOutline(request.Outline, placement.World, Engine::Quaternion::EulerZ(angle));
        Engine::Rect box = BoundsOf(shape);
        fixed.push_back({std::move(shape), box, NoOwner});
        fixedArea[bag] += Gameplay::PolygonCollider2DUtils::CalculateSurfaceArea(request.Outline);
        out[i] = placement;
    }
    // What every attempt starts from: each bag's outside, its dividers and the fixed items.
    std::vector<OccupancyGrid> startGrids;
    for (const PlacedBag& bag : _bags) {
        OccupancyGrid grid(BoundsOf(bag.Inside), bag.Inside);
        // Every grid receives the dividers of all bags and all the fixed items, matching Fits,
        // which tests against all of them as well.
        for (const PlacedBag& other : _bags) {
            for (const Gameplay::PolygonShape2D& divider : other.Dividers) {
                grid.Take(divider);
            }
        }
        for (const Packed& item : fixed) {
            grid.Take(item.Shape);
        }
        startGrids.push_back(std::move(grid));
    }
    TurnCache turns;

    // The attempts draw from their own seeds; the shared stream is given back as it was.
    const Engine::Random::State shared = Engine::Random::GetState();
    std::vector<std::string> bestMissing;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        const int attemptSeed = seed + attempt * SeedStep;
        // An attempt depends on its seed alone, so passing the reported packedSeed back as seed,
        // with the same input, succeeds on the first attempt. Adding or reordering random draws
        // below changes the result of every seed.
        Engine::Random::InitState(attemptSeed);
        Gravity gravity;
        // Range(0, 2) yields 0 or 1, so each of the four corners is equally likely.
        gravity.X = Engine::Random::Range(0, 2) == 1 ? -1.0f : 1.0f;
        gravity.Y = Engine::Random::Range(0, 2) == 1 ? -1.0f : 1.0f;
        // Larger items first, by area or by their longer side, with some shuffling among
        // items of similar size.
        const bool byLength = Engine::Random::Range(0, 3) == 0;
        const float shuffle = Engine::Random::Range(0.0f, 0.3f);
        std::vector<Candidate> candidates;
        for (size_t i = 0; i < requests.size(); ++i) {
            const Request& request = requests[i];
            if (request.Place) {
                continue;
            }
            Candidate candidate;
            candidate.Index = i;
            candidate.Source = &request;
            candidate.Bag = request.Bag;
            candidate.Area =
                Gameplay::PolygonCollider2DUtils::CalculateSurfaceArea(request.Outline);
            const Engine::Rect box = BoundsOf(Gameplay::PolygonShape2D(request.Outline));
            const float size = byLength ? std::max(box.width, box.height) : candidate.Area;
            // With a shuffle of 0.2 a size of 10 gets a key between 8 and 12 and a size of 14 one
            // between 11.2 and 16.8, so these two may change places, while much smaller items stay
            // behind.
            candidate.SortKey = size * Engine::Random::Range(1.0f - shuffle, 1.0f + shuffle);
            candidate.Angles = request.Angles;
            candidates.push_back(std::move(candidate));
        }
        // Items free to take any angle lie at odd whole-degree angles drawn per attempt; when
        // their number is limited, the attempt draws which ones and the rest take quarter turns.
        std::vector<Candidate*> free;
        // These pointers hold only until the candidates are sorted, so all angles must be given
        // out before that.
        for (Candidate& candidate : candidates) {
            if (candidate.Angles.empty()) {
                free.push_back(&candidate);
            }
        }
        // Shuffling the whole list makes its first entries a random choice; with a limit of 2 and
        // five free items, two get odd angles and three quarter turns.
        for (size_t k = free.size(); k > 1; --k) {
            std::swap(free[k - 1],
                      free[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(k)))]);
        }
        for (size_t k = 0; k < free.size(); ++k) {
            if (_oddAngleLimit >= 0 && k >= static_cast<size_t>(_oddAngleLimit)) {
                free[k]->Angles = {0.0f, 90.0f, 180.0f, 270.0f};
                continue;
            }
            for (int choice = 0; choice < FreeAngleChoices; ++choice) {
                // A quarter turn plus 1 to 89 degrees, such as 180 + 37 = 217, is never a multiple
                // of 90.
                free[k]->Angles.push_back(static_cast<float>(90 * Engine::Random::Range(0, 4) +
                                                             Engine::Random::Range(1, 90)));
            }
        }
        // Equal keys keep the order of the requests, so ties can't make a seed's result vary.
        std::stable_sort(
            candidates.begin(), candidates.end(),
            [](const Candidate& a, const Candidate& b) { return a.SortKey > b.SortKey; });

        // Items free to go anywhere are shared out so that every bag fills to a similar share
        // of its room; what does not fit in its own bag then tries the others.
        std::vector<float> capacity(_bags.size()), assigned(_bags.size(), 0.0f);
        for (size_t b = 0; b < _bags.size(); ++b) {
            // The floor keeps the divisions below valid when fixed items fill a bag; such a bag
            // then looks overfull and is avoided.
            capacity[b] = std::max(
                Gameplay::PolygonCollider2DUtils::CalculateSurfaceArea(_bags[b].Inside.Points) -
                    fixedArea[b],
                1e-3f);
        }
        // Items bound to a bag are counted before any free item is shared out, since they will
        // take that room in any case.
        for (Candidate& candidate : candidates) {
            if (candidate.Bag >= 0) {
                assigned[static_cast<size_t>(candidate.Bag)] += candidate.Area;
            }
        }
        for (Candidate& candidate : candidates) {
            if (candidate.Bag >= 0) {
                continue;
            }
            size_t best = 0;
            for (size_t b = 1; b < _bags.size(); ++b) {
                // With capacities of 10 and 20, of which 4 and 6 are assigned, an item of area 2
                // would bring the bags to 0.6 and 0.4, so it prefers the second. Equal shares go
                // to the lower index.
                if ((assigned[b] + candidate.Area) / capacity[b] <
                    (assigned[best] + candidate.Area) / capacity[best]) {
                    best = b;
                }
            }
            assigned[best] += candidate.Area;
            candidate.Bag = -1 - static_cast<int>(best);  // a preference, not a rule
        }

        // The fixed items, starting grids and placements are copied, so that a failed attempt
        // leaves nothing behind for the next one.
        Layout layout{std::move(candidates), fixed, startGrids, out};
        for (Candidate& candidate : layout.Candidates) {
            Place(candidate, gravity, turns, layout);
        }
        Repair(layout, gravity, turns);
        std::vector<std::string> missing;
        for (const Candidate& candidate : layout.Candidates) {
            if (!candidate.Done) {
                missing.push_back(candidate.Source->Name);
            }
        }
        if (missing.empty()) {
            out = std::move(layout.Placements);
            if (packedSeed) {
                *packedSeed = attemptSeed;
            }
            Engine::Random::SetState(shared);
            return true;
        }
        // Kept only for the error message: the shortest list of left-out items over all attempts.
        if (bestMissing.empty() || missing.size() < bestMissing.size()) {
            bestMissing = std::move(missing);
        }
    }
    Engine::Random::SetState(shared);
    error = "no packing found in " + std::to_string(attempts) + " attempts; the best one left out";
    for (const std::string& name : bestMissing) {
        error += " " + name;
    }
    return false;
}

}  // namespace Tools::Levels
