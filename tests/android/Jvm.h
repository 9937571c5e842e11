#pragma once
// One JVM for the test binary (JNI makes one per process), started on first
// use with the game's Java classes and the test host on its class path, JNI
// checking on, and the player class's natives bound as the game's library
// binds them when a host loads it.

#include <jni.h>

#include <string>
#include <vector>

namespace soothe::test {

JavaVM* jvm();
// The calling thread's env (the test's main thread created the VM).
JNIEnv* jenv();

// Small helpers over a Java object of the tests; each fails the test on a
// Java exception rather than leaving it pending.
jclass javaClass(const char* name);
jobject newJava(const char* className);  // a global reference
void dropJava(jobject global);
void setField(jobject o, const char* name, int value);
void setField(jobject o, const char* name, bool value);
void setField(jobject o, const char* name, const char* utf8);  // null: a null String
void setActivity(jobject activity);                            // GamePlayer.currentActivity
// RecordingActivity.calls(): in Java's own UTF-16 units, and as UTF-8.
std::vector<std::u16string> unitsOf(jobject recording);
std::vector<std::string> callsOf(jobject recording);
// A "()V" method of `o`.
void callMethod(jobject o, const char* name);
// How many warnings JNI checking has printed so far (a call the game makes
// wrongly: an exception left unchecked, a reference misused).
int jniWarnings();
// A static void method of `className`, with String/int arguments as its
// signature says; false when it threw (the exception cleared and printed).
bool callStatic(const char* className, const char* method, const char* signature, ...);
// GamePlayer.back() and GamePlayer.frame() as the activity calls them:
// the game's answers.
bool javaBack();
bool playerFrame(double realSeconds);
// True, and the exception cleared and printed, if one is pending.
bool javaThrew();

// Local references made inside it go when it ends (the test thread never
// returns to Java, which would free them).
class LocalFrame {
public:
    LocalFrame() { jenv()->PushLocalFrame(64); }
    ~LocalFrame() { jenv()->PopLocalFrame(nullptr); }
    LocalFrame(const LocalFrame&) = delete;
    LocalFrame& operator=(const LocalFrame&) = delete;
};

}  // namespace soothe::test
