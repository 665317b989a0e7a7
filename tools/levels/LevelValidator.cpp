/*
 * Checks level, world and item records against the shapes of their templates and against each
 * other, and gathers what is wrong as lines of text; an empty list means no problem was found. A
 * level's check first places its bags and then reads its item outlines, and the geometric checks
 * after that use both without testing them, so they run only once those two steps succeed. The
 * solution is judged on bare polygons and again on real objects built in the active scene. The
 * content-wide check loads the records, runs the level checks, compares worlds with levels and
 * with the localization tables, and ends with the items.
 */
#include "tools/levels/LevelValidator.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>

#include "gameplay/GameData.h"
#include "gameplay/board/Bag.h"
#include "gameplay/board/PlacementRules.h"
#include "gameplay/board/PolygonCollider2DUtils.h"
#include "gameplay/board/WorldItem.h"
#include "gameplay/levels/World.h"
#include "localization/LocalizationData.h"
#include "platform/engine/Content.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneLoader.h"
#include "platform/physics/Physics2D.h"
#include "tools/levels/ScreenArea.h"
#include "tools/levels/TemplateShapes.h"

namespace Tools::Levels {
namespace {

using Gameplay::PolygonShape2D;
using Gameplay::Levels::ItemData;
using Gameplay::Levels::Level;
using Gameplay::Levels::World;

// Names a list entry in a problem line, such as "Hints[2] (no item)" for a third hint whose item
// reference is empty.
std::string Describe(const char* list, size_t index, const Level::ItemInfo& info) {
    return std::string(list) + "[" + std::to_string(index) + "] (" +
           (info.Item ? info.Item.Path : "no item") + ")";
}

// Lists the corners in turn around the rectangle, so that it can take part in polygon overlap
// tests: 0,0 to 2,1 becomes (0,0), (2,0), (2,1), (0,1).
PolygonShape2D BoxShape(const Engine::Rect& r) {
    return PolygonShape2D({{r.x, r.y}, {r.xMax(), r.y}, {r.xMax(), r.yMax()}, {r.x, r.yMax()}});
}

// One level's checks, sharing the bags and item outlines they read.
class LevelCheck {
public:
    // Keeps a reference to the level, which must outlive the check. The prefix is built once and
    // starts each problem line.
    LevelCheck(const Level& level, const std::string& name)
        : _level(level), _prefix(name + " (level " + std::to_string(level.LevelIndex) + "): ") {}

    // Option problems do not stop the run, but a failed bag or item kind does, because the later
    // checks index the placed bags and the cached outlines directly. Bags and problems are only
    // ever appended, so one object serves one run.
    std::vector<std::string> Run() {
        CheckOptions();
        // A bag that cannot be read is left out of _bags, which shifts the indexes of those after
        // it; going on could take another bag for the main one.
        if (!PlaceBags()) {
            return _problems;
        }
        CheckBags();
        const bool itemsKnown = CheckItemKinds();
        if (itemsKnown) {
            CheckHints();
            CheckSolvedBoard();
            MatchHints();
            CheckStarts(_level.ItemsToSpawn, "ItemsToSpawn");
            CheckStarts(_level.LastMinuteItems, "LastMinuteItems");
        }
        return _problems;
    }

    // Places the bags and reads the item kinds first because the solved board needs the main bag's
    // transform, the bag names and valid item references.
    std::vector<std::string> RunSolution() {
        if (PlaceBags() && CheckItemKinds()) {
            CheckSolvedBoard();
        }
        return _problems;
    }

private:
    void Problem(const std::string& text) { _problems.push_back(_prefix + text); }

    void CheckOptions() {
        // Written as a negated comparison so that NaN, for which every ordering comparison is
        // false, is reported as well.
        if (!(_level.CameraOrthographicSize > 0.0f)) {
            Problem("CameraOrthographicSize must be above 0");
        }
        if (_level.ItemsToSpawn.empty()) {
            Problem("ItemsToSpawn is empty: there is nothing to pack");
        }
        if (_level.FreeDustBin && _level.FreeDustBinUsages <= 0) {
            Problem("FreeDustBin is set but FreeDustBinUsages is not above 0");
        }
        if (_level.FreeDustBin && _level.DustBinDisabled) {
            Problem("FreeDustBin introduces a dust bin that DustBinDisabled hides");
        }
    }

