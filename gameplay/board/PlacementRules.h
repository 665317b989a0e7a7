// The placement rule for one item against the bags on the board: packed (Good), wrongly placed
// (Bad) or loose (Normal), and which bag holds it. The gameplay controller applies the answer
// (state, colour, sound) and remembers the bag.
#pragma once

#include <vector>

#include "gameplay/board/Bag.h"
#include "gameplay/board/ItemStates.h"
#include "gameplay/board/WorldItem.h"
#include "platform/engine/Object.h"
#include "platform/physics/PolygonCollider2D.h"

namespace Gameplay {

struct Placement {
    ItemStates State = ItemStates::Normal;
    // The bag whose outline holds the item's outline wholly (the item is Good, or Bad because
    // something else lies on it there); null when no bag holds it.
    Bag* HoldingBag = nullptr;
};

// Most colliders the overlap test looks at; two already decide the answer.
inline constexpr int MaxPlacementOverlaps = 16;

// Bags are tried in the given order (spawn order) and the first one that holds or touches
// the item decides:
// - the item's outline lies wholly inside the bag's, without edge contact: Good when no
//   collider but the bag's own overlaps the item (no other item, no divider), else Bad;
// - the outlines cross or touch: Bad;
// - no bag holds or touches it: Normal.
// Destroyed bags and bags or items without an outline are skipped; `overlaps` is scratch
// space for the overlap test, reused between calls.
Placement EvaluatePlacement(const WorldItem& item, const std::vector<Engine::Ref<Bag>>& bags,
                            std::vector<Engine::PolygonCollider2D*>& overlaps);
Placement EvaluatePlacement(const WorldItem& item, const std::vector<Engine::Ref<Bag>>& bags);

// The rule for every item of `items` in order, into `placements` (one entry per item; a
// destroyed item reads Normal): the same answers as EvaluatePlacement item by item. While one
// object is dragged and nothing else changes, only the answers that object can change are
// worked out again; the others are kept from the last call (the overlap test of an item in a
// bag excepted, which is always asked afresh).
void EvaluatePlacements(const std::vector<Engine::Ref<WorldItem>>& items,
                        const std::vector<Engine::Ref<Bag>>& bags,
                        std::vector<Engine::PolygonCollider2D*>& overlaps,
                        std::vector<Placement>& placements);

}  // namespace Gameplay
