// One whole frame recorded across every stage: a probe component and probe stages write down
// each callback, so that any change to the order of a frame shows here.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/engine/GameObject.h"
#include "tests/support/EngineFixture.h"

using namespace Engine;

namespace {

// Probes and stages write to this one list, so entries from both interleave in true call order. It
// outlives a test, which is why SetUp empties it.
std::vector<std::string> record;

// The frame number is part of the entry, as in "first.Update @1", so a callback that slips into
// the next frame fails the comparison even when the order stays the same.
void Note(const std::string& what) {
    record.push_back(what + " @" + std::to_string(Time::FrameCount()));
}

class FrameProbe : public Component {
public:
    explicit FrameProbe(std::string name) : Name(std::move(name)) {}
    std::string Name;
    bool DestroySelfInUpdate = false;

    void Awake() override { Note(Name + ".Awake"); }
    void OnEnable() override { Note(Name + ".OnEnable"); }
    void Start() override {
        // The pointer state is read here to show that queued input has been applied before the
        // starts run.
        Note(Name + ".Start" + (Input::PointerDown() ? " sees the pointer down" : ""));
        // One probe with a routine is enough; the name check keeps a second begin and resume pair
        // out of the record.
        if (Name == "first") {
            StartRoutine(Tick());
        }
    }
    void Update() override {
        Note(Name + ".Update");
        if (DestroySelfInUpdate) {
            // The note after the call still reads Name, so it also shows that Destroy returns with
            // this component intact.
            Destroy(GetGameObject());
            Note(Name + " asked to be destroyed");
        }
    }
    void OnDisable() override { Note(Name + ".OnDisable"); }
    void OnDestroy() override { Note(Name + ".OnDestroy"); }

private:
    // Reads Name through the component after the wait, so the probe has to live until the routine
    // resumes.
    Routine Tick() {
        Note(Name + ".routine begins");
        co_await NextFrame();
        Note(Name + ".routine resumes");
    }
};

class FrameOrder : public Testing::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        record.clear();
        for (auto [stage, name] : {std::pair{FrameStage::Input, "input stage"},
                                   std::pair{FrameStage::Tweens, "tween stage"},
                                   std::pair{FrameStage::Draw, "draw stage"},
                                   std::pair{FrameStage::EndOfFrame, "end-of-frame stage"}}) {
            // The callback runs long after this pass of the loop, so it keeps its own copy of the
            // label.
            const std::string label = name;
            _stages.push_back(FrameLoop::AddStage(stage, [label] { Note(label); }));
        }
    }
    void TearDown() override {
        // Stages are added through a static call and don't belong to the fixture, so they are
        // taken out by id here, or they would go on writing into the record in later frames.
        for (auto id : _stages) {
            FrameLoop::RemoveStage(id);
        }
        EngineFixture::TearDown();
    }

    // Awake and OnEnable have already run when this returns, so a flag set on the result can
    // affect Start and Update but not those two.
    static FrameProbe* Make(const std::string& name) {
        return GameObject::Create(name)->AddComponent<FrameProbe>(name);
    }

private:
    std::vector<FrameLoop::StageId> _stages;
};

}  // namespace

TEST_F(FrameOrder, AFrameRunsInputStartsUpdatesRoutinesTweensDestroysDrawAndEndOfFrameInOrder) {
    // Made before the first frame: Awake and OnEnable now, Start in frame 1.
    Make("first");
    Make("second")->DestroySelfInUpdate = true;
    // The press only waits in the queue here; frame 1 delivers it.
    Input::QueuePointerDown({10.0f, 10.0f});
    EXPECT_EQ(record, (std::vector<std::string>{"first.Awake @0", "first.OnEnable @0",
                                                "second.Awake @0", "second.OnEnable @0"}));
    record.clear();

    FrameLoop::RunFrame();
    EXPECT_EQ(record, (std::vector<std::string>{
                          "input stage @1",
                          "first.Start sees the pointer down @1",
                          "first.routine begins @1",  // a new routine runs to its first wait
                          "second.Start sees the pointer down @1",
                          "first.Update @1",
                          "second.Update @1",
                          "second asked to be destroyed @1",
                          "tween stage @1",
                          "second.OnDisable @1",  // deferred destroys after the tweens
                          "second.OnDestroy @1",
                          "draw stage @1",
                          "end-of-frame stage @1",
                      }));
    EXPECT_EQ(Time::GameTimeDouble(), 0.0);  // the first frame runs at time 0
    record.clear();

    FrameLoop::RunFrame();
    // The destroyed probe has no entries left, and the surviving one doesn't start a second time.
    EXPECT_EQ(record, (std::vector<std::string>{
                          "input stage @2",
                          "first.Update @2",
                          "first.routine resumes @2",  // routines after the updates
                          "tween stage @2",
                          "draw stage @2",
                          "end-of-frame stage @2",
                      }));
    // Frame n runs at (n - 1) / 60 s, so frame 2 is one step after zero.
    EXPECT_DOUBLE_EQ(Time::GameTimeDouble(), 1.0 / 60.0);
}