    // Appends to _bags, _bagNames and _bagHasChildren together, so one index means the same bag in
    // all three. A missing Bag component or picture is reported but the bag is kept, since its
    // outline can still be checked; without a template or a usable outline nothing is appended.
    bool ReadBag(const Engine::TemplateRef& prefab, Engine::Vector3 position,
                 Engine::Quaternion rotation, const std::string& what) {
        TemplateShapes shapes;
        std::string error;
        if (prefab.Empty()) {
            Problem(what + " has no template");
            return false;
        }
        if (!TemplateShapes::Read(prefab.Path, shapes, error)) {
            Problem(what + " " + prefab.Path + ": " + error);
            return false;
        }
        if (!shapes.HasComponent("Bag")) {
            Problem(what + " " + prefab.Path + " has no Bag component");
        }
        if (shapes.Outline.size() < 3) {
            Problem(what + " " + prefab.Path + " has no outline of 3 points or more");
            return false;
        }
        if (shapes.Sprite.empty()) {
            Problem(what + " " + prefab.Path + " has no picture");
        }
        _bagNames.push_back(what + " (" + prefab.Path + ")");
        _bagHasChildren.push_back(shapes.HasChildren);
        _bags.push_back(PlacedBag::Place(shapes, position, rotation));
        return true;
    }

    // The main bag is read first, which puts it at index 0 when it succeeds; additional bag i then
    // lands at index i + 1.
    bool PlaceBags() {
        bool ok = ReadBag(_level.BagPrefab, _level.BagPosition, _level.BagRotation, "the main bag");
        for (size_t i = 0; i < _level.AdditionalBags.size(); ++i) {
            const auto& bag = _level.AdditionalBags[i];
            // ReadBag stands to the left of &&, so each additional bag is read and reports its own
            // problems even after an earlier one has failed.
            ok = ReadBag(bag.BagPrefab, bag.BagPosition, bag.BagRotation,
                         "AdditionalBags[" + std::to_string(i) + "]") &&
                 ok;
        }
        // Testing ok first guarantees that _bagHasChildren[0] exists and belongs to the main bag.
        if (ok && _level.FreeHint) {
            // A level that opens with a tip never opens the help popup that a free hint offers.
            const bool prePacked =
                std::any_of(_level.ItemsToSpawn.begin(), _level.ItemsToSpawn.end(),
                            [](const Level::ItemInfo& i) { return i.BlockMovement; });
            if (prePacked || _bagHasChildren[0] || !_level.AdditionalBags.empty()) {
                Problem(
                    "FreeHint is set but the level opens with a tip (pre-packed items, a divider "
                    "or more "
                    "bags), so the free hint is never offered");
            }
        }
        return ok;
    }

    // Works on the bags' bounding boxes rather than their outlines, so two bags whose boxes meet
    // are reported even if the outlines themselves stay apart.
    void CheckBags() {
        const Engine::Rect usable = ScreenArea::Usable(_level.CameraOrthographicSize);
        for (size_t b = 0; b < _bags.size(); ++b) {
            if (!RectContains(usable, _bags[b].Box)) {
                Problem(_bagNames[b] +
                        " is not fully on screen clear of the level label and the buttons");
            }
            // Starting at b + 1 compares each pair once and never a bag with itself.
            for (size_t o = b + 1; o < _bags.size(); ++o) {
                if (RectsTouch(_bags[b].Box, _bags[o].Box)) {
                    Problem(_bagNames[b] + " touches " + _bagNames[o]);
                }
            }
        }
    }

