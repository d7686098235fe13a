/*
 * Runs numbered camera effects (framing, overlays, scripted offsets, shots, edge locks, shake)
 * inside a small scene and checks what they leave behind on the player's camera rig. A test places
 * the characters and the rig first and loads the effect graph second, because the effect starts as
 * soon as its graph begins and may already be complete when loading returns. From there frames are
 * stepped by hand, sixty to the second, and the framing camera, shot or overlays are read back.
 * Screen edge events are recorded from the bus during the whole test. Tests that loop over cases
 * discard graph, rig and characters between rounds.
 */
#include "game/ces/effects/CES2CameraEffects.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/ces/triggers/CESCharacterSceneSupport.h"
#include "game/characters/vitals/PlayerAvatarManager.h"
#include "game/input/InputController.h"
#include "game/input/InputHooks.h"
#include "game/input/InputManager.h"
#include "game/input/InputWrapper.h"
#include "game/presentation/camera/CameraShake.h"
#include "game/presentation/camera/OverlayController.h"
#include "game/presentation/camera/PairFramingCamera.h"
#include "game/presentation/camera/ScreenEdgeEventArgs.h"
#include "game/state/GameStateVariables.h"
#include "support/RootServices.h"

namespace cestest {
namespace {

// The player's camera rig: the framing camera, shots, shake and overlays, and a post to frame.
const char* const kRig = R"({"objects": [
    {"id": 1, "name": "Rig", "transform": {"position": [0, 1, -12]},
     "components": [{"type": "PlayerAvatar"}, {"type": "Camera"}, {"type": "DepthOfFieldEffect"},
                    {"type": "PairFramingCamera"}, {"type": "CameraShot"}, {"type": "CameraShake"},
                    {"type": "OverlayController", "fields": {"overlayA": {"ref": 2}, "overlayB": {"ref": 3}}}]},
    {"id": 2, "name": "Overlay A", "parent": 1, "active": false, "components": [{"type": "OverlayQuad"}]},
    {"id": 3, "name": "Overlay B", "parent": 1, "active": false, "components": [{"type": "OverlayQuad"}]},
    {"id": 4, "name": "Full Screen", "parent": 1, "components": [{"type": "FullScreenOverlay"}]},
    {"id": 5, "name": "Fitter", "parent": 1, "components": [{"type": "ScreenAspectFitter"}]},
    {"id": 6, "name": "Post", "transform": {"position": [6, 2, 0]}}]})";

// Sends button 1 while `press` is set.
class PressingPad : public InputController {
public:
    using InputController::InputController;
    // The manager drops controllers whose device is gone.
    bool IsConnected() const override { return true; }
    // The press goes on top of the state the base has just built, so it has to come after the base
    // call; it is applied again on every build while `press` is set.
    void BuildState() override {
        InputController::BuildState();
        if (press) current_.Press(game::InputAction::Jump, 1.0f);
    }
    // A test sets this, steps once and clears it, which gives a button held for a single frame.
    bool press = false;
};

