// The legacy Animation component: playing, fading, stopping and sampling clips onto the
// object's transforms and component fields.
#include "engine/animation/Animation.h"

#include "engine/object/Reflection.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

constexpr float kDt = 0.125f;

class AnimatedGlow : public MonoBehaviour {
    ENGINE_COMPONENT(AnimatedGlow, MonoBehaviour)
public:
    float intensity = 0.0f;
    Color m_Color = Color(1, 1, 1, 1);
    std::vector<std::string> said;
    // The names registered here are the ones the clips use: a curve's "property" finds a field,
    // with m_Color.a reaching into the colour, and an event's "function" finds Say.
    void Reflect(Reflector& r) override {
        MonoBehaviour::Reflect(r);
        r.Field("intensity", intensity);
        r.Field("m_Color", m_Color);
        r.Method("Say", &AnimatedGlow::Say);
    }
    void Say(const std::string& s) { said.push_back(s); }
};

// Both keys have slope 2, which makes the door's x a straight line, x = 2t, so expected positions
// can be worked out by hand. Intensity is a constant 1, against 3 in the other clip, so that a
// blend of the two shows their weights.
const char* kSlide = R"({"name": "Slide", "length": 1, "wrapMode": "Loop",
  "curves": [{"path": "Door", "property": "localPosition.x", "keys": [[0, 0, 2, 2], [1, 2, 2, 2]]},
             {"type": "AnimatedGlow", "property": "intensity", "keys": [[0, 1, 0, 0], [1, 1, 0, 0]]}],
  "events": [{"time": 0.25, "function": "Say", "string": "creak"}]})";
// Alpha falls in a straight line, 1 - 2t, reaching 0 at 0.5 s. No wrap mode is given, and the clip
// plays once.
const char* kFade = R"({"name": "Fade", "length": 0.5,
  "curves": [{"property": "m_Color.a", "keys": [[0, 1, -2, -2], [0.5, 0, -2, -2]]},
             {"type": "AnimatedGlow", "property": "intensity", "keys": [[0, 3, 0, 0], [0.5, 3, 0, 0]]}]})";

class AnimationTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        go = GameObject::Create("Gate");
        door = GameObject::Create("Door");
        // The child's name must match the "path" of the position curve, which is looked up from
        // the object carrying the Animation.
        door->transform()->SetParent(go->transform());
        glow = go->AddComponent<AnimatedGlow>();
        anim = go->AddComponent<Animation>();
        // With automatic play off, each test decides what starts and when.
        anim->set_playAutomatically(false);
        anim->AddClip(AnimationClip::FromJson(kSlide, "slide.json"), "Slide");
        anim->AddClip(AnimationClip::FromJson(kFade, "fade.json"), "Fade");
    }
    Ref<GameObject> go, door;
    Ref<AnimatedGlow> glow;
    Ref<Animation> anim;
};

}  // namespace

TEST_F(AnimationTest, StatesInOrderByName) {
    EXPECT_EQ(anim->GetClipCount(), 2);
    auto states = anim->states();
    ASSERT_EQ(states.size(), 2u);
    // States keep the order in which the clips were added; alphabetical order would put Fade
    // first.
    EXPECT_EQ(states[0]->name(), "Slide");
    EXPECT_EQ(states[1]->name(), "Fade");
    EXPECT_TRUE((*anim)["Fade"] == states[1]);
    EXPECT_FALSE((*anim)["None"].IsSet());
    EXPECT_FLOAT_EQ(states[1]->length(), 0.5f);
    EXPECT_FALSE(anim->isPlaying());
}