    // Reads a template once per path and answers later calls from _items. The returned pointer
    // stays valid while more templates are added, because a std::map does not move its elements.
    const TemplateShapes* ItemShapes(const Level::ItemInfo& info, const std::string& what) {
        if (!info.Item) {
            Problem(what + " names no item kind");
            return nullptr;
        }
        const std::string& path = info.Item->Prefab.Path;
        // An entry without a value marks a template that failed before: the caller gets null
        // again, but the problem is not repeated for each item that uses it.
        if (auto it = _items.find(path); it != _items.end()) {
            return it->second ? &*it->second : nullptr;
        }
        TemplateShapes shapes;
        std::string error;
        // Creates the empty entry before anything is tried, so that each failing branch below
        // leaves the failure remembered.
        std::optional<TemplateShapes>& slot = _items[path];
        if (path.empty()) {
            Problem(what + " has an item kind without a template");
        } else if (!TemplateShapes::Read(path, shapes, error)) {
            Problem(what + ": " + error);
        } else if (shapes.Outline.size() < 3) {
            Problem(what + ": " + path + " has no outline of 3 points or more");
        } else {
            slot = std::move(shapes);
        }
        return slot ? &*slot : nullptr;
    }

    // Fills the outline cache for the three item lists and goes on past failures, as ItemShapes is
    // called before ok is tested. Only a true result makes it valid to call OutlineOf on their
    // entries.
    bool CheckItemKinds() {
        bool ok = true;
        auto each = [&](const std::vector<Level::ItemInfo>& list, const char* name) {
            for (size_t i = 0; i < list.size(); ++i) {
                ok = ItemShapes(list[i], Describe(name, i, list[i])) != nullptr && ok;
            }
        };
        each(_level.Hints, "Hints");
        each(_level.ItemsToSpawn, "ItemsToSpawn");
        each(_level.LastMinuteItems, "LastMinuteItems");
        return ok;
    }

    // Needs CheckItemKinds to have succeeded: for an unknown path the lookup would insert an empty
    // entry, and dereferencing that is undefined.
    const std::vector<Engine::Vector2>& OutlineOf(const Level::ItemInfo& info) {
        return _items[info.Item->Prefab.Path]->Outline;
    }

    // Where the spawner will send the hint's item, and the item's outline there.
    Engine::Vector2 HintWorld(const Level::ItemInfo& hint) const {
        // A hint's position is in the main bag's local space even when another bag holds the item,
        // hence always bag 0.
        return _bags[0].ToWorld(Engine::Vector3(hint.Position.x, hint.Position.y, 0.0f)).XY();
    }

    // Judges the solution on polygons alone. All shapes are built before any is compared, in the
    // order of Hints, so shape i belongs to hint i.
    void CheckHints() {
        std::vector<PolygonShape2D> shapes;
        for (const Level::ItemInfo& hint : _level.Hints) {
            shapes.push_back(PlaceOutline(OutlineOf(hint), HintWorld(hint), hint.Rotation));
        }
        for (size_t i = 0; i < shapes.size(); ++i) {
            const std::string what = Describe("Hints", i, _level.Hints[i]);
            // Takes the first bag whose inside contains the whole shape; the loop ends as soon as
            // one is found.
            std::optional<size_t> holder;
            for (size_t b = 0; b < _bags.size() && !holder; ++b) {
                if (shapes[i].IsShapeFullyInside(_bags[b].Inside)) {
                    holder = b;
                }
            }
            if (!holder) {
                Problem(what + " does not lie fully inside any bag");
            }
            for (size_t b = 0; b < _bags.size(); ++b) {
                // An item held by one bag must stay clear of the inside of each other bag. Without
                // a holder this test is skipped, as the item has already been reported as lying in
                // no bag.
                if (holder && b != *holder && shapes[i].OverlapsWith(_bags[b].Inside)) {
                    Problem(what + " touches the outline of " + _bagNames[b]);
                }
                // Dividers are tested for each bag, the holder included, since lying inside the
                // outline says nothing about the dividers within it.
                for (const PolygonShape2D& divider : _bags[b].Dividers) {
                    if (shapes[i].OverlapsWith(divider)) {
                        Problem(what + " overlaps a divider of " + _bagNames[b]);
                    }
                }
            }
            for (size_t j = i + 1; j < shapes.size(); ++j) {
                if (shapes[i].OverlapsWith(shapes[j])) {
                    Problem(what + " overlaps " + Describe("Hints", j, _level.Hints[j]));
                }
            }
        }
    }