// Holds the scene shared by the tests: the loaded rig, handles to its camera components, and the
// log of edge events. The handles belong to the rig loaded last and must be fetched again, through
// PlaceRig, after a rig is discarded.
class CameraEffectTest : public CharacterSceneTest {
protected:
    void SetUp() override {
        CharacterSceneTest::SetUp();
        // The shot-in-progress state is static and outlives a test. A value left over from an
        // earlier test would make the first return shot here complete at once, so it is reset both
        // before and after each test.
        CES2ReturnCameraShotEffect::ResetShotInProgress();
        testsupport::Bus()->AddListener(GameEventHandler([this](GameEventId, Ref<GameObject> sender, GameEventArgs* args) {
                                             auto* edge = dynamic_cast<ScreenEdgeEventArgs*>(args);
                                             // Arguments of another type are logged as an empty
                                             // reference instead of being skipped, which keeps
                                             // `edges` and `edgeSenders` the same length, with one
                                             // index meaning one event.
                                             edges.push_back(edge != nullptr ? edge->get_Character() : Ref<GameObject>());
                                             edgeSenders.push_back(sender);
                                         }),
                                         GameEventId::ScreenEdgeLockChanged);
    }
    void TearDown() override {
        rig.Discard();
        CES2ReturnCameraShotEffect::ResetShotInProgress();
        CharacterSceneTest::TearDown();
    }
    // The characters, then the rig as the main avatar, before any graph begins.
    void PlaceRig(bool withCharacters = true) {
        // Pass false when the characters of an earlier call are still standing and only the rig
        // was discarded; otherwise a second pair would be placed.
        if (withCharacters) PlaceCharacters();
        rig = SceneFile::Load(kRig, "rig.scene.json");
        // Objects are looked up by name, so an earlier rig must be discarded before this runs, or
        // the handles could end up on the old one.
        camera = GameObject::Find("Rig");
        framing = camera->GetComponent<PairFramingCamera>();
        shot = camera->GetComponent<CameraShot>();
        PlayerAvatarManager::Get()->SetMainAvatar(camera->GetComponent<PlayerAvatar>());
        Step();
    }
    // Loads a graph with one effect that has no inputs, so it runs when the graph begins. `fields`
    // is the inside of the fields object without braces. `node` is spliced in straight after the
    // type number, so it must be empty or start with a comma.
    CES2Effect* LoadEffect(int type, const std::string& fields, const std::string& node = "") {
        LoadGraph(R"("effects": [{"Id": 1, "Name": "e", "EffectType": )" + std::to_string(type) + node +
                  R"(, "Component": {"fields": {)" + fields + "}}}]");
        return FirstEffect();
    }
    // Reads the first effect of the graph loaded at the moment of the call, so a pointer from
    // before an UnloadGraph must not be kept.
    template <class T>
    T* Component() const {
        return Comp<T>(FirstEffect());
    }
    // Steps until the effect completes, at most `seconds`; the seconds it took.
    float RunUntilCompleted(CES2Effect* e, float seconds) {
        float t = 0.0f;
        // Gives 0 for an effect that is already complete, and roughly `seconds` for one that never
        // completes. The time alone does not tell a finish from a timeout, so callers check
        // Completed as well.
        while (!e->Completed && t < seconds) {
            Step();
            t += 1.0f / 60.0f;
        }
        return t;
    }
    Ref<OverlayQuad> Quad(bool second) const {
        const Ref<OverlayController> overlays = camera->GetComponent<OverlayController>();
        return second ? overlays->get_OverlayB() : overlays->get_OverlayA();
    }
    // Puts the shot away from the framing camera, so that a return has somewhere to come from.
    void FlyAway() {
        // Plays a mode 2 shot to the post at (6, 2, 0). The mode stays 2 after the shot has ended,
        // and that is the state a return shot needs to find.
        CameraShotRequest away;
        away.mode = 2;
        away.poseSource = GameObject::Find("Post")->transform();
        shot->Play(away, AnimationCurve());
        // Seventy steps are about 1.17 s, by which time the shot with its empty curve must be
        // over.
        Step(70);
        // A failed ASSERT leaves only this helper, not the test that called it, so the first
        // failure reported here explains the ones that follow.
        ASSERT_FALSE(shot->get_IsPlaying());
        ASSERT_EQ(shot->get_Mode(), 2);
    }
    PressingPad* JoinPad() {
        InputManager* m = InputWrapper::get_InputManager();
        EXPECT_NE(m, nullptr);
        // The hooks stand in for the running game: both characters count as present, and player
        // index 0 maps to id 41, the id the pad is created with. Other indices give -1, meaning no
        // player.
        InputHooks::Get().bothCharactersInLevel = [] { return true; };
        auto pad = InputController::Create<PressingPad>("Pad", 41, &m->get_Device());
        // The raw pointer is taken before the move because the manager owns the pad afterwards. It
        // is good only as long as the manager keeps the pad.
        PressingPad* raw = pad.get();
        m->AddController(std::move(pad));
        InputHooks::Get().playerIdAt = [](int index) { return index == 0 ? 41 : -1; };
        return raw;
    }

    BuiltContent rig;
    Ref<GameObject> camera;
    Ref<PairFramingCamera> framing;
    Ref<CameraShot> shot;
    // Filled in step by the listener in SetUp: the character named by each event, and the object
    // that sent it. They keep growing during a test, so a looping test clears them itself.
    std::vector<Ref<GameObject>> edges, edgeSenders;
};

// ---- 72 ----

