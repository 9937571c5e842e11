// The world press button (cs2dButton) and the video lock (LockMgr).
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/AudioSource.h"
#include "core/Physics.h"
#include "host/Constant.h"
#include "support/Fixture.h"
#include "touch/LockMgr.h"
#include "touch/cs2dButton.h"

namespace soothe::test {
namespace {

// Receives the button's messages, with and without their number.
class PressTarget : public Behaviour {
public:
    // Messages in the order they came, a number after a space when one was sent, so "Up 7" and
    // "Up" tell the two overloads apart.
    std::vector<std::string> calls;
    void Down() { calls.push_back("Down"); }
    void DownWith(int32_t n) { calls.push_back("Down " + std::to_string(n)); }
    void Up() { calls.push_back("Up"); }
    void UpWith(int32_t n) { calls.push_back("Up " + std::to_string(n)); }
    static void describe(Describer<PressTarget>& d) {
        d.action("Down", &PressTarget::Down);
        // One action name is registered twice, without and with a number; the recorded text shows
        // which of the two the button reached.
        d.action("Down", &PressTarget::DownWith);
        d.action("Up", &PressTarget::Up);
        d.action("Up", &PressTarget::UpWith);
    }
};
SOOTHE_REGISTER(PressTarget)

using Calls = std::vector<std::string>;

// kOn is the button's centre. kOff lies 4 units right and 4 down of it, well outside a sprite
// about 1.6 units wide.
const Vec3 kOn{2, 1, 0};
const Vec3 kOff{6, -3, 0};

// Each test builds a scene with make(), moves a finger or the mouse, then compares two records:
// the messages sent by name to the target node, and the events the button raises to its
// subscribers. They differ on purpose, since sliding off and on raises events but sends no
// message.
class PressButtonTest : public EngineTest {
protected:
    // A power-button sprite at kOn with a cs2dButton sending Down (press) and
    // Up (release, with itemNumber 7) to a PressTarget.
    void make(Json extra = Json::object(), std::vector<Json> more = {}) {
        Json button = {{"type", "cs2dButton"},
                       {"targetObject", "Target"},
                       {"ActionDown", "Down"},
                       {"ActionUp", "Up"},
                       {"itemNumber", 7},
                       {"buttonDownSound", "ButtonDown"},
                       {"buttonUpSound", "ButtonUp"},
                       {"buttonPressedSound", "ButtonPressed"}};
        // A test's own fields replace the defaults above, and a null value takes one away, as the
        // tests without sounds or target do.
        for (auto& [k, v] : extra.items()) button[k] = v;
        Json nodes = {cameraNode(),
                      {{"name", "Target"}, {"components", {{{"type", "PressTarget"}}}}},
                      {{"name", "Btn"},
                       {"position", {kOn.x, kOn.y, kOn.z}},
                       {"components", {{{"type", "SpriteRenderer"}, {"sprite", "power_off"}}, button}}}};
        for (auto& m : more) nodes.push_back(m);
        loadScene("buttons", {{"nodes", nodes}});
        // The button does its set-up in its first frame, so the collider is there before a test
        // touches it.
        frames(1);
        btn = node("Btn")->getComponent<cs2dButton>();
        target = node("Target")->getComponent<PressTarget>();
        // Some tests call make() several times on one fixture, so what an earlier round recorded
        // must not count in the next.
        events.clear();
        autoFire = 0;
        for (auto* ev : {&btn->ButtonDownEvent, &btn->ButtonUpEvent, &btn->ButtonPressedEvent}) {
            // The name is worked out here and captured by value, because the loop variable is gone
            // by the time the event fires.
            const char* name = ev == &btn->ButtonDownEvent ? "down" : ev == &btn->ButtonUpEvent ? "up" : "pressed";
            ev->subscribe([this, name](PressButton&) { events.push_back(name); });
        }
        btn->ButtonAutoFireEvent.subscribe([this](PressButton&) { ++autoFire; });
    }
    const Calls& calls() { return target->calls; }

