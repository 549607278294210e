#include <string>
#include <utility>
#include <vector>

#include "engine/Animator.h"
#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFind.h"
#include "engine_test_util.h"

namespace {
// The trailing underscore keeps the fixture's name apart from the engine's Physics, which the test
// bodies call.
class Physics_ : public EngineTest {};

// The position is the centre of the box, so a default box at z = 5 has its front face at 4.5. The
// layer is a plain index; ray masks select it as 1 << layer.
GameObject* Box(const char* name, Vec3 pos, int layer, Vec3 size = Vec3::One()) {
    auto* go = GameObject::Create(name);
    go->transform.SetPosition(pos);
    go->layer = layer;
    go->AddComponent<BoxCollider>()->size = size;
    return go;
}
}  // namespace

TEST_F(Physics_, RaySeesOnlyItsLayerMaskAndTheNearestHit) {
    Box("near", {0, 0, 5}, 3);
    Box("far", {0, 0, 10}, 8);
    Ray ray{{0, 0, 0}, {0, 0, 1}};
    RaycastHit hit;
    // Without a mask the ray sees both layers, 3 and 8, and must choose the nearer box.
    ASSERT_TRUE(Physics::Raycast(ray, hit));
    EXPECT_EQ(hit.collider->name(), "near");
    EXPECT_FLOAT_EQ(hit.distance, 4.5f);
    // The mask leaves out layer 3, so the ray passes through the near box and meets the far one at
    // 10 - 0.5 = 9.5.
    ASSERT_TRUE(Physics::Raycast(ray, hit, Physics::kInfinity, 1 << 8));
    EXPECT_EQ(hit.collider->name(), "far");
    EXPECT_FLOAT_EQ(hit.point.z, 9.5f);
    EXPECT_FALSE(Physics::Raycast(ray, hit, Physics::kInfinity, 1 << 5));
    EXPECT_FALSE(Physics::Raycast(ray, hit, 4.0f, 1 << 3));  // beyond max distance
}

TEST_F(Physics_, RotatedScaledBoxAndInactiveColliders) {
    auto* go = Box("rot", {0, 0, 0}, 0, {1, 1, 1});
    // Scaled to 4 along x, the box reaches 2 from its centre. The quarter turn about y lays that
    // side along z, so the ray meets it at z = -2; without the turn it would be -0.5.
    go->transform.SetLocalScale({4, 1, 1});
    go->transform.SetLocalRotation(Quat::Euler(0, 90, 0));  // long side now along z
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({{0, 0, -10}, {0, 0, 1}}, hit));
    EXPECT_NEAR(hit.point.z, -2.0f, 1e-4f);
    go->SetActive(false);
    EXPECT_FALSE(Physics::Raycast({{0, 0, -10}, {0, 0, 1}}, hit));
}

TEST_F(Physics_, CameraRayThroughTheScreenCentreAndBack) {
    Screen::Set(1080, 2340, 440);
    auto* cam = GameObject::Create("cam")->AddComponent<Camera>();
    cam->transform()->SetPosition({0, 10, -10});
    cam->transform()->LookAt({0, 0, 0});
    // The board is 1 thick and centred at y = -0.5, which puts its top at y = 0. The camera looks
    // at the origin, so the ray through the middle pixel, half of 1080 by 2340, must land there.
    Box("board", {0, -0.5f, 0}, 8, {20, 1, 20});
    Ray r = cam->ScreenPointToRay({540, 1170, 0});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(r, hit, Physics::kInfinity, 1 << 8));
    EXPECT_NEAR(hit.point.x, 0, 1e-3f);
    EXPECT_NEAR(hit.point.z, 0, 1e-3f);
    // A round trip: the point lies on the board's top, so projecting it to the screen and casting
    // a ray back through that pixel must return the same x and z.
    Vec3 back = cam->WorldToScreenPoint({3, 0, 2});
    Ray r2 = cam->ScreenPointToRay(back);
    ASSERT_TRUE(Physics::Raycast(r2, hit, Physics::kInfinity, 1 << 8));
    EXPECT_NEAR(hit.point.x, 3, 1e-3f);
    EXPECT_NEAR(hit.point.z, 2, 1e-3f);
}

