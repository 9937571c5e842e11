/*
 * Keeps the one VM of the test process and wraps the JNI calls the tests make on Java objects and
 * on the player class. A helper takes the calling thread's env, finds the member by name and
 * signature, and uses it. javaThrew then clears and reports an exception, since few JNI functions
 * may be called while one is pending. Separately, vmPrint watches the VM's output and counts the
 * warnings that jniWarnings returns.
 */
#include "Jvm.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "JvmStart.h"
#include "platform/android/JavaText.h"
#include "platform/android/Natives.h"

namespace soothe::test {
namespace {

// Atomic because the VM may print from a thread other than the one that reads the count.
std::atomic<int> gWarnings{0};

// The VM's own messages pass through here on their way to stderr.
jint JNICALL vmPrint(FILE* stream, const char* format, va_list args) {
    char line[2048];
    // Formatting uses up a va_list, and the arguments are needed again for the real print below,
    // so the search works on a copy. Text past 2047 characters is cut off and not searched.
    va_list copy;
    va_copy(copy, args);
    std::vsnprintf(line, sizeof line, format, copy);
    va_end(copy);
    if (std::strstr(line, "WARNING in native method")) ++gWarnings;
    return std::vfprintf(stream, format, args);
}

}  // namespace

JavaVM* jvm() {
    // The static is set once, even if threads race for it. A failed start is remembered as null
    // and not tried again.
    static JavaVM* vm = startJvm(SOOTHE_JAVA_CLASS_PATH, true, &vmPrint);
    return vm;
}

JNIEnv* jenv() {
    JavaVM* vm = jvm();
    JNIEnv* env = nullptr;
    // GetEnv does not attach a thread: one the VM does not know gets an error here, and the test
    // fails.
    if (!vm || vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) {
        ADD_FAILURE() << "no JVM for this thread";
        return nullptr;
    }
    return env;
}

bool javaThrew() {
    JNIEnv* env = jenv();
    if (!env->ExceptionCheck()) return false;
    env->ExceptionDescribe();  // prints and clears
    return true;
}

jclass javaClass(const char* name) {
    jclass c = jenv()->FindClass(name);
    EXPECT_FALSE(javaThrew()) << name;
    return c;
}

jobject newJava(const char* className) {
    JNIEnv* env = jenv();
    jclass c = javaClass(className);
    if (!c) return nullptr;
    jobject local = env->NewObject(c, env->GetMethodID(c, "<init>", "()V"));
    EXPECT_FALSE(javaThrew()) << className;
    // The global reference keeps the object alive after the local ones are gone, past the end of a
    // LocalFrame. The caller owns it and gives it back through dropJava.
    jobject global = env->NewGlobalRef(local);
    env->DeleteLocalRef(local);
    env->DeleteLocalRef(c);
    return global;
}

void dropJava(jobject global) {
    if (global) jenv()->DeleteGlobalRef(global);
}

namespace {
// The type is a JNI descriptor, such as "I" for int or "Z" for boolean, and must match the field's
// declaration exactly or the lookup throws.
jfieldID fieldOf(jobject o, const char* name, const char* type) {
    JNIEnv* env = jenv();
    jclass c = env->GetObjectClass(o);
    jfieldID f = env->GetFieldID(c, name, type);
    env->DeleteLocalRef(c);
    EXPECT_FALSE(javaThrew()) << name;
    return f;
}
}  // namespace

void setField(jobject o, const char* name, int value) { jenv()->SetIntField(o, fieldOf(o, name, "I"), value); }

void setField(jobject o, const char* name, bool value) {
    jenv()->SetBooleanField(o, fieldOf(o, name, "Z"), value ? JNI_TRUE : JNI_FALSE);
}

void setField(jobject o, const char* name, const char* utf8) {
    JNIEnv* env = jenv();
    jstring s = utf8 ? android::toJava(env, utf8) : nullptr;
    env->SetObjectField(o, fieldOf(o, name, "Ljava/lang/String;"), s);
    if (s) env->DeleteLocalRef(s);
}

void setActivity(jobject activity) {
    JNIEnv* env = jenv();
    jclass player = javaClass(android::kPlayerClass);
    // The field is looked up as a plain Object, so an activity of whichever class fits, and null
    // clears it.
    env->SetStaticObjectField(player, env->GetStaticFieldID(player, "currentActivity", "Ljava/lang/Object;"), activity);
    EXPECT_FALSE(javaThrew());
    env->DeleteLocalRef(player);
}

std::vector<std::u16string> unitsOf(jobject recording) {
    JNIEnv* env = jenv();
    std::vector<std::u16string> out;
    jclass c = env->GetObjectClass(recording);
    auto array = static_cast<jobjectArray>(
        env->CallObjectMethod(recording, env->GetMethodID(c, "calls", "()[Ljava/lang/String;")));
    env->DeleteLocalRef(c);
    // An exception or a null array gives an empty list, the same as a recording with no calls.
    if (javaThrew() || !array) return out;
    const jsize n = env->GetArrayLength(array);
    for (jsize i = 0; i < n; ++i) {
        auto s = static_cast<jstring>(env->GetObjectArrayElement(array, i));
        if (javaThrew()) break;
        const jchar* units = env->GetStringChars(s, nullptr);
        // The units from GetStringChars need not end in a zero, so the length is passed along. The
        // text is copied before the units are released.
        out.emplace_back(reinterpret_cast<const char16_t*>(units), size_t(env->GetStringLength(s)));
        env->ReleaseStringChars(s, units);
        // Freed on each turn, so that a long recording does not pile up local references.
        env->DeleteLocalRef(s);
    }
    env->DeleteLocalRef(array);
    return out;
}

std::vector<std::string> callsOf(jobject recording) {
    std::vector<std::string> out;
    for (const std::u16string& units : unitsOf(recording)) out.push_back(android::utf8FromUtf16(units));
    return out;
}

void callMethod(jobject o, const char* name) {
    JNIEnv* env = jenv();
    jclass c = env->GetObjectClass(o);
    env->CallVoidMethod(o, env->GetMethodID(c, name, "()V"));
    env->DeleteLocalRef(c);
    EXPECT_FALSE(javaThrew()) << name;
}

bool javaBack() {
    JNIEnv* env = jenv();
    jclass player = javaClass(android::kPlayerClass);
    const jboolean answer = env->CallStaticBooleanMethod(player, env->GetStaticMethodID(player, "back", "()Z"));
    env->DeleteLocalRef(player);
    EXPECT_FALSE(javaThrew());
    return answer == JNI_TRUE;
}

bool playerFrame(double realSeconds) {
    JNIEnv* env = jenv();
    jclass player = javaClass(android::kPlayerClass);
    const jboolean running =
        env->CallStaticBooleanMethod(player, env->GetStaticMethodID(player, "frame", "(D)Z"), jdouble(realSeconds));
    env->DeleteLocalRef(player);
    EXPECT_FALSE(javaThrew());
    return running == JNI_TRUE;
}

// A running total for the whole process. A test has to compare it with the value from its own
// start.
int jniWarnings() { return gWarnings.load(); }

bool callStatic(const char* className, const char* method, const char* signature, ...) {
    JNIEnv* env = jenv();
    jclass c = javaClass(className);
    if (!c) return false;
    // A missing method leaves a Java exception pending; javaThrew clears it and the call answers
    // false.
    jmethodID m = env->GetStaticMethodID(c, method, signature);
    if (javaThrew() || !m) return false;
    va_list args;
    va_start(args, signature);
    // The arguments pass through unchecked by the C++ compiler, so their number and types must fit
    // the signature.
    env->CallStaticVoidMethodV(c, m, args);
    va_end(args);
    env->DeleteLocalRef(c);
    return !javaThrew();
}

}  // namespace soothe::test