TEST_F(CameraEffectTest, FrameObjectBlendsThroughAProxyAndDestroysIt) {
    // Adding starts with the post unframed and removing starts with it framed, so each case has a
    // real change to blend.
    struct Case {
        bool add;
        bool framedBefore;
    } cases[] = {{true, false}, {false, true}};
    for (const Case& k : cases) {
        PlaceRig();
        const Ref<GameObject> post = GameObject::Find("Post");
        if (k.framedBefore) framing->AddTarget(post);
        // The look point stands still, so the proxy's path is exact.
        framing->set_FramingEnabled(false);
        const Vector3 look = framing->get_LookPoint();
        const Vector3 at = post->transform()->position();
        CES2Effect* e = LoadEffect(72, std::string(R"("blendCurve": [[0, 0, 0.5, 0.5], [2, 1, 0.5, 0.5]], "add": )") +
                                           (k.add ? "true" : "false"));
        // Not in this graph's file: the reference is the rig's object.
        Component<CES2FrameObjectEffect>()->framedObject = post;
        // LoadEffect has already run the effect once without a target. The graph is torn down and
        // begun again so that it runs with the reference in place.
        system->Teardown();
        system->Begin();
        ASSERT_FALSE(e->Completed);
        const Ref<Transform> proxy = Component<CES2FrameObjectEffect>()->get_Blend().proxy;
        ASSERT_TRUE(proxy);
        EXPECT_TRUE(framing->HasExtraTarget(proxy->gameObject()));
        EXPECT_EQ(framing->HasExtraTarget(post), false) << "the target joins only at the end, or left at once";
        // In both cases the proxy is created at the look point. When removing, it moves to the
        // post only on the first update, which is why the start is checked again after one step.
        EXPECT_LT(Vector3::Distance(proxy->position(), look), 1e-4f) << "made at the look point";
        Step();
        // One step along the straight 2 s curve raises the blend by only about 0.008, so the proxy
        // must still be close to its starting end.
        EXPECT_LT(Vector3::Distance(proxy->position(), k.add ? look : at), 0.2f) << "starts from " << (k.add ? "the look point" : "the target");
        Step(59);
        // 1 + 59 steps make 1.0 s, where the line from (0, 0) to (2, 1) gives 0.5. Removing runs
        // the same curve with its ends swapped, from the post to the look point.
        const float a = Component<CES2FrameObjectEffect>()->blendCurve.Evaluate(1.0f);
        const Vector3 half = k.add ? Vector3::Lerp(look, at, a) : Vector3::Lerp(at, look, a);
        EXPECT_LT(Vector3::Distance(proxy->position(), half), 0.05f) << "about half way at 1.0 s";
        EXPECT_FALSE(e->Completed);
        // About 1.0 s of the blend is left; the limit of 1.2 s leaves some margin.
        RunUntilCompleted(e, 1.2f);
        EXPECT_TRUE(e->Completed);
        Step();
        // A Ref reads false once its object is destroyed, so the handle fetched at the start can
        // still be asked here.
        EXPECT_FALSE(proxy) << "destroyed";
        EXPECT_EQ(framing->HasExtraTarget(post), k.add);
        EXPECT_EQ(framing->get_ExtraTargets().size(), k.add ? 1u : 0u);
        // The graph goes before the rig and characters it works on. The step afterwards lets the
        // old objects go before the next round looks up "Rig" and "Post" by name.
        UnloadGraph();
        rig.Discard();
        characters.Discard();
        Step();
    }
}

TEST_F(CameraEffectTest, FrameObjectWithoutKeysOrTargetActsAtOnce) {
    PlaceRig();
    // With no blend curve the change is made in the same call that begins the graph. The fox is
    // framed already, so adding it must simply leave it framed.
    CES2Effect* e = LoadEffect(72, R"("add": true)", kFoxNode);
    EXPECT_TRUE(e->Completed);
    EXPECT_TRUE(framing->get_FrameFox());
    UnloadGraph();
    e = LoadEffect(72, R"("add": false)", kFoxNode);
    EXPECT_TRUE(e->Completed);
    EXPECT_FALSE(framing->get_FrameFox()) << "the fox left the framing";
    UnloadGraph();
    // The curve has keys this time, but there is neither an object nor a character to frame, so no
    // blend may start and no proxy may be left among the targets.
    e = LoadEffect(72, R"("add": true, "blendCurve": [[0, 0], [1, 1]])");
    EXPECT_TRUE(e->Completed) << "nothing to frame: completes";
    EXPECT_TRUE(framing->get_ExtraTargets().empty());
}

TEST_F(CameraEffectTest, AFramingBlendTornDownTakesItsProxyAway) {
    PlaceRig();
    // Only the girl's flag is given. A change of both characters is refused, so her leaving also
    // shows that the omitted fox flag agrees with the fox being framed.
    CES2Effect* e = LoadEffect(88, R"("girlFramed": false, "blendCurve": [[0, 0], [2, 1]])");
    const Ref<Transform> proxy = Component<CES2FrameCharacterEffect>()->get_Blend().proxy;
    ASSERT_TRUE(proxy);
    EXPECT_FALSE(framing->get_FrameGirl()) << "she left the framing at once";
    Step(30);
    // Half a second into a 2 s blend. The proxy is framed in the girl's place at this point, and
    // teardown has to remove it from the framing as well as destroy it.
    system->Teardown();
    Step();
    EXPECT_FALSE(proxy);
    EXPECT_TRUE(framing->get_ExtraTargets().empty()) << "no stray point stays framed";
    EXPECT_FALSE(e->Completed);
}