namespace {
// Sits on the animator's own object and keeps each event's name with the game time at which it
// arrived. It also checks every event's id against its name, so each test using it covers that
// too.
struct EventSink : Component {
    std::vector<std::pair<std::string, float>> got;
    void OnAnimationEvent(const AnimationEvent& e) override {
        EXPECT_EQ(e.id, Animator::EventId(e.function)) << "the id stands for its name";
        got.emplace_back(e.function, static_cast<float>(Time::time));
    }
};
}  // namespace

TEST_F(Physics_, AnimatorRaisesClipEventsOncePerPassAndRestartsOnPlay) {
    auto* go = GameObject::Create("model");
    auto* anim = go->AddComponent<Animator>();
    auto* sink = go->AddComponent<EventSink>();
    anim->AddState({"Idle", 1.0f, true, {}});
    anim->AddState({"Attack", 0.5f, true, {{0.3f, "Attack"}}});
    anim->AddState({"Die", 0.4f, false, {{0.1f, "Fall"}}});
    anim->Play("Attack");
    // Events at 0.3 in a 0.5 s loop are due at 0.3 and 0.8. The tolerance of 0.021 is just over
    // one 0.02 s frame, because an event is raised by the frame that reaches it.
    Frames(50);  // 1.0 s: two loops of 0.5 s
    ASSERT_EQ(sink->got.size(), 2u);
    EXPECT_EQ(sink->got[0].first, "Attack");
    EXPECT_NEAR(sink->got[0].second, 0.3f, 0.021f);
    EXPECT_NEAR(sink->got[1].second, 0.8f, 0.021f);
    EXPECT_EQ(anim->loopCount(), 2);
    anim->Play("Die");
    // 100 frames are 2 s, five times the clip's length, so a repeated event would show. The total
    // of 3 is the two attacks plus one fall.
    Frames(100);
    EXPECT_EQ(sink->got.size(), 3u);  // a non-looping clip fires once and holds its end
    EXPECT_EQ(anim->stateName(), "Die");
    EXPECT_FLOAT_EQ(anim->time(), 0.4f);
}

// Events on the edges of a clip and of a frame, with frames of a quarter of a second so that
// every time is exact: an event at 0 fires on the first update after Play and at every loop,
// one a frame ends on fires in that frame and not again in the next, one at the very end of a
// clip that does not loop fires once.
TEST_F(Physics_, ClipEventsOnTheEdgesOfClipsAndFramesFireOnceEach) {
    struct Case {
        AnimationState state;
        std::vector<std::pair<std::string, int>> fired;  // event, frame
    };
    // In "Loop", frame 4 ends at 1.0, where the clip wraps, so "start" fires there and again in
    // frame 8, while "mid" falls in frames 2 and 6. In "Once", the end is reached in frame 4 and
    // held through frame 8 without firing again.
    const std::vector<Case> cases = {
        {{"Loop", 1, true, {{0, "start"}, {0.5f, "mid"}}},
         {{"start", 1}, {"mid", 2}, {"start", 4}, {"mid", 6}, {"start", 8}}},
        {{"Once", 1, false, {{0, "start"}, {1, "end"}}}, {{"start", 1}, {"end", 4}}},
        {{"Late", 1, false, {{0.75f, "late"}}}, {{"late", 3}}},
    };
    for (const Case& c : cases) {
        // The fixture's set-up runs once per test, not per case, so the engine is reset here
        // before each case builds its own model.
        Engine::Reset();
        auto* go = GameObject::Create("model");
        auto* anim = go->AddComponent<Animator>();
        auto* sink = go->AddComponent<EventSink>();
        anim->AddState(c.state);
        anim->Play(c.state.name);
        std::vector<std::pair<std::string, int>> fired;
        for (int frame = 1; frame <= 8; ++frame) {
            // Emptied before each frame, so whatever the sink holds afterwards belongs to that
            // frame number. The recorded times are not used here.
            sink->got.clear();
            Frames(1, 0.25f);
            for (const auto& [name, at] : sink->got) fired.emplace_back(name, frame);
        }
        EXPECT_EQ(fired, c.fired) << c.state.name;
    }
}

// A clip played backwards over an event and then forwards again raises the event again.
TEST_F(Physics_, AClipRunBackOverAnEventRaisesItOnTheWayForward) {
    auto* go = GameObject::Create("model");
    auto* anim = go->AddComponent<Animator>();
    auto* sink = go->AddComponent<EventSink>();
    anim->AddState({"Loop", 1, true, {{0.5f, "mid"}}});
    anim->Play("Loop");
    Frames(3, 0.25f);  // 0.75: past the event once
    ASSERT_EQ(sink->got.size(), 1u);
    anim->SetSpeed(-2);
    Frames(1, 0.25f);  // back to 0.25
    EXPECT_FLOAT_EQ(anim->time(), 0.25f);
    anim->SetSpeed(1);
    Frames(1, 0.25f);  // forward onto 0.5
    EXPECT_EQ(sink->got.size(), 2u);
}

