/*
 * Checks how JSON becomes scene objects and plain records, and how records become JSON again. Both
 * directions go through the same Visit methods, which name each field to a visitor, so one test
 * component and a few local structs exercise many field types. Scene loading is strict and reports
 * unknown or unsuitable input with its place, whereas record reading ignores unknown members and
 * keeps defaults. The engine tests in between cover when a requested scene takes effect and which
 * objects outlive the change.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneFile.h"
#include "engine/io/Json.h"

using namespace gw;

namespace {

// Stored in JSON as its number, so the order of the values is part of the format: 2 loads as
// Panic.
enum class Mood { Calm, Tense, Panic };

// A nested record without a component base. Its fields are reported with the outer name in front,
// as in 'stats.helth'.
struct Stats {
    int health = 100;
    std::vector<float> history;
    void Visit(FieldVisitor& v) {
        GW_FIELD(v, health);
        GW_FIELD(v, history);
    }
};

class Probe : public Component {
    GW_COMPONENT(Probe)
public:
    float speed = 1;
    Mood mood = Mood::Calm;
    Color tint;
    Vector3 offset{0};
    Stats stats;
    Ref<GameObject> friendObject;
    Ref<Probe> other;
    std::vector<Ref<Transform>> points;
    // Set in Awake, so it tells whether references were already resolved at that moment; checking
    // friendObject after loading could not show this.
    bool awokeWithFriend = false;
    void Visit(FieldVisitor& v) override {
        GW_FIELD(v, speed);
        GW_FIELD(v, mood);
        GW_FIELD(v, tint);
        GW_FIELD(v, offset);
        GW_FIELD(v, stats);
        GW_FIELD(v, friendObject);
        GW_FIELD(v, other);
        GW_FIELD(v, points);
    }
    void Awake() override { awokeWithFriend = static_cast<bool>(friendObject); }
};
// Lets the loader create the component from the text "Probe"; an unregistered type name is an
// error.
GW_REGISTER_COMPONENT(Probe);

// The file name passed here is the one that error messages are expected to contain.
bool Load(Scene& scene, const char* text, std::string& error) {
    return LoadSceneJson(Json::parse(text), "test.json", scene, error);
}

}  // namespace

TEST(SceneFileTest, LoadsObjectsFieldsAndReferencesBeforeAwake) {
    Engine engine;
    Scene& scene = *SceneManager::GetActiveScene();
    std::string error;
    ASSERT_TRUE(Load(scene, R"({"objects":[
        {"name":"Gate","tag":"CheckPoint","layer":3,"position":[1,2,3],"children":[
            {"name":"Lamp","rotation":[0,90,0]}]},
        {"name":"Desk","components":[{"type":"Probe","speed":2.5,"mood":2,"tint":"#FF000080",
            "offset":{"x":1,"y":0,"z":0},"stats":{"health":7,"history":[1,2]},
            "friendObject":"Gate/Lamp","other":"Desk","points":["Gate","Gate/Lamp"]}]}
        ]})",
                     error))
        << error;
    GameObject* desk = scene.Find("Desk");
    ASSERT_NE(desk, nullptr);
    Probe* p = desk->GetComponent<Probe>();
    ASSERT_NE(p, nullptr);
    EXPECT_FLOAT_EQ(p->speed, 2.5f);
    EXPECT_EQ(p->mood, Mood::Panic);
    // Alpha 80 in hex is 128 of 255, or 0.502, hence the tolerance.
    EXPECT_NEAR(p->tint.a, 0.5f, 0.01f);
    EXPECT_EQ(p->stats.health, 7);
    EXPECT_EQ(p->stats.history.size(), 2u);
    EXPECT_EQ(p->friendObject.Get(), scene.Find("Gate/Lamp"));
    // The text names an object, but the field receives the Probe on it. Here that is the component
    // being loaded, so references to itself work.
    EXPECT_EQ(p->other.Get(), p);
    // Fatal, because the next line indexes the list.
    ASSERT_EQ(p->points.size(), 2u);
    EXPECT_EQ(p->points[1]->gameObject()->name, "Lamp");
    EXPECT_TRUE(p->awokeWithFriend) << "references resolve before Awake";
    GameObject* gate = scene.Find("Gate");
    EXPECT_EQ(gate->tag, "CheckPoint");
    EXPECT_EQ(gate->layer, 3);
    EXPECT_FLOAT_EQ(gate->transform()->position().z, 3.f);
}

TEST(SceneFileTest, ErrorsNameFileObjectAndField) {
    struct Case {
        const char* json;
        const char* expected;
    };
    // Each expected text is only a part of the message. In the last case object P exists but
    // carries no Probe, so the reference fails, and the message gives the full path P/C of the
    // object holding the field.
    const Case cases[] = {
        {R"({"objects":[{"name":"A","components":[{"type":"Nope"}]}]})",
         "object 'A': unknown component 'Nope'"},
        {R"({"objects":[{"name":"A","components":[{"type":"Probe","sped":1}]}]})",
         "unknown field 'sped'"},
        {R"({"objects":[{"name":"A","components":[{"type":"Probe","stats":{"helth":1}}]}]})",
         "unknown field 'stats.helth'"},
        {R"({"objects":[{"name":"A","components":[{"type":"Probe","friendObject":"Ghost"}]}]})",
         "reference 'Ghost' not found"},
        {R"({"objects":[{"name":"A","components":[{"type":"Probe","speed":"fast"}]}]})",
         "expected a number"},
        {R"({"objects":[{"name":"A","colour":1}]})", "object 'A': unknown field 'colour'"},
        // A name that is not text is refused, not thrown out of the loader.
        {R"({"objects":[{"name":"P","children":[{"name":7}]}]})",
         "field 'name': expected a string"},
        {R"({"objects":[{"name":"P","children":[{"name":"C","components":[{"type":"Probe","other":"P"}]}]}]})",
         "object 'P/C': Probe: field 'other'"},
    };
    for (const Case& c : cases) {
        // A new engine for each case, so the object count below reflects this load alone.
        Engine engine;
        Scene& scene = *SceneManager::GetActiveScene();
        std::string error;
        EXPECT_FALSE(Load(scene, c.json, error)) << c.json;
        EXPECT_NE(error.find("test.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << "got: " << error;
        // Matters most for the nested cases, where the parent P is valid and the fault lies in its
        // child.
        EXPECT_EQ(scene.objectCount(), 0u) << "a failed load leaves nothing behind: " << c.json;
    }
}

TEST(SceneFileTest, MissingSceneFailsTheEngine) {
    Engine engine;
    SceneManager::LoadScene("DoesNotExist");
    engine.Step(0.01f);
    // LoadScene returns nothing to test; the failure is read from the engine after a step.
    EXPECT_NE(engine.failure().find("DoesNotExist"), std::string::npos);
}

TEST(SceneFileTest, AsyncLoadHoldsAtNinetyPercentUntilActivationAllowed) {
    Engine engine(
        EngineConfig{.contentDir = std::filesystem::path(GW_DATA_DIR) / ".." / "tests" / "data"});
    auto op = SceneManager::LoadSceneAsync("Empty");
    // Must be cleared before the first step, or the scene could activate before the test looks.
    op->allowSceneActivation = false;
    for (int i = 0; i < 5; ++i) engine.Step(0.01f);
    // Five steps leave it at 0.9: the load waits for permission, and isDone stays false until the
    // scene is active.
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    op->allowSceneActivation = true;
    // One step after permission is enough to finish the load and switch the active scene.
    engine.Step(0.01f);
    EXPECT_TRUE(op->isDone) << engine.failure();
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Empty");
}

TEST(SceneFileTest, PersistentObjectsSurviveSceneChanges) {
    Engine engine(
        EngineConfig{.contentDir = std::filesystem::path(GW_DATA_DIR) / ".." / "tests" / "data"});
    GameObject* keep = CreateObject("Keep");
    GameObject* lose = CreateObject("Lose");
    // Handles are used because the raw pointer to the lost object must not be read after the scene
    // change.
    Ref<GameObject> keepRef(keep), loseRef(lose);
    SceneManager::DontDestroyOnLoad(keep);
    SceneManager::LoadScene("Empty");
    engine.Step(0.01f);
    EXPECT_TRUE(keepRef);
    EXPECT_FALSE(loseRef);
    // The lookup still reaches the kept object although another scene is now active.
    EXPECT_EQ(SceneManager::Find("Keep"), keep);
}

TEST(JsonRecordTest, WritesFieldsInOrderWithPlainShapes) {
    struct Record {
        int money = 1200;
        Mood mood = Mood::Tense;
        // Written as 0.1, not as the longer decimal that the float has once widened to double.
        float ratio = 0.1f;
        Vector3 where{1, 2, 3};
        // The constructor takes w first, while the JSON lists x, y, z and then w, so this is the
        // identity rotation.
        Quaternion turn{1, 0, 0, 0};
        Color tint{1, 0, 0, 1};
        std::vector<int> ids{3, 1};
        Stats stats;
        std::string label = "A";
        void Visit(FieldVisitor& v) {
            GW_FIELD(v, money);
            GW_FIELD(v, mood);
            GW_FIELD(v, ratio);
            GW_FIELD(v, where);
            GW_FIELD(v, turn);
            GW_FIELD(v, tint);
            GW_FIELD(v, ids);
            GW_FIELD(v, stats);
            GW_FIELD(v, label);
        }
    } r;
    // Compared as exact text, so the order of the GW_FIELD calls fixes the order of the members.
    // Whole floats keep their ".0", and integers and enums have none.
    EXPECT_EQ(
        ToJsonText(r),
        R"({"money":1200,"mood":1,"ratio":0.1,"where":{"x":1.0,"y":2.0,"z":3.0},)"
        R"("turn":{"x":0.0,"y":0.0,"z":0.0,"w":1.0},"tint":{"r":1.0,"g":0.0,"b":0.0,"a":1.0},)"
        R"("ids":[3,1],"stats":{"health":100,"history":[]},"label":"A"})");

    Record back;
    // Changed from the defaults first, so the values checked below can come only from the text.
    back.money = 0;
    back.ids.clear();
    ASSERT_TRUE(FromJsonText(R"({"money":5,"ids":[9],"unknown":true})", back));
    EXPECT_EQ(back.money, 5);
    EXPECT_EQ(back.ids, (std::vector<int>{9}));
    EXPECT_EQ(back.label, "A") << "missing members keep defaults";
    // Malformed text is reported through the return value instead of an exception.
    EXPECT_FALSE(FromJsonText("{not json", back));
}

TEST(JsonRecordTest, NumbersTheFieldCannotHoldKeepItsDefault) {
    struct Record {
        int count = 7;
        std::int64_t stamp = 9;
        float ratio = 0.5f;
        Vector3 where{1, 2, 3};
        void Visit(FieldVisitor& v) {
            GW_FIELD(v, count);
            GW_FIELD(v, stamp);
            GW_FIELD(v, ratio);
            GW_FIELD(v, where);
        }
    };
    constexpr int kIntMax = std::numeric_limits<int>::max();
    constexpr int kIntMin = std::numeric_limits<int>::min();
    struct Case {
        const char* json;
        int count;
        std::int64_t stamp;
        float ratio;
        float x;
    };
    // Fractions are cut towards zero before the range counts: 2.9 gives 2, and -2147483648.5 still
    // fits as the smallest int, while 2147483648 is one too many and leaves 7. For the float, 3e38
    // fits below the limit of about 3.4e38 and -1e39 does not. The vector cases apply the same
    // rule to a single member.
    const Case cases[] = {
        {R"({"count":2147483648})", 7, 9, 0.5f, 1},
        {R"({"count":-2147483649})", 7, 9, 0.5f, 1},
        {R"({"count":1e30})", 7, 9, 0.5f, 1},
        {R"({"count":-1e300})", 7, 9, 0.5f, 1},
        {R"({"count":2147483647})", kIntMax, 9, 0.5f, 1},
        {R"({"count":-2147483648.5})", kIntMin, 9, 0.5f, 1},
        {R"({"count":2.9})", 2, 9, 0.5f, 1},
        {R"({"stamp":18446744073709551615})", 7, 9, 0.5f, 1},
        {R"({"stamp":9223372036854775807})", 7, std::numeric_limits<std::int64_t>::max(), 0.5f, 1},
        {R"({"ratio":1e300})", 7, 9, 0.5f, 1},
        {R"({"ratio":-1e39})", 7, 9, 0.5f, 1},
        {R"({"ratio":3e38})", 7, 9, 3e38f, 1},
        {R"({"where":{"x":1e300,"y":5}})", 7, 9, 0.5f, 1},
        {R"({"where":{"x":4,"y":5}})", 7, 9, 0.5f, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // A new record for each case, so an untouched field shows its default and not an earlier
        // value.
        Record r;
        // An unusable number does not fail the read; only the field concerned is left alone.
        ASSERT_TRUE(FromJsonText(c.json, r));
        EXPECT_EQ(r.count, c.count);
        EXPECT_EQ(r.stamp, c.stamp);
        EXPECT_EQ(r.ratio, c.ratio);
        EXPECT_EQ(r.where.x, c.x);
    }
    // Scene files read strictly: a number out of range is named as such, a fraction is not an
    // integer.
    for (auto [json, error] : {std::pair{R"({"count":4294967296})", "integer out of range"},
                               std::pair{R"({"count":2.5})", "expected an integer"}}) {
        Record r;
        const Json source = Json::parse(json);
        // The true turns on strict reading, where a bad number is an error instead of being passed
        // over.
        JsonReader reader(source, true);
        r.Visit(reader);
        EXPECT_NE(reader.error().find(error), std::string::npos) << json << ": " << reader.error();
        // The field stays untouched on error. 4294967296 is 2 to the power 32, so cutting it to 32
        // bits would have given 0.
        EXPECT_EQ(r.count, 7);
    }
}