TEST_F(CameraEffectTest, AFramedObjectDestroyedInTheBlendEndsIt) {
    PlaceRig();
    const Ref<GameObject> post = GameObject::Find("Post");
    CES2Effect* e = LoadEffect(72, R"("blendCurve": [[0, 0], [2, 1]], "add": true)");
    Component<CES2FrameObjectEffect>()->framedObject = post;
    // Begun a second time because the first run, inside LoadEffect, had no object to frame.
    system->Teardown();
    system->Begin();
    const Ref<Transform> proxy = Component<CES2FrameObjectEffect>()->get_Blend().proxy;
    ASSERT_TRUE(proxy);
    Step(10);
    // About 0.17 s into the blend the end point disappears. The effect must finish early, drop its
    // proxy and not add the dead object as a target.
    Object::Destroy(post);
    Step(2);
    EXPECT_TRUE(e->Completed);
    EXPECT_FALSE(proxy);
    EXPECT_TRUE(framing->get_ExtraTargets().empty());
}

// ---- 88 ----

TEST_F(CameraEffectTest, FrameCharacterChangesOneCharacterPerUse) {
    // The flags state the framing wanted, and the effect compares them with the framing as it is;
    // both characters are framed at the start. One difference starts a blend, none completes at
    // once, and two complete at once with nothing changed.
    struct Case {
        bool girl, fox;
        bool running;  // a blend started
        bool girlAfter, foxAfter;
    } cases[] = {
        {true, true, false, true, true},    // as framed: nothing to do
        {false, true, true, false, true},   // the girl leaves through the blend
        {true, false, true, true, false},   // the fox leaves
        {false, false, false, true, true},  // both at once: refused
    };
    for (const Case& k : cases) {
        PlaceRig();
        CES2Effect* e = LoadEffect(88, std::string(R"("blendCurve": [[0, 0], [0.5, 1]], "girlFramed": )") + (k.girl ? "true" : "false") +
                                           R"(, "foxFramed": )" + (k.fox ? "true" : "false"));
        EXPECT_EQ(e->Completed, !k.running) << k.girl << k.fox;
        // Returns at once for the two cases that never started a blend, so the checks below serve
        // all four.
        RunUntilCompleted(e, 1.0f);
        EXPECT_TRUE(e->Completed);
        EXPECT_EQ(framing->get_FrameGirl(), k.girlAfter);
        EXPECT_EQ(framing->get_FrameFox(), k.foxAfter);
        EXPECT_TRUE(framing->get_ExtraTargets().empty());
        UnloadGraph();
        rig.Discard();
        characters.Discard();
        Step();
    }
}

TEST_F(CameraEffectTest, FrameCharacterAddsTheGirlBackAtTheEndOfTheBlend) {
    PlaceRig();
    // She is taken out by hand so that the effect has exactly one character to bring back.
    framing->RemoveTarget(girl);
    CES2Effect* e = LoadEffect(88, R"("girlFramed": true, "blendCurve": [[0, 0], [0.5, 1]])");
    EXPECT_FALSE(framing->get_FrameGirl()) << "she joins at the end";
    RunUntilCompleted(e, 1.0f);
    EXPECT_TRUE(e->Completed);
    EXPECT_TRUE(framing->get_FrameGirl());
}

// ---- 49 ----

TEST_F(CameraEffectTest, ScreenOverlayFadesOutAlongItsCurve) {
    PlaceRig();
    // The slopes of -1 make the curve a straight line from 1 to 0 over one second, so alpha and
    // progress can be worked out for any step.
    CES2Effect* e = LoadEffect(49, R"("alphaCurve": [[0, 1, -1, -1], [1, 0, -1, -1]])");
    const Ref<OverlayQuad> quad = Quad(false);
    EXPECT_TRUE(quad->gameObject()->activeSelf()) << "shown";
    EXPECT_FALSE(e->Completed);
    EXPECT_TRUE(Component<CES2ScreenOverlayEffect>()->IsRunning());
    // Thirty steps are 0.5 s, where alpha is 1 - 0.5 = 0.5 and progress is 0.5 too. The other half
    // second is what RunUntilCompleted then measures.
    Step(30);
    EXPECT_NEAR(quad->get_Alpha(), 0.5f, 0.05f);
    EXPECT_NEAR(Component<CES2ScreenOverlayEffect>()->GetProgress(), 0.5f, 0.05f);
    const float took = RunUntilCompleted(e, 1.0f);
    EXPECT_TRUE(e->Completed);
    EXPECT_NEAR(took, 0.5f, 0.05f) << "fired at the end of the second";
    EXPECT_NEAR(quad->get_Alpha(), 0.0f, 1e-4f);
    EXPECT_FALSE(quad->gameObject()->activeSelf()) << "hidden at alpha 0";
    EXPECT_FALSE(Quad(true)->gameObject()->activeSelf()) << "the second overlay stays as it was";
}

