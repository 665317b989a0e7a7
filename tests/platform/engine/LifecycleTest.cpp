/*
 * Pins down when component callbacks fire and what becomes of objects as they are created,
 * switched off, destroyed, found and moved. A probe component appends to one shared list on each
 * callback, and the tests compare that list with the exact sequence expected after a frame or a
 * change of activation. Hooks on the probe let a test act from inside Start or Update. Several
 * tests clear the list partway, so that calls made during setup don't mix with those under test.
 * The last tests leave the list aside and check lookups, change tracking and transform arithmetic.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "tests/support/EngineFixture.h"

using namespace Engine;

namespace {

std::vector<std::string> calls;

// Records every callback as "<name>.<callback>".
class Probe : public Component {
public:
    explicit Probe(std::string name = "probe") : Name(std::move(name)) {}
    std::string Name;
    // Optional hooks, run after the callback has been recorded, so whatever they trigger is listed
    // behind it.
    std::function<void(Probe&)> OnStartDo;
    std::function<void(Probe&)> OnUpdateDo;

    void Awake() override { calls.push_back(Name + ".Awake"); }
    void OnEnable() override { calls.push_back(Name + ".OnEnable"); }
    void Start() override {
        calls.push_back(Name + ".Start");
        if (OnStartDo) {
            OnStartDo(*this);
        }
    }
    void Update() override {
        calls.push_back(Name + ".Update");
        if (OnUpdateDo) {
            OnUpdateDo(*this);
        }
    }
    void OnDisable() override { calls.push_back(Name + ".OnDisable"); }
    void OnDestroy() override { calls.push_back(Name + ".OnDestroy"); }
};

// The object and its probe share a name, so an entry in the list also tells which object it came
// from.
Probe* MakeProbe(const std::string& name, GameObject* parent = nullptr) {
    return GameObject::Create(name, parent)->AddComponent<Probe>(name);
}

class Lifecycle : public Testing::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        calls.clear();
    }
};

}  // namespace

TEST_F(Lifecycle, CallbacksRunInFrameOrderAndUpdatesFollowCreationOrder) {
    MakeProbe("a");
    MakeProbe("b");
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
    calls.clear();
    FrameLoop::RunFrame();
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Start", "b.Start", "a.Update", "b.Update"}));
    calls.clear();
    FrameLoop::RunFrame();
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Update", "b.Update"}));
}

TEST_F(Lifecycle, ComponentEnabledInsideStartStartsInTheSameFrame) {
    Probe* late = MakeProbe("late");
    // Switched off before the first frame, so its Start is still owed when it is enabled again.
    late->SetEnabled(false);
    Probe* first = MakeProbe("first");
    first->OnStartDo = [late](Probe&) { late->SetEnabled(true); };
    calls.clear();
    FrameLoop::RunFrame();
    // OnEnable fires inside the SetEnabled call, and Start follows in the same round of starts.
    // Updates go by creation order, so late, made first, updates before first although it started
    // after it.
    EXPECT_EQ(calls, (std::vector<std::string>{"first.Start", "late.OnEnable", "late.Start",
                                               "late.Update", "first.Update"}));
}

TEST_F(Lifecycle, DestroyInsideUpdateTakesEffectAtTheEndOfTheFrame) {
    Probe* victim = MakeProbe("victim");
    Probe* killer = MakeProbe("killer");
    // A Ref turns false once its object is gone, so the test can go on asking about the victim
    // where a plain pointer would dangle.
    Ref<GameObject> victimRef = victim->GetGameObject();
    FrameLoop::RunFrame();  // start
    // Captures by reference, which holds because the locals outlive both frames run below.
    killer->OnUpdateDo = [&](Probe&) {
        Destroy(victimRef.Get());
        calls.push_back(victimRef ? "still-there" : "gone");
    };
    calls.clear();
    FrameLoop::RunFrame();
    // The victim was made first and has already updated; its OnDisable and OnDestroy come after
    // all updates, and until then the reference still holds.
    EXPECT_EQ(calls, (std::vector<std::string>{"victim.Update", "killer.Update", "still-there",
                                               "victim.OnDisable", "victim.OnDestroy"}));
    EXPECT_FALSE(victimRef);
    calls.clear();
    FrameLoop::RunFrame();
    EXPECT_EQ(calls, (std::vector<std::string>{"killer.Update", "gone"}));
}

TEST_F(Lifecycle, DeactivatingAParentDisablesTheSubtreeAndReactivatingEnablesIt) {
    Probe* parent = MakeProbe("parent");
    Probe* child = MakeProbe("child", parent->GetGameObject());
    // Sets the child's own flag before the list is cleared, so its OnDisable isn't among the calls
    // compared.
    child->GetGameObject()->SetActive(false);
    calls.clear();
    parent->GetGameObject()->SetActive(false);
    // The child was already inactive, so losing its parent gives it no second OnDisable.
    EXPECT_EQ(calls, (std::vector<std::string>{"parent.OnDisable"}));
    child->GetGameObject()->SetActive(true);  // still inactive in the hierarchy
    EXPECT_FALSE(child->GetGameObject()->ActiveInHierarchy());
    EXPECT_EQ(calls.size(), 1u);
    // The child's own flag was set back to true while the parent was off, so this one call enables
    // both, parent first.
    parent->GetGameObject()->SetActive(true);
    EXPECT_EQ(calls,
              (std::vector<std::string>{"parent.OnDisable", "parent.OnEnable", "child.OnEnable"}));
    FrameLoop::RunFrame();
    EXPECT_TRUE(std::find(calls.begin(), calls.end(), "child.Update") != calls.end());
}

TEST_F(Lifecycle, ComponentsOnInactiveObjectsWaitForActivation) {
    GameObject* object = GameObject::Create("sleeper");
    object->SetActive(false);
    // On an inactive object even Awake is held back; activation then runs it before OnEnable, and
    // Start waits for the next frame.
    auto* probe = object->AddComponent<Probe>();
    FrameLoop::RunFrame();
    EXPECT_TRUE(calls.empty());
    object->SetActive(true);
    FrameLoop::RunFrame();
    EXPECT_EQ(calls, (std::vector<std::string>{"probe.Awake", "probe.OnEnable", "probe.Start",
                                               "probe.Update"}));
    EXPECT_EQ(Scene::Active().FindObjectOfType<Probe>(), probe);
}

TEST_F(Lifecycle, SurvivorsOutliveASceneReset) {
    Probe* survivor = MakeProbe("survivor");
    survivor->GetGameObject()->MarkSurvivor();
    Ref<Probe> normal = MakeProbe("normal");
    Scene::Active().Reset();
    // Reset takes effect at once: no frame is run between it and this check, unlike with Destroy.
    EXPECT_FALSE(normal);
    EXPECT_EQ(Scene::Active().Find("survivor"), survivor->GetGameObject());
}

TEST_F(Lifecycle, FindsObjectsByPathAndComponentsByType) {
    Probe* root = MakeProbe("Root");
    Probe* child = MakeProbe("Child", root->GetGameObject());
    GameObject::Create("Grandchild", child->GetGameObject());
    EXPECT_EQ(Scene::Active().Find("Root/Child/Grandchild")->Path(), "Root/Child/Grandchild");
    EXPECT_EQ(Scene::Active().Find("Root/Nobody"), nullptr);
    // The search includes the object it starts from: Root and Child have a probe each, Grandchild
    // has none.
    EXPECT_EQ(root->GetGameObject()->GetComponentsInChildren<Probe>().size(), 2u);
    // This search also begins at the object itself, so it gives the child's own probe and not the
    // root's.
    EXPECT_EQ(child->GetGameObject()->GetComponentInParent<Probe>(), child);
    child->GetGameObject()->SetActive(false);
    // Inactive objects are left out unless the argument asks for them, so the count goes from 1 to
    // 2.
    EXPECT_EQ(Scene::Active().FindObjectsOfType<Probe>().size(), 1u);
    EXPECT_EQ(Scene::Active().FindObjectsOfType<Probe>(true).size(), 2u);
}

// A component that re-applies the placement an object already has (every frame, say) makes no
// change, so the object being dragged stays the only one that moved.
TEST_F(Lifecycle, WritingThePlacementATransformHasIsNoChange) {
    Transform& dragged = GameObject::Create("dragged")->GetTransform();
    Transform& backdrop = GameObject::Create("backdrop")->GetTransform();
    backdrop.SetPosition({1, 2, 5});
    backdrop.SetLocalScale({3, 3, 1});
    // Read after the backdrop has been placed, so that those first writes lie before the mark.
    const uint64_t before = Transform::Epoch();

    dragged.SetPosition({0.5f, 0.25f, 0});
    backdrop.SetPosition(backdrop.Position());
    backdrop.SetLocalPosition(backdrop.LocalPosition());
    backdrop.SetRotation(backdrop.Rotation());
    backdrop.SetLocalScale(backdrop.LocalScale());

    EXPECT_TRUE(backdrop.UnchangedSince(before));
    // Gives the one transform that changed since the mark, and null as soon as there are two, as
    // the last check shows.
    EXPECT_EQ(Transform::OnlyChangedSince(before), &dragged);
    // A change in a single component of the scale, z from 1 to 2, already counts.
    backdrop.SetLocalScale({3, 3, 2});
    EXPECT_FALSE(backdrop.UnchangedSince(before));
    EXPECT_EQ(Transform::OnlyChangedSince(before), nullptr);
}

TEST_F(Lifecycle, ReparentingKeepsWorldPlacement) {
    GameObject* parent = GameObject::Create("parent");
    parent->GetTransform().SetPosition({2, 1, 0});
    parent->GetTransform().SetEulerZ(90);
    parent->GetTransform().SetLocalScale({2, 2, 2});
    GameObject* item = GameObject::Create("item");
    item->GetTransform().SetPosition({3, 1, 0});
    // The world placement stays and the local one is worked out anew. The offset from the parent
    // is (1, 0); turning it back by 90 degrees gives (0, -1), and dividing by the scale of 2 gives
    // (0, -0.5).
    item->GetTransform().SetParent(&parent->GetTransform());
    Vector3 p = item->GetTransform().Position();
    EXPECT_NEAR(p.x, 3.0f, 1e-5f);
    EXPECT_NEAR(p.y, 1.0f, 1e-5f);
    EXPECT_NEAR(item->GetTransform().EulerZ(), 0.0f, 1e-3f);
    Vector3 local = item->GetTransform().LocalPosition();
    EXPECT_NEAR(local.x, 0.0f, 1e-5f);
    EXPECT_NEAR(local.y, -0.5f, 1e-5f);
    // The other direction: (1, 0) scales to (2, 0), turns to (0, 2), and adding the parent's (2,
    // 1) gives (2, 3).
    Vector3 world = parent->GetTransform().TransformPoint({1, 0, 0});
    EXPECT_NEAR(world.x, 2.0f, 1e-5f);
    EXPECT_NEAR(world.y, 3.0f, 1e-5f);
}