    // The solved board as the game builds it, in the active scene: the bags from their
    // templates (dividers included) and every item of the solution at its place, each item
    // then judged by the very placement rule the game applies on release, whose overlap test
    // sees every collider on the board. Every item must come out packed.
    void CheckSolvedBoard() {
        // Records what was instantiated, so the end of the method can remove it even when the
        // board is only partly built.
        std::vector<Engine::GameObject*> created;
        std::vector<Engine::Ref<Gameplay::Bag>> bags;
        auto place = [&](const Engine::TemplateRef& prefab, Engine::Vector3 position,
                         Engine::Quaternion rotation) {
            Engine::GameObject* object = Engine::Instantiate(prefab, position, rotation);
            if (object) {
                created.push_back(object);
            }
            return object;
        };
        bool built = true;
        // Appends a reference even when the component is missing, which keeps this list in step
        // with _bagNames; built then turns false and stops the loops below from using it.
        auto addBag = [&](const Engine::TemplateRef& prefab, Engine::Vector3 position,
                          Engine::Quaternion rotation) {
            Engine::GameObject* object = place(prefab, position, rotation);
            Gameplay::Bag* bag = object ? object->GetComponent<Gameplay::Bag>() : nullptr;
            built = built && bag != nullptr;
            bags.emplace_back(bag);
        };
        addBag(_level.BagPrefab, _level.BagPosition, _level.BagRotation);
        for (const Level::BagInfo& bag : _level.AdditionalBags) {
            addBag(bag.BagPrefab, bag.BagPosition, bag.BagRotation);
        }
        // Every item is put on the board before the first is judged; otherwise an early item would
        // be tested without the neighbours it may overlap.
        std::vector<Gameplay::WorldItem*> items;
        for (const Level::ItemInfo& hint : _level.Hints) {
            Engine::GameObject* object =
                place(hint.Item->Prefab, Engine::Vector3(HintWorld(hint)), hint.Rotation);
            items.push_back(object ? object->GetComponent<Gameplay::WorldItem>() : nullptr);
            built = built && items.back() != nullptr;
        }
        // The built condition does two jobs: it keeps a null component from being dereferenced and
        // ends the loop at the first bag without an outline.
        for (size_t b = 0; b < bags.size() && built; ++b) {
            if (!bags[b]->Collider()) {
                Problem(_bagNames[b] + ": its Bag component names no outline (_polygonCollider2D)");
                built = false;
            }
        }
        for (size_t i = 0; i < items.size() && built; ++i) {
            if (!items[i]->Collider()) {
                Problem(Describe("Hints", i, _level.Hints[i]) +
                        ": its WorldItem component names no outline (_polygonCollider2D)");
                built = false;
            }
        }
        if (!built) {
            Problem(
                "the solved board does not build: a bag or item template lacks its Bag or "
                "WorldItem component or their outline");
        }
        std::vector<Engine::PolygonCollider2D*> overlaps;
        for (size_t i = 0; i < items.size() && built; ++i) {
            // Only the Good state passes; any other state becomes a problem with a reason worked
            // out from the state and the holding bag.
            const Gameplay::Placement placement = Gameplay::EvaluatePlacement(*items[i], bags);
            if (placement.State == Gameplay::ItemStates::Good) {
                continue;
            }
            std::string reason = "no bag holds it";
            // Bad with a holding bag means something else is in the way. The overlap query is run
            // again to name those objects, leaving out the holding bag's own collider, which the
            // item overlaps by lying in it.
            if (placement.State == Gameplay::ItemStates::Bad && placement.HoldingBag) {
                Engine::Physics2D::OverlapCollider(items[i]->Collider(), overlaps,
                                                   Gameplay::MaxPlacementOverlaps);
                reason = "it lies on";
                for (const Engine::PolygonCollider2D* other : overlaps) {
                    if (other != placement.HoldingBag->Collider()) {
                        reason += " " + other->GetGameObject()->Name();
                    }
                }
            } else if (placement.State == Gameplay::ItemStates::Bad) {
                reason = "it crosses or touches a bag's outline";
            }
            Problem(Describe("Hints", i, _level.Hints[i]) +
                    " is not packed on the solved board: " + reason);
        }
        // Runs for failed boards too, newest object first, so items go before bags. Anything left
        // behind would stay in the active scene and could overlap the board of the next level
        // checked.
        for (auto it = created.rbegin(); it != created.rend(); ++it) {
            Engine::DestroyImmediate(*it);
        }
    }