TEST_F(CameraEffectTest, ScreenOverlayWaitsForButtonOneWithTheCard) {
    PlaceRig();
    PressingPad* pad = JoinPad();
    CES2Effect* e = LoadEffect(49, R"("alphaCurve": [[0, 1, -1, -1], [1, 0, -1, -1]], "waitForInput": true, "showPromptCard": true, "useSecondOverlay": true)");
    const Ref<OverlayQuad> quad = Quad(true);
    EXPECT_TRUE(ui->get_CardShown());
    EXPECT_FALSE(ui->get_CardAnimated());
    // Two seconds is twice the length of the curve. Alpha still at 1 shows that the fade is not
    // timed from the start but from the button.
    Step(120);
    EXPECT_FALSE(e->Completed) << "waits for the button";
    EXPECT_FLOAT_EQ(quad->get_Alpha(), 1.0f);
    pad->press = true;
    // One frame of the button is enough: it hides the card and starts the fade, while the effect
    // stays open until the fade has run.
    Step();
    pad->press = false;
    EXPECT_FALSE(ui->get_CardShown()) << "the button hides the card";
    EXPECT_TRUE(ui->get_CardAnimated());
    EXPECT_FALSE(e->Completed);
    RunUntilCompleted(e, 1.5f);
    EXPECT_TRUE(e->Completed) << "after the fade";
    EXPECT_TRUE(InputWrapper::IsInputBlocked()) << "game input goes off at the end of a waited overlay";
    // The effect leaves game input blocked, so it is switched on again here to keep later tests
    // from inheriting that.
    InputWrapper::SetInputEnabled(true);
}

TEST_F(CameraEffectTest, ScreenOverlayWithoutKeysStaysShownAndWithoutOverlayCompletesOnItsUpdate) {
    PlaceRig();
    // Without an alpha curve there is no fade to wait for: the effect completes as it begins and
    // leaves the overlay at full alpha.
    CES2Effect* e = LoadEffect(49, "");
    EXPECT_TRUE(e->Completed);
    EXPECT_FLOAT_EQ(Quad(false)->get_Alpha(), 1.0f);
    UnloadGraph();
    rig.Discard();
    Step();
    e = LoadEffect(49, R"("alphaCurve": [[0, 1], [1, 0]])");
    // Without a rig the effect does not complete while the graph begins but on its first update;
    // the bound leaves room for about two steps.
    EXPECT_LT(RunUntilCompleted(e, 0.1f), 0.05f) << "no rig: the first update reports and completes";
    EXPECT_TRUE(e->Completed);
}

// ---- 54 ----