// A clip that does not loop holds its end without any frame changing it, and still answers
// at once when it is played again, run back, or its object comes back from the pool.
TEST_F(Physics_, AClipHoldingItsEndWakesWhenPlayedRunBackOrReenabled) {
    auto* go = GameObject::Create("model");
    auto* anim = go->AddComponent<Animator>();
    auto* sink = go->AddComponent<EventSink>();
    anim->AddState({"Idle", 2, true, {}});
    anim->AddState({"Once", 1, false, {{0.5f, "mid"}}});
    anim->Play("Once");
    Frames(8, 0.25f);  // to the end at frame 4, then held
    EXPECT_EQ(sink->got.size(), 1u);
    EXPECT_EQ(anim->time(), 1.0f);

    anim->Play("Once");  // again from the start
    Frames(2, 0.25f);
    EXPECT_EQ(anim->time(), 0.5f);
    EXPECT_EQ(sink->got.size(), 2u);
    Frames(4, 0.25f);
    EXPECT_EQ(anim->time(), 1.0f);

    anim->SetSpeed(-1);  // back from the end, over the event without raising it
    Frames(3, 0.25f);
    EXPECT_EQ(anim->time(), 0.25f);
    EXPECT_EQ(sink->got.size(), 2u);
    anim->SetSpeed(1);
    Frames(1, 0.25f);
    EXPECT_EQ(sink->got.size(), 3u) << "forward onto the event again";
    Frames(4, 0.25f);
    EXPECT_EQ(anim->time(), 1.0f);

    go->SetActive(false);  // a pooled figure put away and taken out again
    go->SetActive(true);
    EXPECT_EQ(anim->stateName(), "Idle");
    Frames(3, 0.25f);
    EXPECT_EQ(anim->time(), 0.75f);
}

TEST_F(Physics_, AnimationEventIdsAreOnePerNameAndNeverZero) {
    const AnimationEventId attack = Animator::EventId("Attack"), fall = Animator::EventId("Fall");
    EXPECT_NE(attack, 0u);
    EXPECT_NE(fall, 0u);
    EXPECT_NE(attack, fall);
    // The string is put together at run time, so the id has to come from the characters and not
    // from the address of a literal.
    EXPECT_EQ(Animator::EventId(std::string("Att") + "ack"), attack);
    EXPECT_NE(Animator::EventId("attack"), attack) << "names are case-sensitive";
    auto* anim = GameObject::Create("model")->AddComponent<Animator>();
    // The events are given as 0.3 then 0.1 and come back in time order, so index 0 is "Attack".
    const AnimationState& s = anim->AddState({"Die", 0.4f, false, {{0.3f, "Fall"}, {0.1f, "Attack"}}});
    EXPECT_EQ(s.events[0].id, attack) << "sorted by time, each with its own id";
    EXPECT_EQ(s.events[1].id, fall);
}

TEST_F(Physics_, ButtonClicksOnReleaseOverItAndBackdropsBlock) {
    Screen::Set(1080, 1920, 440);
    auto* canvasGo = GameObject::Create("canvas");
    canvasGo->AddComponent<Canvas>();
    canvasGo->AddComponent<RectTransform>();
    auto* btnGo = GameObject::Create("btn", &canvasGo->transform);
    auto* rt = btnGo->AddComponent<RectTransform>();
    rt->sizeDelta = {200, 100};
    btnGo->AddComponent<Image>();
    int clicks = 0;
    btnGo->AddComponent<Button>()->AddListener([&] { ++clicks; });

    // Press and release are both queued before any tick; the two ticks let them be handled before
    // the count is read.
    auto tap = [](float x, float y, float upX, float upY) {
        Input::QueuePointer(Input::EventType::Down, x, y);
        Input::QueuePointer(Input::EventType::Up, upX, upY);
        Engine::Tick(0.02f);
        Engine::Tick(0.02f);
    };
    // The release is 5 pixels from the press but still on the 200 by 100 button at the screen
    // centre, so a small drift keeps the click.
    tap(540, 960, 545, 965);
    EXPECT_EQ(clicks, 1);
    tap(540, 960, 900, 1500);  // released elsewhere: no click
    EXPECT_EQ(clicks, 1);
    tap(100, 100, 100, 100);  // missed
    EXPECT_EQ(clicks, 1);

    // Created after the button under the same canvas and stretched over it, the backdrop takes the
    // pointer first. It has an Image but no Button, so the tap that clicked before now leaves the
    // count at 1.
    auto* backdrop = GameObject::Create("backdrop", &canvasGo->transform);
    backdrop->AddComponent<RectTransform>()->Stretch();
    backdrop->AddComponent<Image>();
    tap(540, 960, 540, 960);
    EXPECT_EQ(clicks, 1);
}

