/*
 * Checks that JSON content becomes live objects, that mistakes in it are reported precisely, and
 * that templates can be built repeatedly. A small test component lists one field of each kind the
 * content uses: numbers, an enum, a list of points, references and a colour. The first two tests
 * pass text straight to the scene loader, while the template test writes a file to a temporary
 * content root, because templates are looked up by path. The field list and the enum names must
 * match the keys and words in the JSON, both when loading and when the scene is dumped back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Fields.h"
#include "platform/engine/SceneDump.h"
#include "tests/support/EngineFixture.h"

using namespace Engine;

namespace {

enum class Mood { Calm, Busy };

}  // namespace

// These words are what content uses for the enum, what the dump writes, and what the error for an
// unknown word lists, in this order.
LUGORA_ENUM_NAMES(Mood, {Mood::Calm, "Calm"}, {Mood::Busy, "Busy"});

namespace {

class Linker : public Component {
public:
    int Count = 0;
    float Speed = 1.5f;
    Mood Mode = Mood::Calm;
    std::vector<Vector2> Points;
    Ref<GameObject> Target;
    Ref<Linker> Peer;
    Color Tint = Color::White();
    // Left out of Fields on purpose of the test: it is set by OnEnable and isn't content.
    bool EnabledSeenPeer = false;

    // The strings are the JSON keys. A key that isn't listed here is refused, as the "Cuont" case
    // below shows, so a new member needs its own line.
    void Fields(FieldVisitor& v) override {
        v.Field("Count", Count);
        v.Field("Speed", Speed);
        v.Field("Mode", Mode);
        v.Field("Points", Points);
        v.Field("Target", Target);
        v.Field("Peer", Peer);
        v.Field("Tint", Tint);
    }
    // References are resolved before anyone is enabled.
    void OnEnable() override { EnabledSeenPeer = static_cast<bool>(Peer); }
};
// Makes the type known by name, so that "type": "Linker" in content can find it.
LUGORA_REGISTER_COMPONENT(Linker);

class SceneLoading : public Testing::EngineFixture {
protected:
    // Nothing is read from disk: "test.json" is just the name that error messages begin with.
    bool Load(const char* text, std::string& error) {
        return SceneLoader::LoadSceneJson(Json::parse(text), "test.json", error);
    }
};

}  // namespace

TEST_F(SceneLoading, BuildsObjectsWithFieldsAndResolvesReferences) {
    std::string error;
    // A refers to B/C, which stands later in the text and under an inactive parent. References can
    // therefore be resolved only once all objects exist, and must reach inactive ones too.
    ASSERT_TRUE(Load(R"({"objects": [
        {"name": "A", "tag": "Draggable", "transform": {"position": [1, 2, 3], "rotationZ": 90},
         "components": [{"type": "Linker", "Count": 3, "Mode": "Busy", "Points": [[0, 0], [1, 0]],
                         "Target": {"ref": "B/C"}, "Peer": {"ref": "B/C", "component": "Linker"},
                         "Tint": "#FF000080"}]},
        {"name": "B", "active": false, "children": [{"name": "C", "components": [{"type": "Linker", "enabled": false}]}]}
    ]})",
                     error))
        << error;
    GameObject* a = Scene::Active().Find("A");
    ASSERT_NE(a, nullptr);
    auto* linker = a->GetComponent<Linker>();
    EXPECT_EQ(linker->Count, 3);
    EXPECT_EQ(linker->Mode, Mood::Busy);
    EXPECT_EQ(linker->Points.size(), 2u);
    EXPECT_EQ(linker->Target.Get(), Scene::Active().Find("B/C"));
    EXPECT_EQ(linker->Peer.Get(), Scene::Active().Find("B/C")->GetComponent<Linker>());
    // Set in OnEnable, so it is true only if Peer was filled in before that callback ran.
    EXPECT_TRUE(linker->EnabledSeenPeer);
    // The last two digits of the colour are alpha: hex 80 is 128, out of 255.
    EXPECT_NEAR(linker->Tint.a, 128 / 255.0f, 1e-6f);
    EXPECT_TRUE(a->CompareTag("Draggable"));
    EXPECT_NEAR(a->GetTransform().EulerZ(), 90.0f, 1e-3f);

    Json dump = SceneDump::Build();
    // The dump is a flat list with a child after its parent: A is 0, B is 1 and C is 2.
    const Json& first = dump["objects"][0];
    EXPECT_EQ(first["path"], "A");
    EXPECT_EQ(first["components"][0]["type"], "Linker");
    EXPECT_EQ(first["components"][0]["Mode"], "Busy");
    // A reference is written back as the path of its target, the same form the content used.
    EXPECT_EQ(first["components"][0]["Peer"]["ref"], "B/C");
    EXPECT_EQ(dump["objects"][1]["activeInHierarchy"], false);
    EXPECT_EQ(dump["objects"][2]["components"][0]["enabled"], false);
    EXPECT_TRUE(first["components"][0]["enabled"].get<bool>());
}

TEST_F(SceneLoading, ContentErrorsNameFilePathAndExpectationAndLeaveNothingBehind) {
    struct Case {
        const char* scene;
        const char* error;
    };
    // The number cases cover different ways to miss an integer: text, a value far too large, a
    // fraction, and 4294967296, which is 2 to the 32nd and would wrap to 0 if it were cut to 32
    // bits. The Peer cases tell a path that leads nowhere (A/B) from an object that exists but has
    // no Linker (X). A misspelt "nom" is reported as the missing name.
    const Case cases[] = {
        {R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
         "test.json: objects[0].components[0].type: expected a registered component type, got "
         "\"Nope\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "Linker", "Count": "three"}]}]})",
         "test.json: objects[0].components[0].Count: expected an integer"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Linker", "Count": 1e30}]}]})",
         "test.json: objects[0].components[0].Count: expected an integer"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Linker", "Count": 4294967296}]}]})",
         "test.json: objects[0].components[0].Count: expected an integer"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Linker", "Count": 2.5}]}]})",
         "test.json: objects[0].components[0].Count: expected an integer"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Linker", "Mode": "Sleepy"}]}]})",
         "test.json: objects[0].components[0].Mode: expected one of Calm, Busy"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Linker", "Cuont": 1}]}]})",
         "test.json: objects[0].components[0].Cuont: expected a known field name"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Linker", "Target": {"ref": "Z"}}]}]})",
         "test.json: objects[0].components[0].Target: expected a path to an object in this file, "
         "got \"Z\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "Linker", "Peer": {"ref": "A/B"}}]},
                         {"name": "X"}]})",
         "test.json: objects[0].components[0].Peer: expected a path to an object in this file, got "
         "\"A/B\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "Linker", "Peer": {"ref": "X"}}]},
                         {"name": "X"}]})",
         "test.json: objects[0].components[0].Peer: expected a component of the right type at "
         "\"X\""},
        {R"({"objects": [{"name": "A", "children": [{"nom": "B"}]}]})",
         "test.json: objects[0].children[0].name: expected a string"},
        {R"({"objects": [{"name": "A", "transform": {"position": [1]}}]})",
         "test.json: objects[0].transform.position: expected [x, y, z]"},
        {R"({"things": []})", "test.json: (top): expected {\"objects\": [...]}"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(Load(c.scene, error));
        EXPECT_EQ(error, c.error);
        // A refused scene leaves no objects, even when the mistake is in a reference or a later
        // child and the objects before it are in order.
        EXPECT_EQ(Scene::Active().ObjectCount(), 0u) << c.scene;
    }
}

TEST_F(SceneLoading, InstantiateBuildsAFreshTreeEachTimeAndReportsMissingFiles) {
    auto root = std::filesystem::path(::testing::TempDir()) / "lugora-templates";
    std::filesystem::create_directories(root / "templates");
    // The stream is a temporary that closes at the end of the statement, so the whole text is on
    // disk before the template is read. The Peer path starts with the template's own root name.
    std::ofstream(root / "templates/Box.json") << R"({"name": "Box", "components": [
        {"type": "Linker", "Peer": {"ref": "Box/Lid", "component": "Linker"}}],
        "children": [{"name": "Lid", "components": [{"type": "Linker"}]}]})";
    // Template paths are relative to this root, so it has to be set before the first Instantiate.
    Content::SetRoot(root);
    GameObject* first =
        Instantiate(TemplateRef{"templates/Box.json"}, Vector3{1, 2, 0}, Quaternion::EulerZ(45));
    GameObject* second = Instantiate(TemplateRef{"templates/Box.json"});
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    // Both trees contain a Box/Lid, so the path alone would be ambiguous in the scene. Checking
    // the parent shows that each copy points to its own lid.
    EXPECT_EQ(first->GetComponent<Linker>()->Peer.Get()->GetGameObject()->Parent(), first);
    EXPECT_EQ(second->GetComponent<Linker>()->Peer.Get()->GetGameObject()->Parent(), second);
    EXPECT_TRUE(first->GetComponent<Linker>()->EnabledSeenPeer);
    EXPECT_EQ(first->GetTransform().Position(), (Vector3{1, 2, 0}));

    // Capturing starts after the two successful builds, so the single entry expected belongs to
    // the missing template.
    LogCapture log;
    EXPECT_EQ(Instantiate(TemplateRef{"templates/Nothing.json"}), nullptr);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].Level, LogLevel::Error);
    EXPECT_NE(log.Entries()[0].Message.find("templates/Nothing.json"), std::string::npos);
    // A path that climbs above the root, or an absolute one, gives an empty result.
    EXPECT_TRUE(Content::Resolve("../secrets").empty());
    EXPECT_TRUE(Content::Resolve("/etc/passwd").empty());
}