TEST_F(CameraEffectTest, CameraValueCurveScalesTheOffsets) {
    // A multiplier of 0 counts as 1 and does not cancel the motion, 2 doubles the offsets, and a
    // named variable supplies its own value, here 2.5.
    struct Case {
        const char* multiplier;
        float scale;
    } cases[] = {{R"("multiplier": 0)", 1.0f}, {R"("multiplier": 2)", 2.0f}, {R"("multiplierVariable": "camera.scale")", 2.5f}};
    GameStateVariables::FindInRoot()->SetFloat("camera.scale", false, 2.5f);
    for (const Case& k : cases) {
        PlaceRig();
        CES2Effect* e = LoadEffect(54, std::string(R"("positionCurveX": [[0, 0, 0.5, 0.5], [2, 1, 0.5, 0.5]],
            "positionCurveY": [[0, 0, 0.5, 0.5], [2, 1, 0.5, 0.5]], "positionCurveZ": [[0, 0, 0.5, 0.5], [2, 1, 0.5, 0.5]], )") + k.multiplier);
        // The duration is the time of the last key, 2 s.
        EXPECT_FLOAT_EQ(Component<CES2CameraValueCurveEffect>()->get_Duration(), 2.0f);
        Step(60);
        // After 1 s the straight curve gives 0.5, so the offset is 0.5 times the scale: 1.25 for
        // the variable's 2.5. The tolerance grows with the scale as well.
        EXPECT_NEAR(framing->get_ScriptedPositionOffset().x, 0.5f * k.scale, 0.02f * k.scale) << k.multiplier;
        const float took = RunUntilCompleted(e, 1.5f);
        EXPECT_TRUE(e->Completed);
        EXPECT_NEAR(took, 1.0f, 0.05f) << "completes at 2 s";
        const Vector3 p = framing->get_ScriptedPositionOffset();
        EXPECT_NEAR(p.x, k.scale, 1e-3f);
        EXPECT_NEAR(p.y, k.scale, 1e-3f);
        EXPECT_NEAR(p.z, k.scale, 1e-3f);
        // Triples without curves keep their values (zero from the start).
        EXPECT_EQ(framing->get_ScriptedRotationOffset(), Vector3());
        EXPECT_EQ(framing->get_ScriptedLookOffset(), Vector3());
        UnloadGraph();
        rig.Discard();
        characters.Discard();
        Step();
    }
}

TEST_F(CameraEffectTest, CameraValueCurveWithoutEndCompletesAtOnceAndClearsTheFlagOnlyWhenAsked) {
    PlaceRig();
    // Raised by hand so that the clearing done by the second effect can be seen at the end.
    framing->set_AuxFlag(true);
    // With waitForEnd off the node completes before its first update, so the curve never reaches
    // the camera and the offset stays at zero.
    CES2Effect* e = LoadEffect(54, R"("positionCurveX": [[0, 0], [1, 1]], "waitForEnd": false)");
    EXPECT_TRUE(e->Completed);
    Step(5);
    EXPECT_EQ(framing->get_ScriptedPositionOffset(), Vector3()) << "completed nodes get no updates";
    UnloadGraph();
    e = LoadEffect(54, R"("positionCurveX": [[0, 0], [0.2, 1]], "keepScriptedFlag": false)");
    RunUntilCompleted(e, 1.0f);
    EXPECT_TRUE(e->Completed);
    EXPECT_FALSE(framing->get_AuxFlag());
}

// ---- 71 ----

TEST_F(CameraEffectTest, ReturnShotTwiceRunsOneShotAndRestoresTheLocks) {
    PlaceRig();
    FlyAway();
    framing->set_VerticalEdgeLock(false);  // saved and restored as it was
    LoadGraph(R"("effects": [{"Id": 1, "Name": "first", "EffectType": 71, "Component": {"fields": {"moveCurve": [[0, 0], [1, 1]]}}},
                             {"Id": 2, "Name": "second", "EffectType": 71, "Component": {"fields": {"moveCurve": [[0, 0], [1, 1]]}}}])");
    // Both effects run while the graph begins. The first marks a shot as in progress, and the
    // second finds that mark and completes without starting another.
    CES2Effect* first = system->GetEffects()[0].get();
    CES2Effect* second = system->GetEffects()[1].get();
    EXPECT_FALSE(first->Completed);
    EXPECT_TRUE(second->Completed) << "the second fires at once";
    EXPECT_TRUE(shot->get_IsPlaying());
    EXPECT_EQ(shot->get_Mode(), 0);
    EXPECT_TRUE(CES2ReturnCameraShotEffect::get_ShotInProgress());
    EXPECT_FALSE(framing->get_HorizontalEdgeLock());
    // Two releases to two characters make four events; a second round from the second effect would
    // make eight.
    ASSERT_EQ(edges.size(), 4u) << "both releases told both characters";
    RunUntilCompleted(first, 1.5f);
    EXPECT_TRUE(first->Completed);
    EXPECT_FALSE(CES2ReturnCameraShotEffect::get_ShotInProgress());
    EXPECT_TRUE(framing->get_HorizontalEdgeLock());
    // The vertical lock was off before the shot, so finding it off shows that the saved values are
    // put back, not that both locks are simply switched on.
    EXPECT_FALSE(framing->get_VerticalEdgeLock());
    // This is the position the rig is loaded at.
    EXPECT_LT(Vector3::Distance(camera->transform()->position(), Vector3(0, 1, -12)), 1e-3f) << "back where it left the framing";
}