TEST_F(AnimationTest, PlayWritesCurvesToTransformsAndFieldsAndLoops) {
    ASSERT_TRUE(anim->Play("Slide"));
    EXPECT_TRUE(anim->IsPlaying("Slide"));
    // At 0.25 s x is 2 * 0.25 = 0.5, and the event set at exactly that time has already fired.
    Step(2, kDt);
    EXPECT_NEAR(door->transform()->localPosition().x, 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(glow->intensity, 1.0f);
    EXPECT_EQ(glow->said, std::vector<std::string>({"creak"}));
    Step(8, kDt);  // 1.25 s: looped once, the event again
    EXPECT_NEAR(door->transform()->localPosition().x, 0.5f, 1e-4f);
    EXPECT_EQ(glow->said.size(), 2u);
    // Normalized time keeps counting past the loop, 1.25 s over a length of 1, while the curves
    // are read at the wrapped time 0.25.
    EXPECT_NEAR((*anim)["Slide"]->normalizedTime(), 1.25f, 1e-4f);
    EXPECT_FALSE(anim->Play("Missing"));
}

TEST_F(AnimationTest, OnceStopsAtTheEndShowingTheLastFrame) {
    anim->Play("Fade");
    Step(2, kDt);
    EXPECT_NEAR(glow->m_Color.a, 0.5f, 1e-4f);
    // Five steps make 0.625 s, past the clip's 0.5 s end. The state's time is back at 0, yet alpha
    // stays at the last frame's 0 rather than the first frame's 1.
    Step(3, kDt);
    EXPECT_FALSE(anim->IsPlaying("Fade"));
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_NEAR(glow->m_Color.a, 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ((*anim)["Fade"]->time(), 0.0f);
}

TEST_F(AnimationTest, CrossFadeMovesWeightsOverTime) {
    anim->Play("Slide");
    Step(1, kDt);
    anim->CrossFade("Fade", 0.5f);
    auto slide = (*anim)["Slide"], fade = (*anim)["Fade"];
    // Two steps are half of the 0.5 s fade, so each weight is 0.5 and intensity is 0.5 * 1 + 0.5 *
    // 3 = 2.
    Step(2, kDt);
    EXPECT_NEAR(slide->weight(), 0.5f, 1e-4f);
    EXPECT_NEAR(fade->weight(), 0.5f, 1e-4f);
    EXPECT_NEAR(glow->intensity, 2.0f, 1e-4f);  // 1 and 3 blended evenly
    // The fade is now complete, and the clip faded out is disabled, not merely left at weight 0.
    Step(2, kDt);
    EXPECT_FALSE(slide->enabled());
    EXPECT_NEAR(fade->weight(), 1.0f, 1e-4f);
}

TEST_F(AnimationTest, StopRewindsAndSampleWritesWithoutAdvancing) {
    anim->Play("Slide");
    Step(2, kDt);
    anim->Stop();
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_FLOAT_EQ((*anim)["Slide"]->time(), 0.0f);

    anim->Play("Slide");
    auto s = (*anim)["Slide"];
    // Speed 0 holds the time still while the state goes on playing. Sample writes the pose without
    // a step: x = 2 * 0.75 = 1.5.
    s->set_speed(0.0f);
    s->set_normalizedTime(0.75f);
    anim->Sample();
    EXPECT_NEAR(door->transform()->localPosition().x, 1.5f, 1e-4f);
    Step(3, kDt);
    EXPECT_NEAR(s->normalizedTime(), 0.75f, 1e-5f);
}

TEST_F(AnimationTest, ClipSampleAnimationAndStatesDieWithTheComponent) {
    auto clip = anim->GetClip("Slide");
    // The clip writes to the object directly, with nothing playing; the curve path is resolved
    // from the object passed in.
    clip->SampleAnimation(go, 0.5f);
    EXPECT_NEAR(door->transform()->localPosition().x, 1.0f, 1e-4f);
    auto state = (*anim)["Slide"];
    Object::DestroyImmediate(anim);
    // A reference to a state reads as null once its component is destroyed, even while the caller
    // still holds it.
    EXPECT_FALSE(state);
}

TEST_F(AnimationTest, PlaysItsDefaultClipAutomatically) {
    auto other = GameObject::Create("Other");
    auto door2 = GameObject::Create("Door");
    door2->transform()->SetParent(other->transform());
    other->AddComponent<AnimatedGlow>();
    auto a = other->AddComponent<Animation>();
    // This component keeps the default automatic play that the fixture turns off, and its clip is
    // playable by name without AddClip.
    a->set_clip(anim->GetClip("Slide"));
    Step(1, kDt);
    EXPECT_TRUE(a->IsPlaying("Slide"));
}

TEST_F(AnimationTest, BrokenClipGivesAClearError) {
    try {
        // The only key has a time but no value. The message must name the source passed in and the
        // place within the JSON.
        AnimationClip::FromJson(R"({"curves": [{"property": "x", "keys": [[0]]}]})", "clip.json");
        ADD_FAILURE() << "no error";
    } catch (const FormatException& e) {
        EXPECT_NE(std::string(e.what()).find("clip.json: curves[0].keys: bad curve"), std::string::npos) << e.what();
    }
}
