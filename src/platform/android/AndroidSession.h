#pragma once
// One run of the game inside the host application: the game's files and
// prefs in the app's folders, the JNI host bridge, the Runtime, and the
// AndroidGame the natives drive. No renderer and no sound device yet: the
// GL surface and the audio stream are the device's part (docs/android.md).

#include <jni.h>

#include <string>

#include "app/Runtime.h"
#include "platform/android/AndroidGame.h"
#include "platform/android/JniHaptics.h"
#include "platform/android/JniHost.h"
#include "platform/android/RuntimeLoop.h"
#include "platform/posix/PosixGameFiles.h"
#include "platform/posix/PosixPrefsStorage.h"

namespace soothe::android {

struct SessionPaths {
    std::string dataDir;    // the scene data
    std::string assetDir;   // the built art and sounds
    std::string prefsFile;  // the prefs store, in the app's files folder
};

class AndroidSession {
public:
    AndroidSession(JavaVM* vm, const SessionPaths& paths, JniHostSettings settings = {});
    AndroidSession(const AndroidSession&) = delete;
    AndroidSession& operator=(const AndroidSession&) = delete;

    // Loads the first scene; false with `error` when there is none.
    bool start(std::string& error) { return runtime_.start(error); }
    AndroidGame& game() { return game_; }
    Runtime& runtime() { return runtime_; }
    JniHost& host() { return host_; }

private:
    static Options options(const SessionPaths& paths);
    static Platform platform(JniHost& host, JniHaptics& haptics, PosixPrefsStorage& prefs, PosixGameFiles& files);

    JniHost host_;
    JniHaptics haptics_{host_};
    PosixPrefsStorage prefs_;
    PosixGameFiles files_;
    Runtime runtime_;
    RuntimeLoop loop_;
    AndroidGame game_;
};

}  // namespace soothe::android