TEST_F(CameraEffectTest, ReturnShotOutsideAShotCompletesWithinExecute) {
    PlaceRig();
    // The camera has not left the framing, so there is no shot to return from. The locks are still
    // released and restored, all before loading returns.
    CES2Effect* e = LoadEffect(71, R"("moveCurve": [[0, 0], [1, 1]])");
    EXPECT_TRUE(e->Completed);
    EXPECT_FALSE(shot->get_IsPlaying());
    EXPECT_EQ(edges.size(), 4u) << "the events were raised all the same";
    EXPECT_TRUE(framing->get_HorizontalEdgeLock());
    EXPECT_TRUE(framing->get_VerticalEdgeLock());
    EXPECT_FALSE(CES2ReturnCameraShotEffect::get_ShotInProgress());
}

TEST_F(CameraEffectTest, AReturnShotThatNeverEndsDoesNotBlockTheNextOne) {
    PlaceRig();
    FlyAway();
    CES2Effect* e = LoadEffect(71, R"("moveCurve": [[0, 0], [1, 1]])");
    ASSERT_FALSE(e->Completed);
    ASSERT_TRUE(CES2ReturnCameraShotEffect::get_ShotInProgress());
    // The level goes, and its camera with it, in the middle of the shot.
    UnloadGraph();
    rig.Discard();
    Step();
    // The static mark must give way once the camera playing the shot is gone; otherwise each later
    // return would take itself for the second one and complete without moving.
    EXPECT_FALSE(CES2ReturnCameraShotEffect::get_ShotInProgress()) << "its shot will never end";
    // The characters from the first call are still there, so only a new rig is placed.
    PlaceRig(false);
    FlyAway();
    e = LoadEffect(71, R"("moveCurve": [[0, 0], [1, 1]])");
    EXPECT_FALSE(e->Completed) << "the new level's return plays its shot";
    EXPECT_TRUE(shot->get_IsPlaying());
    RunUntilCompleted(e, 1.5f);
    EXPECT_TRUE(e->Completed);
}

// ---- 69, 70 ----

TEST_F(CameraEffectTest, PlayAndFollowShotsCompleteWhenTheShotEnds) {
    // Two kinds of shot on one rig: first a mode 1 shot following the girl, then a mode 2 shot to
    // another camera's pose. Either effect stays open until its shot is over.
    PlaceRig();
    CES2Effect* e = LoadEffect(70, R"("moveCurve": [[0, 0], [0.5, 1]], "cameraOffset": [0, 1, -8])", kGirlNode);
    EXPECT_FALSE(e->Completed);
    EXPECT_EQ(shot->get_Mode(), 1);
    EXPECT_TRUE(shot->get_Request().followTarget.SameHandle(girl->transform()));
    // No rate is given in the fields, so this is the effect's default.
    EXPECT_FLOAT_EQ(shot->get_Request().followRate, 3.0f);
    RunUntilCompleted(e, 1.0f);
    EXPECT_TRUE(e->Completed);
    UnloadGraph();

    // The post becomes the shot's camera, with its own field of view and depth of field, so the
    // request can be compared with known sources.
    const Ref<DepthOfFieldEffect> dof = GameObject::Find("Post")->AddComponent<DepthOfFieldEffect>();
    GameObject::Find("Post")->AddComponent<Camera>()->set_fieldOfView(30.0f);
    e = LoadEffect(69, R"("moveCurve": [[0, 0], [0.5, 1]])");
    EXPECT_TRUE(e->Completed) << "no shot camera: completes at once";
    Component<CES2PlayCameraShotEffect>()->shotCamera = GameObject::Find("Post")->GetComponent<Camera>();
    system->Teardown();
    // The first run completed the node for lack of a camera. The mark is cleared before the graph
    // begins again, so the next check speaks for the second run.
    e->Completed = false;
    system->Begin();
    EXPECT_FALSE(e->Completed);
    const CameraShotRequest& r = shot->get_Request();
    EXPECT_EQ(r.mode, 2);
    EXPECT_FLOAT_EQ(r.fieldOfView, 30.0f) << "a 16:9 screen keeps it";
    // Smoothness goes through ScaleUp on its way into the request, while the focal size and focal
    // distance are passed on unscaled.
    EXPECT_FLOAT_EQ(r.focusDistance, DepthOfFieldEffect::ScaleUp(dof->smoothness));
    EXPECT_FLOAT_EQ(r.dofValueA, dof->focalSize);
    EXPECT_FLOAT_EQ(r.dofValueB, dof->focalZDistance);
    RunUntilCompleted(e, 1.0f);
    EXPECT_TRUE(e->Completed);
    EXPECT_LT(Vector3::Distance(camera->transform()->position(), Vector3(6, 2, 0)), 1e-3f);
}

