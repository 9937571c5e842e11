/*
 * Builds one run of the game: the host bridge, haptics, prefs and files feed the runtime, which
 * the loop and then the game wrap.
 */
#include "platform/android/AndroidSession.h"

#include "platform/android/Natives.h"

namespace soothe::android {

AndroidSession::AndroidSession(JavaVM* vm, const SessionPaths& paths, JniHostSettings settings)
    : host_(vm, std::move(settings)),
      prefs_(paths.prefsFile),
      files_(""),
      runtime_(options(paths), platform(host_, haptics_, prefs_, files_), nullptr),
      loop_(runtime_),
      game_(loop_, hostInbox()) {}

Options AndroidSession::options(const SessionPaths& paths) {
    Options o;
    o.dataDir = paths.dataDir;
    o.assetDir = paths.assetDir;
    o.prefs = paths.prefsFile;
    return o;
}

// The runtime gets bare pointers to session members; these are declared before runtime_, so they
// are built before it and destroyed after it.
Platform AndroidSession::platform(JniHost& host, JniHaptics& haptics, PosixPrefsStorage& prefs, PosixGameFiles& files) {
    Platform p;
    p.host = &host;
    p.haptics = &haptics;
    p.prefs = &prefs;
    p.files = &files;
    return p;
}

}  // namespace soothe::android