    cs2dButton* btn = nullptr;
    PressTarget* target = nullptr;
    std::vector<std::string> events;
    int autoFire = 0;
};

TEST_F(PressButtonTest, FirstFrameAddsASpriteSizedThinColliderAndItsOwnAudioSource) {
    make();
    auto* box = node("Btn")->getComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_NEAR(box->size.x, 1.6f, 0.01f);
    EXPECT_NEAR(box->size.y, 1.6f, 0.01f);
    // The depth is fixed, not taken from the sprite: 0.2 around z 0 puts the button's face at z
    // -0.1, which the cover test relies on.
    EXPECT_FLOAT_EQ(box->size.z, 0.2f);
    auto* audio = node("Btn")->getComponent<AudioSource>();
    ASSERT_NE(audio, nullptr);
    EXPECT_FALSE(audio->playOnAwake);
    // The scene names no camera for the button, so it must have found the main one itself.
    EXPECT_EQ(btn->viewCamera, engine().mainCamera());
    EXPECT_EQ(btn->recordedSprite()->name, "power_off");
}

TEST_F(PressButtonTest, NoSoundsMeansNoAudioSource) {
    make({{"buttonDownSound", nullptr}, {"buttonUpSound", nullptr}, {"buttonPressedSound", nullptr}});
    EXPECT_EQ(node("Btn")->getComponent<AudioSource>(), nullptr);
}

TEST_F(PressButtonTest, ATapPressesGrowsInRealTimeAndCompletesOnRelease) {
    make();
    engine().time().timeScale = 0;  // presses work while the game is paused
    down(kOn);
    EXPECT_TRUE(btn->isButtonDown());
    EXPECT_TRUE(calls().empty());  // the press message waits for the grow animation
    frames(3);
    EXPECT_NEAR(node("Btn")->localScale.x, 1.1f, 1e-5);
    EXPECT_EQ(calls(), Calls{"Down"});
    EXPECT_GT(autoFire, 0);
    up(kOn);
    EXPECT_EQ(calls(), Calls{"Down"});  // shrinks back first
    // Starts above any scale expected here, so the first frame always replaces it.
    float least = 2;
    for (int i = 0; i < 4; ++i) {
        frames(1);
        least = std::min(least, node("Btn")->localScale.x);
    }
    // Up carries the 7 from itemNumber; Down comes bare because the scene sets no itemNumberDown.
    EXPECT_EQ(calls(), (Calls{"Down", "Up 7"}));
    EXPECT_EQ(events, (Calls{"down", "up", "pressed"}));
    // The shrink carries on as a spring under its size and settles within the wait.
    for (int i = 0; i < 14; ++i) {
        frames(1);
        least = std::min(least, node("Btn")->localScale.x);
    }
    EXPECT_LT(least, 0.98f);
    EXPECT_FLOAT_EQ(node("Btn")->localScale.x, 1.0f);
}

TEST_F(PressButtonTest, WithTargetScaleOneTheFirstPressActsInTheFrameOfTheTouch) {
    // A target scale of 1 leaves nothing to grow or shrink, so messages need no animation frames.
    // Other tests set it for the same reason.
    make({{"targetScale", 1}});
    down(kOn);
    EXPECT_EQ(calls(), Calls{"Down"});
    EXPECT_EQ(events, Calls{"down"});
    EXPECT_FLOAT_EQ(node("Btn")->localScale.x, 1.0f);
    up(kOn);
    EXPECT_EQ(calls(), (Calls{"Down", "Up 7"}));
    EXPECT_FLOAT_EQ(node("Btn")->localScale.x, 1.0f);
}

TEST_F(PressButtonTest, OnlyAColliderNearerThanTheButtonCoversIt) {
    struct Case {
        float coverZ;  // centre of a 0.2-deep box over the button, whose own face is at z -0.1
        bool pressed;
    };
    // Covered only when the cover's face is nearer than the button's hit minus 0.01.
    for (const Case c : {Case{-1.0f, false}, Case{-0.005f, true}, Case{1.0f, true}}) {
        // gtest runs these once per test, not per row, so the loop calls them itself to give each
        // case a fresh engine.
        TearDown();
        SetUp();
        // The button's face is at -0.1, so a cover must have its face before -0.11. Centred at -1
        // the face is at -1.1 and covers; at -0.005 it is at -0.105, nearer than the button but
        // within the margin, so the press goes through; at 1 it is at 0.9, behind.
        make({{"targetScale", 1}}, {{{"name", "Cover"},
                                     {"position", {kOn.x, kOn.y, c.coverZ}},
                                     {"components", {{{"type", "BoxCollider"}, {"size", {2, 2, 0.2}}}}}}});
        // A finger numbered 3 with no others down: the press must not depend on the first finger
        // being number 0.
        engine().input().fingerDown(3, screen(kOn));
        frames(1);
        EXPECT_EQ(calls().size(), c.pressed ? 1u : 0u) << "cover at z " << c.coverZ;
        EXPECT_EQ(btn->isButtonDown(), c.pressed);
    }
}

TEST_F(PressButtonTest, SlidingOffAndBackOnFollowsTheFingerWithoutANewPressMessage) {
    make();
    down(kOn);
    frames(3);
    moveTo(kOff);
    frames(3);
    EXPECT_FLOAT_EQ(node("Btn")->localScale.x, 1.0f);
    // Counted only after the slide-off has settled, so firing from the time on the button does not
    // blur the comparison.
    const int firedWhileOn = autoFire;
    frames(5);
    EXPECT_EQ(autoFire, firedWhileOn);  // no auto-fire while off
    moveTo(kOn);
    frames(3);
    EXPECT_NEAR(node("Btn")->localScale.x, 1.1f, 1e-5);
    up(kOn);
    frames(4);
    EXPECT_EQ(calls(), (Calls{"Down", "Up 7"}));
    // Each slide over the edge raises its own up or down, while pressed comes once, for the
    // release on the button.
    EXPECT_EQ(events, (Calls{"down", "up", "down", "up", "pressed"}));
}

TEST_F(PressButtonTest, LiftingOutsideCompletesNothing) {
    make();
    down(kOn);
    frames(3);
    moveTo(kOff);
    frames(3);
    up(kOff);
    frames(2);
    EXPECT_EQ(calls(), Calls{"Down"});
    // The up comes from sliding off, not from lifting; without pressed and without the Up message
    // the press counts as abandoned.
    EXPECT_EQ(events, (Calls{"down", "up"}));
    EXPECT_FALSE(btn->isButtonDown());
}

TEST_F(PressButtonTest, ButtonStaysBusyForPressedWaitTimeInRealTime) {
    // With the down message off, each completed tap adds exactly one call, so the size of the list
    // counts the taps that got through.
    make({{"targetScale", 1}, {"ActionDown", ""}});
    // A wait measured in game time would never end at scale 0, and the third tap would be ignored
    // like the second.
    engine().time().timeScale = 0;
    tap(kOn);
    EXPECT_EQ(calls(), Calls{"Up 7"});
    frames(6);  // 0.13 s after the press
    tap(kOn);
    EXPECT_EQ(calls().size(), 1u);
    frames(12);  // past 0.3 s of real time, though no game time has passed
    tap(kOn);
    EXPECT_EQ(calls().size(), 2u);
}

TEST_F(PressButtonTest, MessagesCarryTheirNumberOnlyWhenItIsNotZero) {
    struct Case {
        int32_t down, up;
        Calls expected;
    };
    // Zero picks the overload without a number, and each direction decides for itself. The -2
    // shows that the test is for not zero, rather than for above zero.
    const Case cases[] = {
        {0, 0, {"Down", "Up"}},
        {5, 7, {"Down 5", "Up 7"}},
        {-2, 0, {"Down -2", "Up"}},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        make({{"targetScale", 1}, {"itemNumberDown", c.down}, {"itemNumber", c.up}});
        tap(kOn);
        EXPECT_EQ(calls(), c.expected);
    }
}

TEST_F(PressButtonTest, MessagesNeedATargetAndANameAndAReceiver) {
    // An empty name is simply not sent, while a name the target does not know is sent and logged
    // as having no receiver.
    make({{"targetScale", 1}, {"ActionDown", ""}, {"ActionUp", "NoSuchAction"}});
    tap(kOn);
    EXPECT_TRUE(calls().empty());
    EXPECT_TRUE(log.contains("\"NoSuchAction\" has no receiver"));
    TearDown();
    SetUp();
    make({{"targetScale", 1}, {"targetObject", nullptr}});
    tap(kOn);
    EXPECT_TRUE(calls().empty());
    EXPECT_EQ(events, (Calls{"down", "up", "pressed"}));  // the events still come
}

TEST_F(PressButtonTest, TheMouseDrivesThePressWhenMultiTouchIsOff) {
    make({{"targetScale", 1}});
    engine().input().multiTouchEnabled = false;
    down(kOn);
    EXPECT_EQ(calls(), Calls{"Down"});
    moveTo(kOff);
    moveTo(kOn);
    up(kOn);
    EXPECT_EQ(calls(), (Calls{"Down", "Up 7"}));
    // Going off and back adds an up and a down event but no second Down message, the same as with
    // a finger.
    EXPECT_EQ(events, (Calls{"down", "up", "down", "up", "pressed"}));
}

TEST_F(PressButtonTest, DeactivatingStopsAPressAndEnablingMakesTheButtonIdle) {
    make({{"targetScale", 1}});
    down(kOn);
    EXPECT_TRUE(btn->isButtonDown());
    node("Btn")->setActive(false);
    // The finger lifts while the node is inactive, so the release never reaches the button and no
    // Up may follow, not even after it is enabled again.
    up(kOn);
    node("Btn")->setActive(true);
    EXPECT_FALSE(btn->isButtonDown());
    EXPECT_EQ(calls(), Calls{"Down"});
    tap(kOn);
    // The second Down and the Up belong to the new tap; the broken-off press left no busy wait
    // that would swallow it.
    EXPECT_EQ(calls(), (Calls{"Down", "Down", "Up 7"}));
}

// ---------------------------------------------------------------- LockMgr

class LockMgrTest : public EngineTest {
protected:
    // A lock button under its overlay; a bridge when reward is set.
    void make(std::optional<bool> reward, int32_t stored) {
        // Stored before the scene loads, so the lock's first check already sees it. Number 3 in
        // the scene goes with the key "lock3", and a negative value stands for no key at all.
        if (stored >= 0) engine().prefs().setInt("lock3", stored);
        Json nodes = {cameraNode(),
                      {{"name", "Overlay"},
                       {"children",
                        {{{"name", "Lock"},
                          {"position", {kOn.x, kOn.y, 0}},
                          {"components",
                           {{{"type", "SpriteRenderer"}, {"sprite", "power_off"}},
                            {{"type", "LockMgr"}, {"lockNum", 3}, {"targetScale", 1}}}}}}}}};
        if (reward)
            nodes.push_back({{"name", "Bridge"}, {"components", {{{"type", "Constant"}, {"bReward", *reward}}}}});
        // The bridge comes first, as it does from start-up.
        if (reward) std::swap(nodes[1], nodes[2]);
        loadScene("lock", {{"nodes", nodes}});
        frames(1);
    }
    // The overlay is the lock button's parent, so hiding it hides the button too.
    bool shown() { return node("Overlay")->activeSelf(); }
};

TEST_F(LockMgrTest, TheOverlayShowsOnlyWhileVideosAreOfferedAndTheItemIsLocked) {
    struct Case {
        std::optional<bool> reward;
        int32_t stored;  // -1: no key
        bool shown;
    };
    // Only a stored 1 counts as unlocked: 0, 2 and a missing key all keep the overlay up while
    // videos are offered.
    const Case cases[] = {
        {false, -1, false},
        {false, 0, false},
        {false, 1, false},  // no videos: no lock, whatever is
                            // stored
        {true, -1, true},
        {true, 0, true},
        {true, 2, true},
        {true, 1, false},
        {std::nullopt, -1, false},  // no bridge counts as no videos
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        make(c.reward, c.stored);
        EXPECT_EQ(shown(), c.shown) << "reward " << (c.reward ? int(*c.reward) : -1) << " stored " << c.stored;
    }
}

TEST_F(LockMgrTest, AWatchedVideoUnlocksForGoodAndReplacesEarlierListeners) {
    make(true, -1);
    ASSERT_TRUE(shown());
    int stale = 0;
    // Added after the scene is up and before the tap, so the count stays 0 only if the press
    // clears earlier listeners before it adds its own.
    Constant::instance->rewardEvent.addListener([&stale] { ++stale; });
    engine().input().pointerDown(engine().worldToScreen(kOn));
    frames(1);
    engine().input().pointerUp(engine().worldToScreen(kOn));
    frames(1);
    EXPECT_TRUE(log.has("点击激励"));
    EXPECT_EQ(stale, 0);
    // The reward arrives within the two frames of the tap here; the late host below covers an
    // answer that comes after the scene has gone.
    EXPECT_EQ(engine().prefs().getInt("lock3"), 1);
    EXPECT_FALSE(shown());
    EXPECT_FALSE(node("Lock")->getComponent<LockMgr>()->isButtonDown());  // hidden: no busy wait
    node("Overlay")->setActive(true);                                     // enabling again checks the key
    EXPECT_FALSE(shown());
}

// A host that offers videos, takes the request and answers later.
class LateHost : public HostBridge {
public:
    std::vector<std::string> calls;
    bool attached() const override { return true; }
    void callVoid(const std::string& m) override { calls.push_back(m); }
    // The number is kept in the record, so the test can check the argument of the video request as
    // well as its name.
    void callVoid(const std::string& m, int32_t a) override { calls.push_back(m + " " + std::to_string(a)); }
    void callVoid(const std::string& m, const std::string&) override { calls.push_back(m); }
    int32_t callInt(const std::string&) override { return 0; }
    bool callBool(const std::string&) override { return true; }
    std::string callText(const std::string&) override { return ""; }
};

TEST_F(LockMgrTest, AVideoWatchedAfterTheLockSceneIsLeftStillUnlocks) {
    LateHost host;
    EngineConfig c = testConfig();
    c.host = &host;
    // The old engine goes before the new one is built. Assigning alone would construct the second
    // while the first still lives, with Constant::instance shared by both.
    engine_.reset();
    engine_ = std::make_unique<Engine>(c);
    make(true, -1);
    ASSERT_TRUE(shown());
    engine().dontDestroyOnLoad(node("Bridge"));  // the bridge outlives scenes, as the game's does
    engine().input().pointerDown(engine().worldToScreen(kOn));
    frames(1);
    engine().input().pointerUp(engine().worldToScreen(kOn));
    frames(1);
    ASSERT_EQ(host.calls, std::vector<std::string>{"openVideo 0"});
    // No key was stored, so 0 is what a missing key reads as: asking for the video must not unlock
    // anything by itself.
    EXPECT_EQ(engine().prefs().getInt("lock3"), 0);  // not yet watched
    loadScene("elsewhere", {{"nodes", {cameraNode()}}});
    // Makes sure the lock really went with its scene, or the unlock below could be the work of a
    // button still alive.
    ASSERT_EQ(engine().find("Lock", true), nullptr);
    ASSERT_NE(Constant::instance.get(), nullptr);
    // The listener added by the tap has outlived its button, so it must write the key without
    // touching the destroyed lock or its overlay.
    Constant::instance->rewardEvent.invoke();  // the host's answer, as the reward node passes it on
    EXPECT_EQ(engine().prefs().getInt("lock3"), 1);
}

}  // namespace
}  // namespace soothe::test
