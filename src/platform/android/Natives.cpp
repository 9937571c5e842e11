/*
 * Binds the Java player class's native methods to the one running game. start() builds a session
 * and publishes its game, frame() runs it and records the calling thread as the game's, and stop()
 * withdraws and destroys it. Callbacks go through the inbox, while a lifecycle event runs at once
 * if it comes on the game's thread outside a frame. The inbox belongs to no session, so what is
 * posted with no game running waits for the next one's first frame.
 */
#include "platform/android/Natives.h"

#include <atomic>
#include <memory>
#include <thread>

#include "platform/android/AndroidSession.h"
#include "platform/android/JavaText.h"

namespace soothe::android {
namespace {

std::atomic<AndroidGame*> gGame{nullptr};
std::atomic<JavaVM*> gVm{nullptr};
// Read from any thread; the game is touched only on this one.
std::atomic<std::thread::id> gGameThread;

bool onGameThread() { return std::this_thread::get_id() == gGameThread.load(); }

// The event's answer when it ran now; true when it waits for the next frame.
bool lifecycle(HostMessage::Kind kind) {
    AndroidGame* game = gGame.load();
    // The order of the tests matters: inFrame() reads a plain bool, so it is asked only once the
    // caller is known to be on the game's thread.
    if (game && onGameThread() && !game->inFrame()) return game->lifecycle(kind);
    hostInbox().post({kind, {}, {}, {}});
    return true;
}

void JNICALL sendMessage(JNIEnv* env, jclass, jstring object, jstring method, jstring arg) {
    hostInbox().post({HostMessage::Kind::Callback, fromJava(env, object), fromJava(env, method), fromJava(env, arg)});
}

// The game start() made; touched on the game's thread only.
std::unique_ptr<AndroidSession> gSession;

jstring JNICALL start(JNIEnv* env, jclass, jstring dataDir, jstring assetDir, jstring prefsFile) {
    // A null answer means the game started; text is the reason it did not.
    if (gGame.load()) return toJava(env, "the game is already running");
    JavaVM* vm = nullptr;
    env->GetJavaVM(&vm);
    auto session = std::make_unique<AndroidSession>(
        vm, SessionPaths{fromJava(env, dataDir), fromJava(env, assetDir), fromJava(env, prefsFile)});
    std::string error;
    // The failed session dies here and gGame stays null, so start() can be called again.
    if (!session->start(error)) return toJava(env, error);
    gSession = std::move(session);
    setCurrentGame(&gSession->game());
    return nullptr;
}

// Refused (false) off the game's thread or inside a frame: the game would
// end under its own feet.
jboolean JNICALL stop(JNIEnv*, jclass) {
    if (!onGameThread()) return JNI_FALSE;
    if (!gSession) return JNI_TRUE;
    if (gSession->game().inFrame()) return JNI_FALSE;
    // Withdrawn before it is destroyed, so a native called during the teardown finds no game and
    // does not reach a half-destroyed one.
    setCurrentGame(nullptr);
    gSession.reset();
    return JNI_TRUE;
}

jboolean JNICALL frame(JNIEnv*, jclass, jdouble realDt) {
    AndroidGame* game = gGame.load();
    if (!game) return JNI_FALSE;
    // The surface's thread may be a new one after the activity comes back.
    gGameThread.store(std::this_thread::get_id());
    return game->frame(realDt) ? JNI_TRUE : JNI_FALSE;
}

void JNICALL pause(JNIEnv*, jclass) { lifecycle(HostMessage::Kind::Pause); }
void JNICALL resume(JNIEnv*, jclass) { lifecycle(HostMessage::Kind::Resume); }
jboolean JNICALL back(JNIEnv*, jclass) { return lifecycle(HostMessage::Kind::Back) ? JNI_TRUE : JNI_FALSE; }
void JNICALL lowMemory(JNIEnv*, jclass) { lifecycle(HostMessage::Kind::LowMemory); }

}  // namespace

HostInbox& hostInbox() {
    // Built on first use, which C++ makes thread-safe, so whichever thread posts or takes first
    // may create it.
    static HostInbox inbox;
    return inbox;
}

void setJavaVm(JavaVM* vm) { gVm.store(vm); }
JavaVM* javaVm() { return gVm.load(); }

void setCurrentGame(AndroidGame* game) {
    // The thread is stored before the game, so whoever sees the new game also sees which thread it
    // belongs to.
    gGameThread.store(std::this_thread::get_id());
    gGame.store(game);
}

jint registerNatives(JNIEnv* env, const char* playerClass) {
    jclass player = env->FindClass(playerClass);
    if (!player) {
        // A failed FindClass leaves an exception pending; it is cleared and the return code alone
        // reports the failure.
        env->ExceptionClear();
        return JNI_ERR;
    }
    // JNI's table wants non-const names.
    static char kSend[] = "sendMessage", kSendSig[] = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V";
    static char kStart[] = "start",
                kStartSig[] = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;";
    static char kFrame[] = "frame", kFrameSig[] = "(D)Z";
    static char kBack[] = "back", kStop[] = "stop", kAnswerSig[] = "()Z";
    static char kPause[] = "pause", kResume[] = "resume", kLow[] = "lowMemory", kNone[] = "()V";
    // The casts hide the function types from the compiler, so each signature must be kept in step
    // by hand with both the function's parameters and the Java declaration. For example, "(D)Z"
    // stands for frame()'s jdouble argument and jboolean answer.
    const JNINativeMethod methods[] = {
        {kSend, kSendSig, reinterpret_cast<void*>(&sendMessage)}, {kStart, kStartSig, reinterpret_cast<void*>(&start)},
        {kStop, kAnswerSig, reinterpret_cast<void*>(&stop)},      {kFrame, kFrameSig, reinterpret_cast<void*>(&frame)},
        {kPause, kNone, reinterpret_cast<void*>(&pause)},         {kResume, kNone, reinterpret_cast<void*>(&resume)},
        {kBack, kAnswerSig, reinterpret_cast<void*>(&back)},      {kLow, kNone, reinterpret_cast<void*>(&lowMemory)},
    };
    const jint rc = env->RegisterNatives(player, methods, jint(std::size(methods)));
    if (rc != JNI_OK) env->ExceptionClear();
    env->DeleteLocalRef(player);
    return rc;
}

}  // namespace soothe::android
