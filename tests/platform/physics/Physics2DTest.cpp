/*
 * Runs circle, point and collider overlap queries against squares placed in a scene and checks
 * which colliders come back, in what order and how many. Most results are turned into lists of
 * object names, so one comparison covers both membership and order. The tests change activity,
 * enabled state, transforms and result limits between queries, so each answer has to reflect the
 * scene as it stands at the time of the call.
 */
#include <gtest/gtest.h>

#include "platform/engine/FrameLoop.h"
#include "platform/physics/Physics2D.h"
#include "tests/platform/physics/ColliderFixture.h"

using namespace Engine;

namespace {

class Physics : public Testing::ColliderFixture {
protected:
    // Keeps the order of the query result, so comparing with a NameList also checks creation
    // order. Each pointer is dereferenced, so the list must hold no null.
    static std::vector<std::string> Names(const std::vector<PolygonCollider2D*>& colliders) {
        std::vector<std::string> names;
        for (const PolygonCollider2D* c : colliders) {
            names.push_back(c->GetGameObject()->Name());
        }
        return names;
    }
    // The limit of 16 is above the number of colliders any test here creates, so these lists are
    // never cut short; the limit has its own test.
    static std::vector<std::string> OverlapNames(const PolygonCollider2D* collider) {
        std::vector<PolygonCollider2D*> results;
        Physics2D::OverlapCollider(collider, results, 16);
        return Names(results);
    }
};

using NameList = std::vector<std::string>;

}  // namespace

TEST_F(Physics, CircleTouchesAnOutlineWithinItsRadiusAndMissesJustBeyond) {
    Square("Item", {0, 0}, 2);  // edges at x, y = +-1
    struct Case {
        Vector2 center;
        bool touches;
    };
    const Case cases[] = {
        {{1.10f, 0}, true},       // 0.10 from the right edge
        {{1.13f, 0}, false},      // 0.13 from it
        {{0, -1.11f}, true},      // below the bottom edge
        {{1.08f, 1.08f}, true},   // 0.113 from the corner
        {{1.09f, 1.09f}, false},  // 0.127 from the corner, though inside the box + radius
        {{0, 0}, true},           // centre inside, far from every edge
    };
    for (const Case& c : cases) {
        // The square is the only collider at this point, so the result size is either 0 or 1 and
        // stands for the touch itself.
        EXPECT_EQ(Physics2D::OverlapCircleAll(c.center, 0.12f).size(), c.touches ? 1u : 0u)
            << c.center.x << ", " << c.center.y;
    }

    // An outline wholly inside the circle touches it too.
    Square("Crumb", {5.03f, 0.03f}, 0.02f);
    // Crumb spans 5.02 to 5.04 in x and 0.02 to 0.04 in y. Its farthest corner is about 0.057 from
    // the centre, so no edge reaches the circle's rim, and the centre is not inside the square
    // either.
    EXPECT_EQ(Names(Physics2D::OverlapCircleAll({5, 0}, 0.12f)), NameList{"Crumb"});
}

TEST_F(Physics, OverlapColliderCountsCrossingTouchingAndContainmentButNotItself) {
    PolygonCollider2D* bag = Square("Bag", {0, 0}, 4);      // x, y in [-2, 2]
    PolygonCollider2D* inner = Square("Inner", {0, 0}, 1);  // wholly inside the bag
    // Spans x 1.5 to 2.5 across the bag's right edge at x = 2, and y -1.5 to -0.5, which keeps it
    // clear of Inner and Touching: the bag is its one partner.
    PolygonCollider2D* crossing = Square("Crossing", {2, -1}, 1);
    PolygonCollider2D* touching = Square("Touching", {2.5f, 1.5f}, 1);  // shares x = 2
    PolygonCollider2D* apart = Square("Apart", {6, 0}, 1);

    EXPECT_EQ(OverlapNames(bag), (NameList{"Inner", "Crossing", "Touching"}));
    EXPECT_EQ(OverlapNames(inner), NameList{"Bag"});
    EXPECT_EQ(OverlapNames(crossing), NameList{"Bag"});
    EXPECT_EQ(OverlapNames(touching), NameList{"Bag"});
    EXPECT_TRUE(OverlapNames(apart).empty());

    // A packed item that another item is dropped onto sees the bag and that item.
    Square("Dropped", {0.5f, 0.5f}, 1);
    // Dropped covers 0 to 1 on both axes and Inner -0.5 to 0.5, so they share a quarter of Inner.
    // The bag comes first because it was created first.
    EXPECT_EQ(OverlapNames(inner), (NameList{"Bag", "Dropped"}));

    // The buffer starts with an entry in it, so the check shows that a null collider empties the
    // results as well as returning 0.
    std::vector<PolygonCollider2D*> results{bag};
    EXPECT_EQ(Physics2D::OverlapCollider(nullptr, results, 16), 0);
    EXPECT_TRUE(results.empty());
}