    // Pairs items with hints in order, as the spawner does: the first unused hint of the same
    // template whose rotation differs by less than the tolerance.
    std::optional<size_t> TakeHint(const Level::ItemInfo& item, std::vector<bool>& used) const {
        // A match is marked in used, which the caller shares between calls: of two equal items,
        // the first takes the first fitting hint and the second the next one.
        for (size_t h = 0; h < _level.Hints.size(); ++h) {
            const Level::ItemInfo& hint = _level.Hints[h];
            // Compares template paths rather than item records, so two item kinds that share a
            // template can stand in for each other.
            if (used[h] || hint.Item->Prefab.Path != item.Item->Prefab.Path) {
                continue;
            }
            if (std::fabs(hint.Rotation.EulerZ() - item.Rotation.EulerZ()) <
                LevelValidator::HintAngleTolerance) {
                used[h] = true;
                return h;
            }
        }
        return std::nullopt;
    }

    // A pre-packed item can never be moved, so where it starts must already count as packed.
    void CheckPrePacked(const Level::ItemInfo& item, const std::string& what, size_t hint) {
        // The item's position is already in world space while the hint's is local to the main bag,
        // so the hint is converted before the distance is measured.
        if (Engine::Vector2::Distance(item.Position, HintWorld(_level.Hints[hint])) >
            LevelValidator::PrePackedTolerance) {
            Problem("pre-packed " + what + " does not start in its place " +
                    Describe("Hints", hint, _level.Hints[hint]));
        }
        // The tolerance lets the item start slightly off its hint, so its real starting shape is
        // tested again against bags, dividers and the other places.
        const PolygonShape2D shape = PlaceOutline(OutlineOf(item), item.Position, item.Rotation);
        if (std::none_of(_bags.begin(), _bags.end(), [&](const PlacedBag& bag) {
                return shape.IsShapeFullyInside(bag.Inside);
            })) {
            Problem("pre-packed " + what + " does not start fully inside a bag");
        }
        for (size_t b = 0; b < _bags.size(); ++b) {
            for (const PolygonShape2D& divider : _bags[b].Dividers) {
                if (shape.OverlapsWith(divider)) {
                    Problem("pre-packed " + what + " starts over a divider of " + _bagNames[b]);
                }
            }
        }
        for (size_t h = 0; h < _level.Hints.size(); ++h) {
            const Level::ItemInfo& other = _level.Hints[h];
            // Its own hint is skipped because the item is meant to cover that place.
            if (h != hint && shape.OverlapsWith(PlaceOutline(OutlineOf(other), HintWorld(other),
                                                             other.Rotation))) {
                Problem("pre-packed " + what + " starts over the place of " +
                        Describe("Hints", h, other));
            }
        }
    }

    void MatchHints() {
        // One flag per hint, shared by both item lists. Items to spawn choose first and
        // last-minute items take from what remains, so with three hints, two spawned items and one
        // last-minute item can use them all up.
        std::vector<bool> used(_level.Hints.size(), false);
        for (size_t i = 0; i < _level.ItemsToSpawn.size(); ++i) {
            const Level::ItemInfo& item = _level.ItemsToSpawn[i];
            const std::string what = Describe("ItemsToSpawn", i, item);
            std::optional<size_t> hint = TakeHint(item, used);
            if (!hint) {
                Problem(what + " has no hint with its template and rotation");
                continue;
            }
            // Runs only for an item that found a hint, since the check compares its start with
            // that hint's place.
            if (item.BlockMovement) {
                CheckPrePacked(item, what, *hint);
            }
        }
        // Last-minute items get no place from the spawner, but the solution must hold them too.
        for (size_t i = 0; i < _level.LastMinuteItems.size(); ++i) {
            const Level::ItemInfo& item = _level.LastMinuteItems[i];
            if (!TakeHint(item, used)) {
                Problem(Describe("LastMinuteItems", i, item) +
                        " has no place in the solution (Hints)");
            }
        }
        // Hints still unused after both lists would be places in the solution that no item fills.
        for (size_t h = 0; h < used.size(); ++h) {
            if (!used[h]) {
                Problem(Describe("Hints", h, _level.Hints[h]) + " belongs to no item");
            }
        }
    }

