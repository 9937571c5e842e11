#pragma once
// The host bridge of the phone build: calls the host activity's public
// methods by name over the Java native interface. Every call finds the
// activity anew in the player class's static field (nothing is kept between
// calls: the activity changes when the system recreates it). A method the
// activity lacks, or an exception it throws, is cleared and reported as an
// error line for that one call, which then answers 0, false or "".

#include <jni.h>

#include <string>

#include "core/Platform.h"

namespace soothe::android {

struct JniHostSettings {
    // The class holding the current activity, in JNI form ("a/b/C").
    std::string playerClass = "com/soothe/toys/GamePlayer";
    std::string activityField = "currentActivity";
    // The field's declared type; hosts with their own player class may
    // declare it as an Activity ("Landroid/app/Activity;").
    std::string activityType = "Ljava/lang/Object;";
};

class JniHost : public HostBridge {
public:
    explicit JniHost(JavaVM* vm, JniHostSettings settings = {}) : vm_(vm), settings_(std::move(settings)) {}

    bool attached() const override { return vm_ != nullptr; }
    void callVoid(const std::string& method) override { androidJni(method); }
    void callVoid(const std::string& method, int32_t arg) override;
    void callVoid(const std::string& method, const std::string& arg) override;
    int32_t callInt(const std::string& method) override;
    bool callBool(const std::string& method) override;
    std::string callText(const std::string& method) override;

    // The "()V" methods: no argument, no answer.
    void androidJni(const std::string& name);

    const JniHostSettings& settings() const { return settings_; }
    // How many calls failed, and why the last one did.
    int failures() const { return failures_; }
    const std::string& lastError() const { return lastError_; }

private:
    enum class Returns { Nothing, Int, Bool, Text };
    // What a failed call answers: 0, false, "".
    struct Answer {
        jvalue value{};
        std::string text;  // Returns::Text
    };
    // The one way to the activity for every call shape. `textArg`, when not
    // null, is the call's one String argument (made inside the call's frame).
    Answer invoke(const std::string& method, const char* signature, Returns returns, jvalue arg = {},
                  const std::string* textArg = nullptr);
    JNIEnv* env();
    void fail(const std::string& method, const char* signature, const std::string& why);

    JavaVM* vm_;
    JniHostSettings settings_;
    int failures_ = 0;
    std::string lastError_;
};

}  // namespace soothe::android
