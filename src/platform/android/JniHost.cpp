#include "platform/android/JniHost.h"

#include "core/Log.h"
#include "platform/android/JavaText.h"

namespace soothe::android {
namespace {

// The pending exception as its own toString(), cleared; "" when none.
std::string takeException(JNIEnv* env) {
    jthrowable thrown = env->ExceptionOccurred();
    if (!thrown) return "";
    env->ExceptionClear();
    std::string text = "a Java exception";
    jclass type = env->GetObjectClass(thrown);
    jmethodID toString = env->GetMethodID(type, "toString", "()Ljava/lang/String;");
    if (toString) {
        auto described = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
        if (env->ExceptionCheck())
            env->ExceptionClear();  // toString itself threw: keep the plain words
        else if (described)
            text = fromJava(env, described);
    } else {
        env->ExceptionClear();
    }
    return text;
}

// A native thread attached for a call is detached when it ends: a thread
// that ends attached is an error to the VM (fatal on a phone).
struct Attachment {
    JavaVM* vm = nullptr;
    ~Attachment() {
        if (vm) vm->DetachCurrentThread();
    }
};
thread_local Attachment attachment;

}  // namespace

JNIEnv* JniHost::env() {
    JNIEnv* env = nullptr;
    if (!vm_) return nullptr;
    if (vm_->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_OK) return env;
    // The game's thread is a Java thread on a phone; a native one is
    // attached until it ends (as a daemon, so it never holds up the VM's exit).
    if (vm_->AttachCurrentThreadAsDaemon(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) return nullptr;
    attachment.vm = vm_;
    return env;
}

void JniHost::fail(const std::string& method, const char* signature, const std::string& why) {
    ++failures_;
    lastError_ = "Host call " + method + signature + " failed: " + why;
    Log::error(lastError_);
}

JniHost::Answer JniHost::invoke(const std::string& method, const char* signature, Returns returns, jvalue arg,
                                const std::string* textArg) {
    JNIEnv* e = env();
    if (!e) {
        fail(method, signature, "this thread cannot reach Java");
        return {};
    }
    // Someone else's exception left pending would make every call below
    // undefined; it is reported and cleared first.
    if (std::string stray = takeException(e); !stray.empty())
        Log::error("Java exception left pending before host call " + method + signature + ": " + stray);
    // Every local reference of the call goes with its frame: a frame may make
    // many calls from inside one Java-called native method.
    if (e->PushLocalFrame(8) != 0) {
        fail(method, signature, takeException(e));
        return {};
    }
    struct PopFrame {
        JNIEnv* e;
        ~PopFrame() { e->PopLocalFrame(nullptr); }
    } pop{e};
    // True when the step worked; else the call's error, the exception cleared.
    const auto worked = [&](bool done, const char* otherwise) {
        if (done && !e->ExceptionCheck()) return true;
        const std::string thrown = takeException(e);
        fail(method, signature, thrown.empty() ? std::string(otherwise) : thrown);
        return false;
    };
    jclass player = e->FindClass(settings_.playerClass.c_str());
    if (!worked(player, "no player class")) return {};
    jfieldID field = e->GetStaticFieldID(player, settings_.activityField.c_str(), settings_.activityType.c_str());
    if (!worked(field, "no activity field")) return {};
    jobject activity = e->GetStaticObjectField(player, field);
    if (!worked(activity, "no current activity")) return {};
    jmethodID id = e->GetMethodID(e->GetObjectClass(activity), method.c_str(), signature);
    if (!worked(id, "no such method")) return {};
    if (textArg) {
        arg.l = toJava(e, *textArg);
        if (!worked(arg.l, "no memory for the text")) return {};
    }
    Answer answer;
    switch (returns) {
        case Returns::Nothing:
            e->CallVoidMethodA(activity, id, &arg);
            break;
        case Returns::Int:
            answer.value.i = e->CallIntMethodA(activity, id, &arg);
            break;
        case Returns::Bool:
            answer.value.z = e->CallBooleanMethodA(activity, id, &arg);
            break;
        case Returns::Text: {
            auto text = static_cast<jstring>(e->CallObjectMethodA(activity, id, &arg));
            if (!e->ExceptionCheck()) answer.text = fromJava(e, text);
            break;
        }
    }
    if (!worked(true, "")) return {};
    return answer;
}

void JniHost::androidJni(const std::string& name) { invoke(name, "()V", Returns::Nothing); }

void JniHost::callVoid(const std::string& method, int32_t arg) {
    jvalue v{};
    v.i = arg;
    invoke(method, "(I)V", Returns::Nothing, v);
}

void JniHost::callVoid(const std::string& method, const std::string& arg) {
    invoke(method, "(Ljava/lang/String;)V", Returns::Nothing, {}, &arg);
}

int32_t JniHost::callInt(const std::string& method) { return invoke(method, "()I", Returns::Int).value.i; }

bool JniHost::callBool(const std::string& method) { return invoke(method, "()Z", Returns::Bool).value.z == JNI_TRUE; }

std::string JniHost::callText(const std::string& method) {
    return invoke(method, "()Ljava/lang/String;", Returns::Text).text;
}

}  // namespace soothe::android