    // Checks where movable items begin: on the usable screen, off the bags and clear of one
    // another. Each call collects its own shapes, so overlaps are looked for within one list, not
    // between the two.
    void CheckStarts(const std::vector<Level::ItemInfo>& list, const char* name) {
        const Engine::Rect usable = ScreenArea::Usable(_level.CameraOrthographicSize);
        std::vector<std::pair<size_t, PolygonShape2D>> loose;
        for (size_t i = 0; i < list.size(); ++i) {
            // Pre-packed items rightly start inside a bag and are covered by CheckPrePacked.
            // Comparing addresses tells which list was passed, so the flag exempts nothing among
            // the last-minute items.
            if (list[i].BlockMovement && &list == &_level.ItemsToSpawn) {
                continue;
            }
            const std::string what = Describe(name, i, list[i]);
            PolygonShape2D shape =
                PlaceOutline(OutlineOf(list[i]), list[i].Position, list[i].Rotation);
            if (!RectContains(usable, BoundsOf(shape))) {
                Problem(what + " starts off screen or under the level label or buttons");
            }
            for (size_t b = 0; b < _bags.size(); ++b) {
                // Uses the bag's bounding box, so an item starting in a hollow beside the outline
                // still counts as on the bag.
                if (shape.OverlapsWith(BoxShape(_bags[b].Box))) {
                    Problem(what + " starts on " + _bagNames[b]);
                }
            }
            // Compares only with the shapes accepted earlier in the list, which covers each pair
            // once.
            for (const auto& [other, otherShape] : loose) {
                if (shape.OverlapsWith(otherShape)) {
                    Problem(what + " starts overlapping " + Describe(name, other, list[other]));
                }
            }
            // Stores the list index with the shape because skipped items make the two lists
            // differ: if item 0 is pre-packed, the first stored shape has index 1.
            loose.emplace_back(i, std::move(shape));
        }
    }