TEST_F(Physics, ResultsStopAtTheLimitInCreationOrder) {
    // Five identical squares: position cannot decide between them, so the order of the results
    // comes from creation alone.
    for (const char* name : {"A", "B", "C", "D", "E"}) {
        Square(name, {0, 0}, 1);
    }
    std::vector<PolygonCollider2D*> results = Physics2D::OverlapCircleAll({5, 5}, 1);
    EXPECT_TRUE(results.empty());
    results = Physics2D::OverlapCircleAll({0, 0}, 0.1f);  // a reused buffer is refilled
    // The buffer holds five entries from the query before; the returned count is the number stored
    // after the cut at three.
    EXPECT_EQ(Physics2D::OverlapCircle({0, 0}, 0.1f, results, 3), 3);
    EXPECT_EQ(Names(results), (NameList{"A", "B", "C"}));
    EXPECT_EQ(Physics2D::OverlapCircle({0, 0}, 0.1f, results, 0), 0);
    EXPECT_TRUE(results.empty());

    PolygonCollider2D* a = Scene::Active().Find("A")->GetComponent<PolygonCollider2D>();
    // The queried collider does not use up a place in the limit: with a limit of 2, A is skipped
    // and both B and C still fit.
    EXPECT_EQ(Physics2D::OverlapCollider(a, results, 2), 2);
    EXPECT_EQ(Names(results), (NameList{"B", "C"}));

    // Five outlines contain this point, and the first one created is returned.
    EXPECT_EQ(Physics2D::OverlapPoint({0.2f, 0.2f}), a);
    EXPECT_EQ(Physics2D::OverlapPoint({3, 3}), nullptr);
}

TEST_F(Physics, InactiveDisabledAndDestroyedCollidersAreLeftOut) {
    PolygonCollider2D* probe = Square("Probe", {0, 0}, 1);
    PolygonCollider2D* hidden = Square("Hidden", {0, 0}, 1);
    GameObject* parent = GameObject::Create("Closed");
    Square("InClosed", {0, 0}, 1, parent);
    PolygonCollider2D* disabled = Square("Disabled", {0, 0}, 1);
    PolygonCollider2D* thrownAway = Square("ThrownAway", {0, 0}, 1);
    Square("Kept", {0, 0}, 1);

    hidden->GetGameObject()->SetActive(false);
    // InClosed itself is not switched off; it drops out because its parent is inactive.
    parent->SetActive(false);
    disabled->SetEnabled(false);
    Destroy(thrownAway->GetGameObject());  // still in the scene until the frame ends

    EXPECT_EQ(Names(Physics2D::OverlapCircleAll({0, 0}, 0.1f)), (NameList{"Probe", "Kept"}));
    EXPECT_EQ(OverlapNames(probe), NameList{"Kept"});
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), probe);
    EXPECT_TRUE(OverlapNames(disabled).empty());  // a disabled collider overlaps nothing

    parent->SetActive(true);
    disabled->SetEnabled(true);
    // Finishing the frame completes the destruction, so ThrownAway is gone for good, while Hidden
    // is still inactive. InClosed and Disabled return to their places by creation order, between
    // Probe and Kept, not at the end.
    FrameLoop::RunFrame();
    EXPECT_EQ(Names(Physics2D::OverlapCircleAll({0, 0}, 0.1f)),
              (NameList{"Probe", "InClosed", "Disabled", "Kept"}));
}

TEST_F(Physics, QueriesSeeTheScaledAndRotatedOutline) {
    PolygonCollider2D* bar = Square("Bar", {0, 0}, 1);
    bar->GetTransform().SetLocalScale({4, 1, 1});  // x in [-2, 2], y in [-0.5, 0.5]
    EXPECT_EQ(Physics2D::OverlapPoint({1.9f, 0}), bar);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 1.9f}), nullptr);

    bar->GetTransform().SetLocalEulerZ(90);  // now standing: y in [-2, 2]
    EXPECT_EQ(Physics2D::OverlapPoint({1.9f, 0}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 1.9f}), bar);
    // The standing bar ends at y = 2 and the circle reaches down to 2.1 - 0.12 = 1.98, so they
    // overlap by 0.02.
    EXPECT_EQ(Physics2D::OverlapCircleAll({0, 2.1f}, 0.12f).size(), 1u);

    PolygonCollider2D* cap = Square("Cap", {0, 2.4f}, 0.5f);  // y in [2.15, 2.65]
    EXPECT_TRUE(OverlapNames(cap).empty());
    // The cap was already queried at its old size, so an outline kept from that query without an
    // update would miss the bar here.
    cap->GetTransform().SetLocalScale({1, 2, 1});  // y in [1.9, 2.9]: reaches the bar
    EXPECT_EQ(OverlapNames(cap), NameList{"Bar"});
}