TEST_F(CameraEffectTest, FollowShotWithNothingToFollowDoesNotComplete) {
    PlaceRig();
    // No character is named on the node, so there is no follow target. No shot starts, the mode
    // stays 0, and the node stays open.
    CES2Effect* e = LoadEffect(70, R"("moveCurve": [[0, 0], [0.5, 1]])");
    Step(5);
    EXPECT_FALSE(e->Completed);
    EXPECT_EQ(shot->get_Mode(), 0);
}

// ---- 107, 110, 52, 68 ----

TEST_F(CameraEffectTest, ScreenEdgeLocksBothOffReleaseTheGirlThenTheFox) {
    // The edge events are raised only when both locks are off; with either lock on, the values are
    // stored and no event is sent.
    struct Case {
        bool a, b;
        std::size_t events;
    } cases[] = {{false, false, 2}, {true, false, 0}, {false, true, 0}, {true, true, 0}};
    for (const Case& k : cases) {
        PlaceRig();
        // The log runs on from earlier rounds, so it is emptied before the effect whose events are
        // counted.
        edges.clear();
        edgeSenders.clear();
        CES2Effect* e = LoadEffect(107, std::string(R"("edgeLockA": )") + (k.a ? "true" : "false") + R"(, "edgeLockB": )" +
                                            (k.b ? "true" : "false"));
        EXPECT_TRUE(e->Completed);
        EXPECT_EQ(framing->get_HorizontalEdgeLock(), k.a);
        EXPECT_EQ(framing->get_VerticalEdgeLock(), k.b);
        // An ASSERT because the lines below index into the log.
        ASSERT_EQ(edges.size(), k.events);
        if (k.events == 2) {
            EXPECT_TRUE(edges[0] == girl);
            EXPECT_TRUE(edges[1] == fox);
            EXPECT_TRUE(edgeSenders[0] == camera);
        }
        UnloadGraph();
        rig.Discard();
        characters.Discard();
        Step();
    }
}

TEST_F(CameraEffectTest, PassThroughShakeAndFullScreenOverlay) {
    PlaceRig();
    EXPECT_TRUE(LoadEffect(110, "")->Completed);
    UnloadGraph();

    CES2Effect* e = LoadEffect(52, R"("shakeCurve": [[0, 1], [0.5, 0]])");
    const Ref<CameraShake> shake = camera->GetComponent<CameraShake>();
    EXPECT_TRUE(e->Completed) << "does not wait for the shake";
    EXPECT_TRUE(shake->get_IsShaking());
    EXPECT_FLOAT_EQ(shake->get_Duration(), 0.5f);
    // Forty steps are about 0.67 s, past the 0.5 s of the curve, and the shake must have brought
    // its offset back to exactly zero.
    Step(40);
    EXPECT_FALSE(shake->get_IsShaking());
    EXPECT_EQ(framing->get_ShakePositionOffset(), Vector3());
    UnloadGraph();

    ui->set_HudShowing(true);
    // Needs at least one update before it completes, unlike the shake above, so the test steps
    // before checking.
    e = LoadEffect(68, R"("visible": false)");
    RunUntilCompleted(e, 0.1f);
    EXPECT_TRUE(e->Completed) << "changes on the first update";
    EXPECT_FALSE(camera->GetComponentInChildren<FullScreenOverlay>()->get_Visible());
    UnloadGraph();
    e = LoadEffect(68, R"("visible": true)");
    Step();
    EXPECT_TRUE(camera->GetComponentInChildren<FullScreenOverlay>()->get_Visible());
    // Showing the overlay also sets the manager's own flag, so the two must stay in agreement.
    EXPECT_TRUE(manager->get_OverlayShown());
}

TEST_F(CameraEffectTest, FullScreenOverlayWithoutAnAvatarCompletesWhenItRunsNotWhenItBegins) {
    // No rig is placed, so there is no main avatar when the graph begins. Completing at that point
    // would be wrong, because the node's trigger has not fired.
    PlaceCharacters();
    // A node that waits for an input: its Init runs when the graph begins, its Execute later.
    LoadGraph(R"("triggers": [{"Id": 1, "Name": "go", "TriggerType": 36, "Component": {"fields": {"eventId": 90}}}],
                 "effects": [{"Id": 2, "Name": "overlay", "EffectType": 68, "InputIds": [1], "Component": {"fields": {"visible": true}}}])");
    CES2Effect* e = FirstEffect();
    Step(3);
    EXPECT_FALSE(e->Completed) << "nothing asked for the overlay yet";
    // Fires the trigger that feeds the effect. Only now does it run, find no avatar and complete.
    Dispatch(90);
    Step(2);
    EXPECT_TRUE(e->Completed);
}

}  // namespace
}  // namespace cestest
