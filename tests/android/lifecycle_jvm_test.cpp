// The activity's lifecycle through Java into the game's Runtime: pause
// (sound off, saved, no steps) and resume, the Back key, low memory; and
// the whole game started through GamePlayer.start against the Java host.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "JvmFixture.h"
#include "app/Options.h"
#include "app/Runtime.h"
#include "core/AudioMixer.h"
#include "core/MemoryPrefsStorage.h"
#include "core/Prefs.h"
#include "platform/android/JavaText.h"
#include "platform/android/Natives.h"
#include "platform/android/RuntimeLoop.h"
#include "support/Speaker.h"

namespace soothe::test {
namespace {

class JvmRuntimeTest : public ::testing::Test, public JavaSide {
protected:
    void SetUp() override { openJava(); }
    void TearDown() override {
        closeJava();
        game.reset();
        loop.reset();
        runtime.reset();
    }
    // The game on `scene` (a developer start), the natives driving it.
    void open(const std::string& scene) {
        Options o;
        o.dataDir = SOOTHE_DATA_DIR;
        o.assetDir = SOOTHE_ASSET_DIR;
        o.scene = scene;
        Platform p;
        p.host = host.get();
        p.prefs = &store;
        p.sound = &speaker;
        android::setCurrentGame(nullptr);
        game.reset();
        loop.reset();
        runtime.reset();  // one engine at a time
        runtime = std::make_unique<Runtime>(o, p, nullptr);
        std::string error;
        ASSERT_TRUE(runtime->start(error)) << error;
        loop = std::make_unique<android::RuntimeLoop>(*runtime);
        game = std::make_unique<android::AndroidGame>(*loop, android::hostInbox());
        android::setCurrentGame(game.get());
    }
    Engine& engine() { return runtime->engine(); }
    bool fromJava(const char* call) { return callStatic(android::kPlayerClass, call, "()V"); }
    void javaFrames(int n) {
        for (int i = 0; i < n; ++i) javaFrame();
    }
    // Plays a tone and shows whether any of it reaches the device.
    bool soundReachesTheDevice() {
        engine().audio().advance(0.1);
        return engine().audio().queuedFrames() > 0;
    }