    const Level& _level;
    std::string _prefix;
    std::vector<std::string> _problems;
    // Filled by PlaceBags with the main bag first; the two vectors that follow share its indexes.
    std::vector<PlacedBag> _bags;
    std::vector<std::string> _bagNames;
    std::vector<bool> _bagHasChildren;
    // Template shapes by template path; an entry without a value stands for a template that could
    // not be used.
    std::map<std::string, std::optional<TemplateShapes>> _items;
};

// Turns a failed load into a problem line and returns null, so callers simply skip the record.
// Nothing here frees the returned pointer.
template <typename T>
const T* LoadRecord(const std::string& path, std::vector<std::string>& problems) {
    std::string error;
    const T* record = Engine::Records::Load<T>(path, error);
    if (!record) {
        problems.push_back(path + ": does not load: " + error);
    }
    return record;
}

// Compares the loaded records with each other. The world pass collects the listed paths, which the
// level pass at the end needs to find levels no world names.
void CheckWorlds(const std::vector<std::pair<std::string, const World*>>& worlds,
                 const std::vector<std::pair<std::string, const Level*>>& levels,
                 std::vector<std::string>& problems) {
    if (worlds.empty()) {
        problems.push_back("Levels: there is no World record");
    }
    std::set<int> worldIndexes;
    std::set<std::string> listed;
    for (const auto& [path, world] : worlds) {
        if (!worldIndexes.insert(world->WorldIndex).second) {
            problems.push_back(path + ": another world has WorldIndex " +
                               std::to_string(world->WorldIndex));
        }
        if (world->Levels.empty()) {
            problems.push_back(path + ": the world has no levels");
        }
        for (size_t i = 0; i < world->Levels.size(); ++i) {
            const auto& ref = world->Levels[i];
            const std::string what =
                path + ": Levels[" + std::to_string(i) + "] (" + ref.Path + ")";
            // An empty reference has to be left here, since the checks below read the level
            // through it.
            if (!ref) {
                problems.push_back(what + " names no level");
                continue;
            }
            // The set spans all worlds, so a level named by two different worlds is reported just
            // like one named twice in the same world.
            if (!listed.insert(ref.Path).second) {
                problems.push_back(what + " is listed twice");
            }
            // The game finds a level by its index among the levels tagged with its one world;
            // a level tagged otherwise would be replaced by a generated one.
            if (ref->WorldIndex != Main::GameData::WorldIndex()) {
                problems.push_back(what + " has WorldIndex " + std::to_string(ref->WorldIndex) +
                                   ", so the game never finds it; every level is tagged " +
                                   std::to_string(Main::GameData::WorldIndex()));
            }
            // Level indexes must rise by one: after 4 and 5, a 7 is reported. The previous entry
            // is tested because an empty reference stays in the list.
            if (i > 0 && world->Levels[i - 1] &&
                ref->LevelIndex != world->Levels[i - 1]->LevelIndex + 1) {
                problems.push_back(what +
                                   " does not follow the level before it: its LevelIndex is " +
                                   std::to_string(ref->LevelIndex));
            }
        }
        if (world->WorldIndex == 0 && !world->Levels.empty() && world->Levels.front() &&
            world->Levels.front()->LevelIndex != 0) {
            problems.push_back(path + ": the first world does not start with level 0");
        }
    }
    // A std::set iterates in ascending order, so the indexes can be compared with a running count:
    // 0, 1, 3 fails at 3, where 2 was expected. One report is enough, as later indexes would
    // mostly fail for the same gap.
    int expected = 0;
    for (int index : worldIndexes) {
        if (index != expected++) {
            problems.push_back("Levels: the worlds' indexes are not 0, 1, 2, ... in turn");
            break;
        }
    }
    // Level indexes need to be unique only within one WorldIndex, hence the pair as key.
    std::set<std::pair<int, int>> seen;
    for (const auto& [path, level] : levels) {
        if (!seen.insert({level->WorldIndex, level->LevelIndex}).second) {
            problems.push_back(path + ": another level of world " +
                               std::to_string(level->WorldIndex) + " has LevelIndex " +
                               std::to_string(level->LevelIndex));
        }
        if (!listed.count(path)) {
            problems.push_back(path + ": the level belongs to no world");
        }
    }
}

// Looks up each world's name in each localization table, so a key missing from three tables gives
// three problems. A table that does not load is reported by LoadRecord and then skipped.
void CheckWorldNames(const std::vector<std::pair<std::string, const World*>>& worlds,
                     std::vector<std::string>& problems) {
    for (const std::string& path : Engine::Content::List("Localization", ".json")) {
        const auto* table = LoadRecord<Localization::LocalizationData>(path, problems);
        if (!table) {
            continue;
        }
        for (const auto& [worldPath, world] : worlds) {
            std::string text;
            if (!table->GetTextValue(world->WorldNameLocalizationKey, text)) {
                problems.push_back(worldPath + ": WorldNameLocalizationKey \"" +
                                   world->WorldNameLocalizationKey + "\" has no text in " + path);
            }
        }
    }
}

}  // namespace

std::vector<std::string> LevelValidator::CheckLevel(const Level& level, const std::string& name) {
    return LevelCheck(level, name).Run();
}

// Leaves out the option, screen and start checks, so a level can be judged on its packing before
// its start positions are settled.
std::vector<std::string> LevelValidator::CheckSolution(const Level& level,
                                                       const std::string& name) {
    return LevelCheck(level, name).RunSolution();
}

// A wrong tag or a missing component does not end the check, but a missing outline does, because
// the measurements below start from its first point.
std::vector<std::string> LevelValidator::CheckItem(const ItemData& item, const std::string& name) {
    std::vector<std::string> problems;
    TemplateShapes shapes;
    std::string error;
    if (item.Prefab.Empty()) {
        problems.push_back(name + ": Prefab names no template");
        return problems;
    }
    if (!TemplateShapes::Read(item.Prefab.Path, shapes, error)) {
        problems.push_back(name + ": " + error);
        return problems;
    }
    const std::string what = name + ": " + item.Prefab.Path;
    if (shapes.Tag != "Draggable") {
        problems.push_back(what + " is not tagged Draggable, so it cannot be picked up");
    }
    if (!shapes.HasComponent("WorldItem")) {
        problems.push_back(what + " has no WorldItem component");
    }
    if (shapes.Outline.size() < 3) {
        problems.push_back(what + " has no outline of 3 points or more");
        return problems;
    }
    const float area = Gameplay::PolygonCollider2DUtils::CalculateSurfaceArea(shapes.Outline);
    float minX = shapes.Outline[0].x, maxX = minX, minY = shapes.Outline[0].y, maxY = minY;
    for (Engine::Vector2 p : shapes.Outline) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    // The tolerance is relative for measured values above 1 and absolute below: 20 allows a
    // difference of 0.002, while 0.5 allows 0.0001.
    auto near = [](float a, float b) {
        return std::fabs(a - b) <= 1e-4f * std::max(1.0f, std::fabs(b));
    };
    // Width and height are the sums of the distances from the origin to both extremes: -1 to 2
    // gives 3, and an outline from 1 to 3 must be recorded as 4.
    if (!near(item.SurfaceArea, area) || !near(item.RectWidth, std::fabs(minX) + std::fabs(maxX)) ||
        !near(item.RectHeight, std::fabs(minY) + std::fabs(maxY))) {
        problems.push_back(
            name +
            ": SurfaceArea, RectWidth or RectHeight do not match the outline; measure it again");
    }
    return problems;
}

// Loads every level and world before checking any, since the cross-checks need the full lists.
// Records that fail to load are reported and left out of them.
std::vector<std::string> LevelValidator::CheckContent() {
    std::vector<std::string> problems;
    std::vector<std::pair<std::string, const Level*>> levels;
    std::vector<std::pair<std::string, const World*>> worlds;
    for (const std::string& path : Engine::Content::List("Levels", ".json")) {
        std::string error;
        Engine::Json json = Engine::Content::ReadJson(path, error);
        // value() would throw on a "type" that is not text.
        const auto typeIt = json.is_object() ? json.find("type") : json.end();
        // A missing or non-text type becomes an empty string, which sends the file to the last
        // branch below, where any read error is added to the message.
        const std::string type =
            typeIt != json.end() && typeIt->is_string() ? typeIt->get<std::string>() : "";
        if (type == Level::RecordType) {
            if (const Level* level = LoadRecord<Level>(path, problems)) {
                levels.emplace_back(path, level);
            }
        } else if (type == World::RecordType) {
            if (const World* world = LoadRecord<World>(path, problems)) {
                worlds.emplace_back(path, world);
            }
        } else {
            problems.push_back(path + ": neither a Level nor a World record" +
                               (error.empty() ? "" : ": " + error));
        }
    }
    if (levels.empty()) {
        problems.push_back("Levels: there is no Level record");
    }
    for (const auto& [path, level] : levels) {
        for (std::string& problem : CheckLevel(*level, path)) {
            problems.push_back(std::move(problem));
        }
    }
    CheckWorlds(worlds, levels, problems);
    CheckWorldNames(worlds, problems);
    for (const std::string& path : Engine::Content::List("Items", ".json")) {
        if (const ItemData* item = LoadRecord<ItemData>(path, problems)) {
            for (std::string& problem : CheckItem(*item, path)) {
                problems.push_back(std::move(problem));
            }
        }
    }
    return problems;
}

}  // namespace Tools::Levels
