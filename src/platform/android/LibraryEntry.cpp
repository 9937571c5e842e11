// The library's entry when the host loads it (System.loadLibrary): the VM
// is kept for the host bridge and the player class's natives are bound.
#include <jni.h>

#include "platform/android/Natives.h"

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
    soothe::android::setJavaVm(vm);
    if (soothe::android::registerNatives(env) != JNI_OK) return JNI_ERR;
    return JNI_VERSION_1_6;
}
