// One host call through JNI into a Java activity, beside the same call on
// the desktop's hosts. The JNI bridge finds the player class, its activity
// field and the method anew on every call; the cached row shows what that
// lookup costs next to the bare call.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "JvmStart.h"
#include "platform/android/JniHost.h"
#include "platform/android/Natives.h"
#include "standins/DesktopApp.h"
#include "standins/DesktopHost.h"
#include "standins/TestHost.h"

namespace soothe {
namespace {

// Runs its set-up once, on the first call; later calls return the same env, so all the JNI rows
// share one VM and one activity. A JNIEnv belongs to the thread it was fetched on, so these
// benchmarks must stay on a single thread.
JNIEnv* envWithActivity() {
    static JNIEnv* env = [] {
        JavaVM* vm = test::startJvm(SOOTHE_JAVA_CLASS_PATH, false);
        // Without a VM no JNI row can run, so the process ends here instead of going on with a
        // null pointer.
        if (!vm) std::abort();
        JNIEnv* e = nullptr;
        vm->GetEnv(reinterpret_cast<void**>(&e), JNI_VERSION_1_6);
        jclass quiet = e->FindClass("com/soothe/toys/bench/QuietActivity");
        jobject activity = e->NewGlobalRef(e->NewObject(quiet, e->GetMethodID(quiet, "<init>", "()V")));
        jclass player = e->FindClass(android::kPlayerClass);
        // Must be set before the first host call, as the lookups start from this static field. The
        // descriptor has to match the field's declared type, or GetStaticFieldID finds nothing.
        e->SetStaticObjectField(player, e->GetStaticFieldID(player, "currentActivity", "Ljava/lang/Object;"), activity);
        return e;
    }();
    return env;
}

JavaVM* vmOf(JNIEnv* env) {
    JavaVM* vm = nullptr;
    env->GetJavaVM(&vm);
    return vm;
}

void BM_JniHostGetAge(benchmark::State& state) {
    android::JniHost host(vmOf(envWithActivity()));
    for (auto _ : state) benchmark::DoNotOptimize(host.callInt("getAge"));
    // Checked after the loop, to keep the check out of the timing. A single failed call turns the
    // row into an error, since its time says nothing about a working call.
    if (host.failures() > 0) state.SkipWithError(host.lastError().c_str());
}
BENCHMARK(BM_JniHostGetAge);

void BM_JniHostChangeState(benchmark::State& state) {
    android::JniHost host(vmOf(envWithActivity()));
    for (auto _ : state) host.callVoid("changeState", 2);
    if (host.failures() > 0) state.SkipWithError(host.lastError().c_str());
}
BENCHMARK(BM_JniHostChangeState);

void BM_JniHostGetChannel(benchmark::State& state) {
    android::JniHost host(vmOf(envWithActivity()));
    for (auto _ : state) benchmark::DoNotOptimize(host.callText("getChannel"));
    if (host.failures() > 0) state.SkipWithError(host.lastError().c_str());
}
BENCHMARK(BM_JniHostGetChannel);

void BM_JniCachedGetAge(benchmark::State& state) {
    JNIEnv* env = envWithActivity();
    jclass player = env->FindClass(android::kPlayerClass);
    jobject activity =
        env->GetStaticObjectField(player, env->GetStaticFieldID(player, "currentActivity", "Ljava/lang/Object;"));
    // Looked up on the activity's own class, not the player's, and once before the loop, so only
    // CallIntMethod is timed. The ID stays valid while that class is loaded.
    jmethodID getAge = env->GetMethodID(env->GetObjectClass(activity), "getAge", "()I");
    for (auto _ : state) benchmark::DoNotOptimize(env->CallIntMethod(activity, getAge));
}
BENCHMARK(BM_JniCachedGetAge);

void BM_DesktopHostGetAge(benchmark::State& state) {
    DesktopApp app(nullptr, nullptr);
    DesktopHost host({}, app, nullptr);
    for (auto _ : state) benchmark::DoNotOptimize(host.callInt("getAge"));
}
BENCHMARK(BM_DesktopHostGetAge);

void BM_DesktopHostChangeState(benchmark::State& state) {
    DesktopApp app(nullptr, nullptr);
    DesktopHost host({}, app, nullptr);
    for (auto _ : state) host.callVoid("changeState", 2);
}
BENCHMARK(BM_DesktopHostChangeState);

void BM_TestHostGetAge(benchmark::State& state) {
    TestHost host(nullptr);
    for (auto _ : state) benchmark::DoNotOptimize(host.callInt("getAge"));
}
BENCHMARK(BM_TestHostGetAge);

}  // namespace
}  // namespace soothe
