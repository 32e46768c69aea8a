// The heads' faces and pair marks, with real levels built and run: eyes that
// stay upright, glance and blink, a mouth that shows the mood, a mark that
// pairs a head with its own body, and a head coloured like its own body.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>

#include "LevelScene.h"
#include "characters/Face.h"
#include "characters/Head.h"
#include "characters/HeadlessBody.h"
#include "characters/PairMarker.h"
#include "engine/core/Time.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

using Velmo::Settings::Events;
using Velmo::Tech::EventManager;

namespace {

// Looks up a descendant by its path below o and gives null when there is none, so callers assert
// on the result before using it.
engine::GameObject* Child(engine::GameObject& o, const std::string& path) {
    engine::Transform* t = o.transform().Find(path);
    return t ? &t->gameObject() : nullptr;
}

// Takes the first head the runtime finds, so it suits levels with one head. The result is null
// before a level is loaded or when the head has no Face.
Face* HeadFace(GameWorld& w) {
    Head* head = w.rt->FindFirst<Head>();
    return head ? head->gameObject().GetComponent<Face>() : nullptr;
}

TEST(FaceTest, TheEyesStayUprightGlanceTheWayTheHeadMovesAndBlink) {
    GameWorld w;
    auto level = SimpleLevel();
    level->propConfigV2s[0].Rotation = {0, 0, -12};  // a slope to roll down
    LoadOneLevelScene(w, level);
    w.rt->Frame(0.02);
    Face* face = HeadFace(w);
    ASSERT_NE(face, nullptr);
    engine::GameObject& head = face->gameObject();
    engine::GameObject* eye = face->m_LeftEye.get();
    ASSERT_NE(eye, nullptr);
    // Size and offset are taken before play starts, with the eye open and the head not yet
    // rolling. The checks in the loop are all relative to these two values.
    const glm::vec3 rest = eye->transform().localScale();
    const glm::vec3 offset = eye->transform().position() - head.transform().position();
    EventManager::TriggerEvent(Events::OnGameStart, true);

    bool blinked = false, open = false, turned = false, glanced = false;
    // 240 frames of 1/60 second are four seconds of play, in which at least one roll, one glance
    // and one blink must happen.
    for (int i = 0; i < 60 * 4; ++i) {
        w.rt->Frame(1.0f / 60.0f);
        const glm::quat r = head.transform().rotation();
        // For a unit quaternion, |w| is the cosine of half the turn. Below 0.995 the head has
        // turned by more than about 11.5 degrees, which shows that the upright eyes are not
        // upright merely because the head never rolled.
        turned |= std::abs(r.w) < 0.995f;
        // Upright on the front of the head, moved only by the glance.
        const glm::quat e = eye->transform().rotation();
        // A rotation and its negated quaternion are the same, hence the absolute value: 1 means no
        // rotation at all.
        ASSERT_NEAR(std::abs(e.w), 1.0f, 1e-4f) << "frame " << i;
        const glm::vec3 at = eye->transform().position() - head.transform().position();
        // The offset is in world axes and does not turn with the head, so the glance, in x and y,
        // is the one thing allowed to move the eye.
        ASSERT_NEAR(glm::distance(at, offset + glm::vec3(face->look(), 0.0f)), 0.0f, 1e-4f) << "frame " << i;
        ASSERT_LE(glm::length(face->look()), Face::LOOK_DISTANCE + 1e-5f);
        // The glance counts from 30 percent of its full reach, so that tiny movements do not pass
        // for one.
        if (glm::length(face->look()) > Face::LOOK_DISTANCE * 0.3f) glanced = true;
        const float y = eye->transform().localScale().y;
        if (face->IsBlinking()) {
            blinked = true;
            // A blink is a step, not a fade: in each frame the eye has either its full height or
            // the blink height, and a value in between would fail one of the two branches.
            EXPECT_NEAR(y, rest.y * Face::BLINK_SCALE, 1e-5f);
        } else {
            open = true;
            EXPECT_NEAR(y, rest.y, 1e-5f);
        }
    }
    EXPECT_TRUE(turned) << "the head rolled";
    EXPECT_TRUE(glanced) << "the eyes looked the way it went";
    EXPECT_TRUE(blinked);
    EXPECT_TRUE(open);
}

// One row of the mood table: the two inputs, spikes and outcome, and the mood they must lead to.
struct MoodCase {
    const char* name;
    bool nearSpikes;
    int outcome;  // 0 none, 1 won, -1 lost
    Face::Mood mood;
};
// gtest finds this by argument lookup and shows the case's name in messages in place of its raw
// bytes.
void PrintTo(const MoodCase& c, std::ostream* os) { *os << c.name; }

class FaceMood : public ::testing::TestWithParam<MoodCase> {};

TEST_P(FaceMood, TheMouthShowsTheMood) {
    const MoodCase c = GetParam();
    GameWorld w;
    auto level = SimpleLevel();
    level->kinematicHeadTillStart = true;  // the head waits where it is put
    const glm::vec3 head = level->headTransformConfig.position;
    // The barrier is in the level either way, 2.3 below the head or far off at x -9, so that its
    // distance is what differs between the cases.
    level->propConfigV2s.push_back(
        Prop(GameConstant::PropName::Barrier3Spike, c.nearSpikes ? head - glm::vec3(0, 2.3f, 0) : glm::vec3(-9, 0.25f, 0)));
    LoadOneLevelScene(w, level);
    w.Run(0.2);
    Face* face = HeadFace(w);
    ASSERT_NE(face, nullptr);
    engine::GameObject* mouth = face->m_Mouth.get();
    ASSERT_NE(mouth, nullptr);
    // An outcome of 0 sends nothing, 1 sends true and -1 sends false. It comes after 0.2 seconds
    // next to the spikes, so a win has to replace a worry that is already there.
    if (c.outcome != 0) EventManager::TriggerEvent(Events::OnGameOver, c.outcome > 0);
    w.Run(0.1);
    EXPECT_EQ(face->mood(), c.mood);
    const glm::vec3 scale = mouth->transform().localScale();
    // Dividing by the mood's scale gives back the resting size, which must be 0.2 by 0.07 whatever
    // the mood. This ties the mouth on show to the table of scales.
    const glm::vec3 calm = scale / Face::MouthScaleFor(face->mood());
    EXPECT_NEAR(calm.x, 0.2f, 1e-4f) << "the mouth's size at rest times the mood's";
    EXPECT_NEAR(calm.y, 0.07f, 1e-4f);
    // The moods look apart: each has its own shape.
    for (Face::Mood other : {Face::Mood::Calm, Face::Mood::Worried, Face::Mood::Happy, Face::Mood::Sad}) {
        if (other != c.mood) {
            // Each case compares its own mood with the other three; as the cases cover all four
            // moods, every pair gets compared.
            EXPECT_NE(Face::MouthScaleFor(other), Face::MouthScaleFor(c.mood));
        }
    }
}

// The row with a win near spikes fixes the order of precedence: the result of the level outranks
// the worry.
INSTANTIATE_TEST_SUITE_P(, FaceMood,
                         ::testing::Values(MoodCase{"Calm", false, 0, Face::Mood::Calm},
                                           MoodCase{"WorriedNearSpikes", true, 0, Face::Mood::Worried},
                                           MoodCase{"HappyAtAWin", false, 1, Face::Mood::Happy},
                                           MoodCase{"HappyAtAWinEvenNearSpikes", true, 1, Face::Mood::Happy},
                                           MoodCase{"SadAtALoss", false, -1, Face::Mood::Sad}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FaceTest, AHeadOnTheSpikesIsSadAndTheBodysNewHeadSmilesAtTheWin) {
    {
        // The inner block destroys this world before the second one is built, so the two never
        // exist together.
        GameWorld w;
        auto level = SimpleLevel();
        level->propConfigV2s.push_back(Prop(GameConstant::PropName::Barrier3Spike, {-2.0f, 0.25f, 0.0f}));
        LoadOneLevelScene(w, level);
        w.rt->Frame(0.02);
        EventManager::TriggerEvent(Events::OnGameStart, true);
        Head* head = w.rt->FindFirst<Head>();
        // Gives the head up to 180 frames, three seconds, to reach the spikes and stops at the
        // hit. The assert after it tells a hit from a timeout.
        for (int i = 0; i < 180 && !head->HasHitBarrier(); ++i) w.rt->Frame(1.0f / 60.0f);
        ASSERT_TRUE(head->HasHitBarrier());
        // One more frame lets the face take up the hit before its mood is read.
        w.rt->Frame(1.0f / 60.0f);
        Face* face = head->gameObject().GetComponent<Face>();
        EXPECT_EQ(face->mood(), Face::Mood::Sad);
        engine::GameObject* dead = face->m_DeadEyes.get();
        ASSERT_NE(dead, nullptr);
        EXPECT_TRUE(dead->activeSelf());
        EXPECT_NEAR(std::abs(dead->transform().rotation().w), 1.0f, 1e-4f) << "upright, however the head lies";
    }
    GameWorld w;
    auto level = SimpleLevel();
    level->headTransformConfig.position = {2.0f, 1.4f, 0.0f};  // dropped into its body's goal zone
    level->bodyTransformConfig.position = {3.0f, 0.25f, 0.0f};
    LoadOneLevelScene(w, level);
    w.rt->Frame(0.02);
    HeadlessBody* body = w.rt->FindFirst<HeadlessBody>();
    ASSERT_NE(body, nullptr);
    engine::GameObject* placeholder = body->m_PlaceholderHead.get();
    ASSERT_NE(placeholder, nullptr);
    // The placeholder is switched on when the body gets its head back. The wait is at most 300
    // steps of 0.02, six seconds, and no start event is sent for it.
    for (int i = 0; i < 300 && !placeholder->activeSelf(); ++i) w.rt->Frame(0.02);
    ASSERT_TRUE(placeholder->activeSelf());
    // The face has just become active with its object, so it gets a frame to pick its mood.
    w.rt->Frame(0.02);
    Face* face = placeholder->GetComponent<Face>();
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->mood(), Face::Mood::Happy) << "the body has its head back";
    for (const char* feature : {"LeftEye", "RightEye", "Mouth"}) {
        engine::GameObject* f = Child(*placeholder, feature);
        ASSERT_NE(f, nullptr) << feature;
        EXPECT_TRUE(f->activeInHierarchy()) << feature;
        // The camera is on the low z side, so a feature in front has a smaller z than the head's
        // centre.
        EXPECT_LT(f->transform().position().z, placeholder->transform().position().z) << "on the side facing the camera";
    }
}

TEST(PairMarkerTest, AHeadAndItsOwnBodyShowTheSameMarkOnlyWhenTwoPairsPlay) {
    for (bool twoPairs : {false, true}) {
        SCOPED_TRACE(twoPairs ? "two pairs" : "one pair");
        GameWorld w;
        auto level = SimpleLevel();
        if (twoPairs) {
            level->hasSecondHeadBody = true;
            level->headBodyName2 = GameConstant::HeadBodyName::JellyMan;
            level->headTransformConfig2.position = {2, 4, 0};
            level->bodyTransformConfig2.position = {-4, 0.25f, 0};
        }
        LoadOneLevelScene(w, level);
        w.rt->Frame(0.02);
        const auto bodies = w.rt->FindAll<HeadlessBody>();
        // The loop takes position i in this list as the number of the pair, so the list must hold
        // one body per pair, in pair order.
        ASSERT_EQ(bodies.size(), twoPairs ? 2u : 1u);
        std::vector<std::string> shapes;
        for (size_t i = 0; i < bodies.size(); ++i) {
            SCOPED_TRACE(i);
            // The head is reached through its body, so the marks compared below belong to one pair
            // and not to two heads that happen to share an index.
            Head* head = bodies[i]->GetHead();
            ASSERT_NE(head, nullptr);
            auto* headMark = head->gameObject().GetComponent<PairMarker>();
            auto* bodyMark = bodies[i]->gameObject().GetComponent<PairMarker>();
            ASSERT_TRUE(headMark && bodyMark);
            EXPECT_EQ(headMark->pairIndex(), static_cast<int>(i));
            EXPECT_EQ(bodyMark->pairIndex(), static_cast<int>(i));
            // With one pair there is nothing to tell apart: no mark is shown and each mark object
            // is off. The shape checks are skipped, so shapes stays empty.
            if (!twoPairs) {
                EXPECT_EQ(headMark->shownMark(), nullptr);
                EXPECT_EQ(bodyMark->shownMark(), nullptr);
                for (auto* m : {headMark, bodyMark})
                    for (auto& mark : m->m_Marks) EXPECT_FALSE(mark->activeSelf());
                continue;
            }
            ASSERT_TRUE(headMark->shownMark() && bodyMark->shownMark());
            EXPECT_EQ(headMark->shownMark()->name(), bodyMark->shownMark()->name()) << "the same mark on both";
            EXPECT_TRUE(headMark->shownMark()->activeInHierarchy());
            shapes.push_back(headMark->shownMark()->name());
            // The mark's mesh is its shape.
            const auto* a = headMark->shownMark()->GetComponent<engine::MeshRenderer>();
            const auto* b = bodyMark->shownMark()->GetComponent<engine::MeshRenderer>();
            ASSERT_TRUE(a && b);
            // The number of vertices stands for the shape: equal within a pair here, and different
            // between the pairs at the end of the test.
            EXPECT_EQ(a->mesh()->positions.size(), b->mesh()->positions.size());
        }
        if (twoPairs) {
            ASSERT_EQ(shapes.size(), 2u);
            EXPECT_NE(shapes[0], shapes[1]) << "the two pairs wear different marks";
            // The chain of pointers can be followed without checks because the asserts in the loop
            // would already have left the test on a null mark or renderer.
            const auto* first = bodies[0]->gameObject().GetComponent<PairMarker>()->shownMark()->GetComponent<engine::MeshRenderer>();
            const auto* second = bodies[1]->gameObject().GetComponent<PairMarker>()->shownMark()->GetComponent<engine::MeshRenderer>();
            EXPECT_NE(first->mesh()->positions.size(), second->mesh()->positions.size()) << "different shapes, not only names";
        }
    }
}

// Hue in degrees, from 0 up to 360, found from the largest channel and the difference of the other
// two. For (1, 0.5, 0) red is largest, so 0.5 / 1 * 60 gives 30. For (1, 0, 0.5) the result is
// -30, which wraps to 330.
float Hue(const glm::vec3& c) {
    const float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
    // A grey has no hue and would divide by nearly zero. It gets 0, the same value as pure red.
    if (hi - lo < 1e-4f) return 0.0f;
    float h = hi == c.r ? (c.g - c.b) / (hi - lo) : hi == c.g ? 2.0f + (c.b - c.r) / (hi - lo) : 4.0f + (c.r - c.g) / (hi - lo);
    h *= 60.0f;
    return h < 0.0f ? h + 360.0f : h;
}

// Follows a path of child names through a template and returns the material of the MeshRenderer at
// its end. "Model/Body" goes to the child Model with "Body" left, then to Body with nothing left,
// where the components are read. An unknown child or an object without a renderer gives an empty
// string.
std::string MaterialOf(const nlohmann::json& o, const std::string& path) {
    const auto slash = path.find('/');
    if (path.empty()) {
        for (const auto& c : o["components"])
            if (c["type"] == "MeshRenderer") return c["material"];
        return "";
    }
    const std::string name = path.substr(0, slash);
    // The first child with the name decides; a later sibling of the same name is not tried.
    for (const auto& child : o["children"])
        if (child["name"] == name) return MaterialOf(child, slash == std::string::npos ? "" : path.substr(slash + 1));
    return "";
}

// A file that cannot be opened reads as empty input, on which the parser throws, so a missing
// asset fails the test that asked for it.
nlohmann::json ReadAsset(const std::string& name) {
    std::ifstream in(std::string(HEADWAY_ASSETS_DIR) + "/" + name);
    return nlohmann::json::parse(in);
}

// The colour of a pair's head or body in a palette, read from the files.
glm::vec3 PairColour(const std::string& pair, bool head, const nlohmann::json& palette) {
    // The head's renderer is on the root of its template, hence the empty path, while the body's
    // is two levels down.
    const std::string material = head ? MaterialOf(ReadAsset("templates/" + pair + "_Head.json"), "")
                                      : MaterialOf(ReadAsset("templates/" + pair + "_Body.json"), "Model/Body");
    // A palette row belongs to a material when its Label equals the material's name; the first
    // match is used.
    for (const auto& row : palette["colorConfigs"])
        if (row["Label"] == material) {
            const auto& c = row["Color"];
            return {c[0].get<float>(), c[1].get<float>(), c[2].get<float>()};
        }
    // The ASSERT macros need a void function, so a missing colour is recorded as a failure and
    // black is returned to let the caller go on.
    ADD_FAILURE() << material << " has no colour";
    return glm::vec3(0.0f);
}

// On a level with two pairs the two are told apart at a glance: in every
// palette their heads, and their bodies, are at least a quarter of the colour
// wheel apart.
TEST(PairColourTest, TheTwoPairsOfATwoPairLevelAreFarApartInHueInEveryPalette) {
    // Counts the levels that were really compared. Without the minimum at the end, a folder with
    // no two-pair level would pass with nothing checked.
    int levels = 0;
    for (const char* edition : {"draw", "slice"}) {
        for (const auto& entry : std::filesystem::directory_iterator(std::string(HEADWAY_ASSETS_DIR) + "/levels/" + edition)) {
            if (entry.path().extension() != ".json") continue;
            std::ifstream in(entry.path());
            const nlohmann::json level = nlohmann::json::parse(in);
            if (!level.value("hasSecondHeadBody", false)) continue;
            ++levels;
            // The second argument is the pair used when the level file leaves the name out.
            const std::string first = level.value("headBodyName", "BoyWithCap");
            const std::string second = level.value("headBodyName2", "JellyMan2");
            ASSERT_NE(first, second) << entry.path();
            for (const char* palette : {"Candy", "Dusk", "Lagoon", "Meadow", "Sunrise"}) {
                const nlohmann::json colours = ReadAsset(std::string("palettes/") + palette + ".json");
                for (bool head : {true, false}) {
                    SCOPED_TRACE(entry.path().filename().string() + " in " + palette + (head ? ", heads" : ", bodies"));
                    float d = std::abs(Hue(PairColour(first, head, colours)) - Hue(PairColour(second, head, colours)));
                    // Hues lie on a circle, so the shorter way round counts: 350 and 20 differ by
                    // 330 one way and 30 the other, and 30 is kept. The result is at most 180.
                    d = std::min(d, 360.0f - d);
                    EXPECT_GE(d, 90.0f) << first << " and " << second;
                }
            }
        }
    }
    EXPECT_GE(levels, 4);
}

TEST(PairColourTest, EveryHeadIsColouredLikeItsOwnBodyInEveryPalette) {
    for (const char* pair : {"BoyWithCap", "JellyMan", "JellyMan2"}) {
        const std::string head = MaterialOf(ReadAsset(std::string("templates/") + pair + "_Head.json"), "");
        const std::string body = MaterialOf(ReadAsset(std::string("templates/") + pair + "_Body.json"), "Model/Body");
        const std::string newHead = MaterialOf(ReadAsset(std::string("templates/") + pair + "_Body.json"), "Model/PlaceholderHead");
        ASSERT_FALSE(head.empty() || body.empty()) << pair;
        // As head is known not to be empty here, a placeholder without a material fails too.
        EXPECT_EQ(newHead, head) << pair << ": the head it gets back looks like the one it lost";
        for (const char* palette : {"Candy", "Dusk", "Lagoon", "Meadow", "Sunrise"}) {
            SCOPED_TRACE(std::string(pair) + " in " + palette);
            // Colour channels are not negative, so -1 marks a material that no palette row has
            // named. The three channels are set together, which is why testing r is enough.
            glm::vec3 h(-1.0f), b(-1.0f);
            const nlohmann::json colours = ReadAsset(std::string("palettes/") + palette + ".json");
            for (const auto& row : colours["colorConfigs"]) {
                const auto& c = row["Color"];
                if (row["Label"] == head) h = {c[0].get<float>(), c[1].get<float>(), c[2].get<float>()};
                if (row["Label"] == body) b = {c[0].get<float>(), c[1].get<float>(), c[2].get<float>()};
            }
            ASSERT_GE(h.r, 0.0f);
            ASSERT_GE(b.r, 0.0f);
            float d = std::abs(Hue(h) - Hue(b));
            d = std::min(d, 360.0f - d);
            // The counterpart of the quarter wheel demanded between two pairs: head and body of
            // one pair stay under 30 degrees, two pairs at 90 or more.
            EXPECT_LT(d, 30.0f) << "hues " << Hue(h) << " and " << Hue(b);
        }
    }
}

}  // namespace
