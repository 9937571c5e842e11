/*
 * Creates the VM from a short option list, then runs the game's JNI_OnLoad on it, and returns null
 * if either step fails.
 */
#include "JvmStart.h"

#include <vector>

#include "platform/android/Natives.h"

extern "C" jint JNICALL JNI_OnLoad(JavaVM* vm, void* reserved);

namespace soothe::test {

JavaVM* startJvm(const std::string& classPath, bool checkJni, VmPrint print) {
    std::string path = "-Djava.class.path=" + classPath;
    // The options hold bare pointers into these strings, so they must stay alive and unchanged
    // until JNI_CreateJavaVM returns.
    std::string checks = "-Xcheck:jni", headless = "-Djava.awt.headless=true", hook = "vfprintf";
    std::vector<JavaVMOption> options = {{path.data(), nullptr}, {headless.data(), nullptr}};
    if (checkJni) options.push_back({checks.data(), nullptr});
    if (print) options.push_back({hook.data(), reinterpret_cast<void*>(print)});
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = jint(options.size());
    args.options = options.data();
    // An option the VM does not know makes the start fail.
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args) != JNI_OK) return nullptr;
    // As the VM does when a host loads the game's library.
    if (JNI_OnLoad(vm, nullptr) != JNI_VERSION_1_6 || android::javaVm() != vm) return nullptr;
    return vm;
}

}  // namespace soothe::test