    MemoryPrefsStorage store;
    Speaker speaker;
    std::unique_ptr<Runtime> runtime;
    std::unique_ptr<android::RuntimeLoop> loop;
    std::unique_ptr<android::AndroidGame> game;
    LogCapture log;
};

TEST_F(JvmRuntimeTest, PauseFromJavaSilencesSavesAndStopsTheGameUntilResume) {
    open("ZUPScene3");
    AudioClip tone;
    tone.samples.assign(48000, 0.25f);
    engine().audio().start(&tone, 1, true, 0);
    javaFrames(3);
    engine().prefs().setInt("TotalCoin", 40);

    ASSERT_TRUE(fromJava("pause"));
    EXPECT_TRUE(runtime->paused());
    EXPECT_EQ(Prefs(&store).getInt("TotalCoin"), 40) << "saved when the game left";
    EXPECT_FALSE(soundReachesTheDevice());
    const double game = engine().time().unscaledTime;
    const int pumps = speaker.pumps;
    javaFrames(60);
    EXPECT_EQ(engine().time().unscaledTime, game) << "no steps while paused";
    EXPECT_EQ(speaker.pumps, pumps);

    ASSERT_TRUE(fromJava("resume"));
    javaFrame();
    EXPECT_EQ(runtime->lastSteps(), 1);
    EXPECT_GT(engine().time().unscaledTime, game);
    EXPECT_TRUE(soundReachesTheDevice());
}

TEST_F(JvmRuntimeTest, APauseFromTheUiThreadHoldsFromTheStartOfTheNextFrame) {
    open("ZUPScene3");
    javaFrame();
    ASSERT_TRUE(fromUiThread("pause"));
    EXPECT_FALSE(runtime->paused()) << "nothing runs on the UI thread";
    javaFrame();
    EXPECT_TRUE(runtime->paused());
    EXPECT_EQ(runtime->lastSteps(), 0) << "the frame it arrived in already ran no step";
    ASSERT_TRUE(fromUiThread("resume"));
    javaFrame();
    EXPECT_FALSE(runtime->paused());
    EXPECT_EQ(runtime->lastSteps(), 1);
}

TEST_F(JvmRuntimeTest, BackFromJavaIsTheGamesBackKeyAndAnswersWhetherItWentBack) {
    struct Case {
        const char* scene;
        bool wentBack;
        const char* after;  // the scene a frame later
    };
    for (const Case c : {Case{"ZUPScene2", true, "ZUPScene1"}, Case{"ZUPScene1", false, "ZUPScene1"}}) {
        SCOPED_TRACE(c.scene);
        open(c.scene);
        javaFrame();
        EXPECT_EQ(javaBack(), c.wentBack);
        javaFrame();
        EXPECT_EQ(engine().activeSceneName(), c.after);
    }
    open("ZUPScene3");
    javaFrame();
    SceneNode* panel = engine().find("PausePanel", true);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(javaBack());
    EXPECT_TRUE(panel->activeSelf()) << "the toy's pause menu";
    EXPECT_TRUE(javaBack());
    EXPECT_FALSE(panel->activeSelf());
    // From the UI thread: taken for the next frame.
    ASSERT_TRUE(fromUiThread("back"));
    EXPECT_FALSE(panel->activeSelf());
    javaFrame();
    EXPECT_TRUE(panel->activeSelf());
}

TEST_F(JvmRuntimeTest, LowMemoryFromJavaReachesEveryHandler) {
    open("ZUPScene1");
    int dropped = 0;
    runtime->onLowMemory([&] { ++dropped; });
    ASSERT_TRUE(fromJava("lowMemory"));
    EXPECT_EQ(dropped, 1);
    ASSERT_TRUE(fromUiThread("lowMemory"));
    EXPECT_EQ(dropped, 1);
    javaFrame();
    EXPECT_EQ(dropped, 2);
}

// The whole game as a host starts it, in this process: the natives make the
// session, the start-up asks the Java host for its channel and the menu
// reports state 1.
class JvmSessionTest : public JvmRuntimeTest {
protected:
    void TearDown() override {
        javaStop();
        JvmRuntimeTest::TearDown();
    }
    bool javaStop() {
        JNIEnv* env = jenv();
        jclass player = javaClass(android::kPlayerClass);
        const jboolean stopped = env->CallStaticBooleanMethod(player, env->GetStaticMethodID(player, "stop", "()Z"));
        EXPECT_FALSE(javaThrew());
        return stopped == JNI_TRUE;
    }
    // GamePlayer.start's answer: "" when it started.
    std::string javaStart(const std::string& dataDir) {
        JNIEnv* env = jenv();
        jclass player = javaClass(android::kPlayerClass);
        jmethodID start = env->GetStaticMethodID(
            player, "start", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;");
        auto answer = static_cast<jstring>(env->CallStaticObjectMethod(player, start, android::toJava(env, dataDir),
                                                                       android::toJava(env, SOOTHE_ASSET_DIR),
                                                                       android::toJava(env, prefsFile.string())));
        EXPECT_FALSE(javaThrew());
        return answer ? android::fromJava(env, answer) : "";
    }
    std::filesystem::path prefsFile =
        std::filesystem::temp_directory_path() / ("soothe-android-prefs-" + std::to_string(getpid()) + ".json");
};

TEST_F(JvmSessionTest, TheGameStartedThroughJavaAsksTheJavaHostAndShowsTheMenu) {
    std::filesystem::remove(prefsFile);
    EXPECT_NE(javaStart("/no/such/folder"), "") << "a game without its data does not start";
    EXPECT_FALSE(playerFrame(1.0 / 60));
    setField(activity, "stopIn", "getChannel");  // asked inside the health screen's first frame
    ASSERT_EQ(javaStart(SOOTHE_DATA_DIR), "");
    EXPECT_EQ(javaStart(SOOTHE_DATA_DIR), "the game is already running");
    for (int i = 0; i < 6 * 60; ++i) ASSERT_TRUE(playerFrame(1.0 / 60));
    // The health screen (a game scene to the host), its channel question, then the menu.
    const std::vector<std::string> seen = calls();
    const auto at = [&](const char* call) { return std::find(seen.begin(), seen.end(), call) - seen.begin(); };
    EXPECT_EQ(at("changeState 2"), 0) << ::testing::PrintToString(seen);
    EXPECT_LT(at("changeState 2"), at("getChannel"));
    EXPECT_LT(at("getChannel"), at("changeState 1"));
    EXPECT_LT(at("changeState 1"), ptrdiff_t(seen.size()));
    EXPECT_TRUE(log.has("getChannel：xiaomi"));
    EXPECT_TRUE(std::filesystem::exists(prefsFile)) << "the language written at start-up is on disk";
    // The game cannot be ended under its own feet: not from inside its
    // frame, not from another thread.
    jfieldID stopAnswer = jenv()->GetFieldID(jenv()->GetObjectClass(activity), "stopAnswer", "Z");
    EXPECT_FALSE(jenv()->GetBooleanField(activity, stopAnswer)) << "stop from inside a frame is refused";
    jclass recording = javaClass(kRecordingActivity);
    EXPECT_FALSE(
        jenv()->CallStaticBooleanMethod(recording, jenv()->GetStaticMethodID(recording, "stopFromThread", "()Z")));
    EXPECT_FALSE(javaThrew());
    EXPECT_TRUE(playerFrame(1.0 / 60));
    ASSERT_TRUE(javaStop());
    EXPECT_FALSE(playerFrame(1.0 / 60)) << "no game after stop";
    std::filesystem::remove(prefsFile);
}

}  // namespace
}  // namespace soothe::test