// The UI's own component lookup answers exactly as GetComponent does, for every asked type,
// on objects with several components (a Graphic found through its subclass), twice over.
TEST_F(Physics_, UiLookupAnswersAsGetComponent) {
    auto* canvasGo = GameObject::Create("canvas");
    canvasGo->AddComponent<Canvas>();
    canvasGo->AddComponent<CanvasGroup>();
    auto* button = GameObject::Create("button", &canvasGo->transform);
    button->AddComponent<RectTransform>();
    button->AddComponent<Image>();
    button->AddComponent<Button>();
    auto* label = GameObject::Create("label", &button->transform);
    label->AddComponent<RectTransform>();
    label->AddComponent<Text>();
    auto* bare = GameObject::Create("bare", &label->transform);
    // The second pass repeats every question, so an answer that changed once it had been asked
    // before would be caught.
    for (int pass = 0; pass < 2; ++pass)
        for (GameObject* o : {canvasGo, button, label, bare}) {
            SCOPED_TRACE(o->name);
            EXPECT_EQ(UiFind::Get<Graphic>(o), o->GetComponent<Graphic>());
            EXPECT_EQ(UiFind::Get<Image>(o), o->GetComponent<Image>());
            EXPECT_EQ(UiFind::Get<Text>(o), o->GetComponent<Text>());
            EXPECT_EQ(UiFind::Get<RectTransform>(o), o->GetComponent<RectTransform>());
            EXPECT_EQ(UiFind::Get<Button>(o), o->GetComponent<Button>());
            EXPECT_EQ(UiFind::Get<CanvasGroup>(o), o->GetComponent<CanvasGroup>());
            EXPECT_EQ(UiFind::InParent<Canvas>(o), o->GetComponentInParent<Canvas>());
            EXPECT_EQ(UiFind::InParent<Graphic>(o), o->GetComponentInParent<Graphic>());
        }
    // The comparisons above would also hold if both lookups returned null, so these two lines
    // demand real answers: a Text found as a Graphic, and a Canvas three levels up.
    EXPECT_NE(UiFind::Get<Graphic>(label), nullptr);
    EXPECT_EQ(UiFind::InParent<Canvas>(bare), canvasGo->GetComponent<Canvas>());
}

TEST_F(Physics_, ColliderListKeepsCreationOrderAndDropsDestroyedOnes) {
    GameObject* a = Box("a", {0, 0, 5}, 0);
    GameObject* b = Box("b", {0, 0, 5}, 0);  // same place: the earlier one wins the tie
    Box("c", {0, 0, 9}, 0);
    // Joins the names in list order, so one string shows both who is listed and in what order.
    auto names = [] {
        std::string s;
        for (const BoxCollider* col : BoxCollider::All()) s += col->name();
        return s;
    };
    EXPECT_EQ(names(), "abc");
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({{0, 0, 0}, {0, 0, 1}}, hit));
    EXPECT_EQ(hit.collider->name(), "a");
    // Disabled: still listed (walks keep their order) but no longer hit.
    a->GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_EQ(names(), "abc");
    ASSERT_TRUE(Physics::Raycast({{0, 0, 0}, {0, 0, 1}}, hit));
    EXPECT_EQ(hit.collider->name(), "b");
    GameObject::Destroy(b);
    EXPECT_EQ(names(), "abc");  // destruction waits for the end of the frame
    Frames(1);
    EXPECT_EQ(names(), "ac");
    // With a disabled and b gone, the ray goes on to the box at z = 9.
    ASSERT_TRUE(Physics::Raycast({{0, 0, 0}, {0, 0, 1}}, hit));
    EXPECT_EQ(hit.collider->name(), "c");
}
