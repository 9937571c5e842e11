#pragma once
// The player class's native methods (java/com/soothe/toys/GamePlayer.java):
// the host's callbacks, which any Java thread may send, and the start, frame
// and lifecycle calls of the game's thread. A lifecycle call from another
// thread, or from inside a frame, waits for the start of the next frame.

#include <jni.h>

#include "platform/android/AndroidGame.h"
#include "platform/android/HostInbox.h"

namespace soothe::android {

inline constexpr const char* kPlayerClass = "com/soothe/toys/GamePlayer";

// Binds the natives to `playerClass`; JNI_OK, or the error with the
// exception cleared.
jint registerNatives(JNIEnv* env, const char* playerClass = kPlayerClass);

// The game the natives drive (null: none). On the game's thread, which
// this records.
void setCurrentGame(AndroidGame* game);

// The VM the library was loaded into (JNI_OnLoad keeps it); null before.
void setJavaVm(JavaVM* vm);
JavaVM* javaVm();

// What waits for the next frame; one per process, as the natives are.
HostInbox& hostInbox();

}  // namespace soothe::android
