/*
 * Checks how a collider's local points become an outline in world space and how point tests,
 * bounds and content loading use it. Points are shifted by the offset, then carried through the
 * scale, rotation and position of the object and its parents. The last test covers the kept copy
 * of that outline: it changes one input after another and requires the revision to move exactly
 * when the outline does.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "platform/engine/SceneLoader.h"
#include "platform/physics/PolygonCollider2D.h"
#include "tests/platform/physics/ColliderFixture.h"

using namespace Engine;

namespace {

class PolygonCollider : public Testing::ColliderFixture {};

// Compares vertex by vertex, so the order of the points matters too. The size check comes first
// because it leaves this helper on a mismatch, before the loop could index past the end of the
// shorter list; the calling test itself goes on.
void ExpectPoints(const std::vector<Vector2>& actual, const std::vector<Vector2>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-5f) << "point " << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-5f) << "point " << i;
    }
}

}  // namespace

TEST_F(PolygonCollider, WorldOutlineAppliesOffsetScaleRotationAndPosition) {
    GameObject* object = GameObject::Create("Item");
    object->GetTransform().SetLocalPosition({5, 1, -3});
    object->GetTransform().SetLocalEulerZ(90);
    object->GetTransform().SetLocalScale({2, 3, 1});
    auto* collider = object->AddComponent<PolygonCollider2D>();
    // Traced for (1, 0): the offset gives (2, 0), the scale (4, 0), the quarter turn (0, 4) and
    // the move (5, 5). The offset is therefore scaled and turned along with the points.
    collider->SetPoints({{0, 0}, {1, 0}, {0, 1}});
    collider->Offset = {1, 0};

    // (p + offset) scaled, turned a quarter counter-clockwise, then moved.
    ExpectPoints(collider->WorldPoints(), {{5, 3}, {5, 5}, {2, 3}});
    // At x = 4.5 the slanted edge from (5, 5) to (2, 3) is at y of about 4.67, so the point is
    // just below it. Without the scale the outline would reach only from y = 2 to 3.
    EXPECT_TRUE(collider->OverlapPoint({4.5f, 4.5f}));  // only inside the scaled outline
    EXPECT_FALSE(collider->OverlapPoint({5.5f, 4}));

    // A parent's scale and position carry over to its children.
    GameObject* parent = GameObject::Create("Bag");
    parent->GetTransform().SetLocalPosition({10, 0, 0});
    parent->GetTransform().SetLocalScale({2, 2, 1});
    // The position is local to the parent: x runs from 0.5 to 1.5 in the bag, 1 to 3 after its
    // scale of 2, and 11 to 13 after its move by 10.
    PolygonCollider2D* child = Square("Pocket", {1, 0}, 1, parent);
    ExpectPoints(child->WorldPoints(), {{11, -1}, {13, -1}, {13, 1}, {11, 1}});
    EXPECT_TRUE(child->OverlapPoint({12.9f, 0.9f}));
}

TEST_F(PolygonCollider, OverlapPointUsesTheEvenOddRuleOnConcaveOutlines) {
    GameObject* object = GameObject::Create("U");
    auto* collider = object->AddComponent<PolygonCollider2D>();
    // A U shape: the notch between the arms is outside.
    collider->SetPoints({{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}});
    // At height 2 the outline is crossed at x = 0, 1, 2 and 3. To the right of x = 0.5 lie three
    // crossings and of 2.5 one, both odd and so inside; to the right of 1.5 in the notch lie two,
    // so it is outside.
    EXPECT_TRUE(collider->OverlapPoint({0.5f, 2}));
    EXPECT_TRUE(collider->OverlapPoint({2.5f, 2}));
    EXPECT_TRUE(collider->OverlapPoint({1.5f, 0.5f}));
    EXPECT_FALSE(collider->OverlapPoint({1.5f, 2}));
    EXPECT_FALSE(collider->OverlapPoint({-0.5f, 0.5f}));

    // The point asked for is the middle of the segment between the two points, and it still counts
    // as outside.
    collider->SetPoints({{0, 0}, {1, 0}});  // no area
    EXPECT_FALSE(collider->OverlapPoint({0.5f, 0}));
}

TEST_F(PolygonCollider, BoundsAreTheWorldBoxAtTheObjectsDepth) {
    PolygonCollider2D* square = Square("Bag", {3, 4}, 2);
    square->GetTransform().SetLocalPosition({3, 4, -2});
    // A square of side 2 turned by 45 degrees has its corners on the axes through its centre, at
    // distance sqrt(2), so the box grows from a half size of 1 to about 1.414.
    square->GetTransform().SetLocalEulerZ(45);
    Bounds bounds = square->Bounds();
    EXPECT_NEAR(bounds.center.x, 3, 1e-5f);
    EXPECT_NEAR(bounds.center.y, 4, 1e-5f);
    EXPECT_EQ(bounds.center.z, -2);
    EXPECT_NEAR(bounds.extents.x, std::sqrt(2.0f), 1e-5f);
    EXPECT_NEAR(bounds.extents.y, std::sqrt(2.0f), 1e-5f);
    EXPECT_EQ(bounds.extents.z, 0);

    PolygonCollider2D* shifted = Square("Shifted", {0, 0}, 2);
    // In x the corners -1 and 1 become 0 and 2 with the offset, then 0 and 6 with the scale; in y
    // they become -0.5 and 1.5. The box is thus centred at (3, 0.5), away from the object's own
    // position.
    shifted->Offset = {1, 0.5f};
    shifted->GetTransform().SetLocalScale({3, 1, 1});
    bounds = shifted->Bounds();
    EXPECT_NEAR(bounds.min().x, 0, 1e-5f);
    EXPECT_NEAR(bounds.max().x, 6, 1e-5f);
    EXPECT_NEAR(bounds.min().y, -0.5f, 1e-5f);
    EXPECT_NEAR(bounds.max().y, 1.5f, 1e-5f);

    GameObject* empty = GameObject::Create("Empty");
    empty->GetTransform().SetLocalPosition({1, 2, 3});
    // No points are set here: the box has zero size and sits at the object's position, depth
    // included.
    bounds = empty->AddComponent<PolygonCollider2D>()->Bounds();
    EXPECT_EQ(bounds.center, Vector3(1, 2, 3));
    EXPECT_EQ(bounds.extents, Vector3());
}

TEST_F(PolygonCollider, IsRegisteredAndLoadsItsOutlineFromContent) {
    std::string error;
    // The component is found by its type name in the content, and points and offset are written as
    // pairs of numbers. The loader's error text is printed if loading fails.
    ASSERT_TRUE(SceneLoader::LoadSceneJson(Json::parse(R"({"objects": [
        {"name": "Bag", "components": [{"type": "PolygonCollider2D",
            "Points": [[0, 0], [2, 0], [2, 1]], "Offset": [0.5, -1]}]}
    ]})"),
                                           "test.json", error))
        << error;
    auto* collider = Scene::Active().Find("Bag")->GetComponent<PolygonCollider2D>();
    ASSERT_NE(collider, nullptr);
    EXPECT_EQ(collider->TypeName(), "PolygonCollider2D");
    EXPECT_EQ(collider->Points(), (std::vector<Vector2>{{0, 0}, {2, 0}, {2, 1}}));
    EXPECT_EQ(collider->Offset, Vector2(0.5f, -1));
}

// The world outline is kept between queries; every change that can move it must show in the
// revision, and the kept outline must then be the fresh one.
TEST_F(PolygonCollider, KeptWorldOutlineFollowsEveryChangeThatMovesIt) {
    GameObject* parent = GameObject::Create("Bag");
    PolygonCollider2D* collider = Square("Item", {1, 0}, 1, parent);
    GameObject* otherParent = GameObject::Create("Other bag");
    otherParent->GetTransform().SetLocalPosition({0, 5, 0});
    struct Case {
        const char* Change;
        std::function<void()> Apply;
    };
    const std::vector<Case> cases = {
        {"nothing", [] {}},
        {"the object moves",
         [&] {
             collider->GetTransform().SetLocalPosition({2, 0, 0});
         }},
        {"the object turns", [&] { collider->GetTransform().SetLocalEulerZ(30); }},
        {"the object scales",
         [&] {
             collider->GetTransform().SetLocalScale({2, 1, 1});
         }},
        {"the parent moves",
         [&] {
             parent->GetTransform().SetLocalPosition({0, 1, 0});
         }},
        {"the parent turns", [&] { parent->GetTransform().SetLocalEulerZ(90); }},
        {"the parent scales",
         [&] {
             parent->GetTransform().SetLocalScale({1, 3, 1});
         }},
        {"another parent",
         [&] { collider->GetTransform().SetParent(&otherParent->GetTransform()); }},
        {"the offset",
         [&] {
             collider->Offset = {0.5f, 0};
         }},
        {"one point moved",
         [&] {
             // This is a copy; the collider sees the edit only through SetPoints. The number of
             // points stays the same, so a change check based on the count would miss it.
             std::vector<Vector2> points = collider->Points();
             points[1].x += 0.25f;
             collider->SetPoints(points);
         }},
        {"the points replaced, same count",
         [&] {
             collider->SetPoints({{-1, -1}, {1, -1}, {1, 1}, {-1, 1}});
         }},
        {"a point added",
         [&] {
             std::vector<Vector2> points = collider->Points();
             points.push_back({-1.5f, 0});
             collider->SetPoints(points);
         }},
    };
    // The cases build on each other: each starts from the state the one before it left behind, so
    // their order matters. The first changes nothing and is the one case where the revision must
    // stay put.
    for (const Case& c : cases) {
        const uint64_t before = collider->Revision();
        c.Apply();
        // The label is turned into a string because comparing two char pointers would compare
        // addresses, not text.
        const bool changed = std::string(c.Change) != "nothing";
        EXPECT_EQ(collider->Revision() != before, changed) << c.Change;
        // Reading the revision must not advance it, or users of the kept outline would see a
        // change on each look.
        EXPECT_EQ(collider->Revision(), collider->Revision()) << c.Change << ": stable";
        ExpectPoints(collider->CachedWorldPoints(), collider->WorldPoints());
        const OutlineMath::Box box = OutlineMath::BoxOf(collider->WorldPoints());
        EXPECT_EQ(collider->CachedWorldBox().Min, box.Min) << c.Change;
        EXPECT_EQ(collider->CachedWorldBox().Max, box.Max) << c.Change;
    }
    // Revisions are never handed out twice, not even to another collider.
    PolygonCollider2D* other = Square("Other", {1, 0}, 1, parent);
    // Other starts with the place and shape Item had at first and still must get a number of its
    // own, so a revision alone tells apart outlines of different colliders.
    EXPECT_NE(other->Revision(), collider->Revision());
}
