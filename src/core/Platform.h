#pragma once
// Everything a platform backend provides to the core, in one list: prefs
// storage, the clock, reading game files, sound output, the input feed, the
// host bridge, vibration, opening an address and quitting. The core and the app's
// runtime (app/Runtime) call these; the core never includes a platform
// header. A new backend (web, Android) is one folder under platform/
// implementing them, with its entry point (docs/platform.md).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace soothe {

class AudioMixer;
class Input;

// The bytes of the prefs store. Prefs decides what they mean; the storage
// only keeps them safe: a write replaces the whole store atomically and
// durably, and concurrent runs on one store never tear it.
class PrefsStorage {
public:
    // A bigger store is not read (TooLarge): it would stall the start.
    static constexpr size_t kMaxBytes = 1 << 20;
    enum class Found { Missing, Ok, Unreadable, TooLarge };
    struct Read {
        Found found = Found::Missing;
        std::string body;   // Ok: the whole store
        std::string error;  // Unreadable: why, for the player's log
    };
    // Makes the new body from the store as it is now; false keeps it as it is.
    using Merge = std::function<bool(const Read& now, std::string& body)>;
    virtual ~PrefsStorage() = default;
    // Names the store in messages (its path on a file system).
    virtual std::string name() const = 0;
    // Never blocks for long (a FIFO or a hung lock is Unreadable, not a hang).
    virtual Read read() = 0;
    // Replaces the store with `body`; false with `error` and the old store kept.
    virtual bool replace(const std::string& body, std::string& error) = 0;
    // Keeps a store whose contents are bad for the player or support to look
    // at, provided it still holds `seen`; `aside` names where it went.
    // A store that is TooLarge is moved aside when `seen` is empty.
    virtual bool moveAside(const std::string& seen, std::string& aside, std::string& error) = 0;
    // True once after another run wrote the store (storages that cannot tell say false).
    virtual bool changedElsewhere() { return false; }
    // Reads the store and replaces it with what `merge` makes of it, with no
    // other run's write in between (storages shared between runs lock).
    virtual bool update(const Merge& merge, std::string& error) {
        std::string body;
        if (!merge(read(), body)) return true;
        return replace(body, error);
    }
};

// Seconds of real time since some fixed moment; never goes back.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double seconds() const = 0;
};

// The game's shipped files (scene data, text, built art and sound), by a
// path relative to the game's data root.
class GameFiles {
public:
    virtual ~GameFiles() = default;
    virtual std::optional<std::string> read(const std::string& path) = 0;
    // The same for a file of at most `maxBytes`; a bigger one is refused with
    // `tooLarge` set, where the platform can tell, before it is read.
    virtual std::optional<std::string> readAtMost(const std::string& path, size_t maxBytes, bool& tooLarge) {
        std::optional<std::string> body = read(path);
        tooLarge = body && body->size() > maxBytes;
        return tooLarge ? std::nullopt : body;
    }
    virtual bool exists(const std::string& path) const = 0;
    // Names (no folder) of the files in `folder` that end with `suffix`.
    virtual std::vector<std::string> list(const std::string& folder, const std::string& suffix) const = 0;
};

// Pulls mixed sound from the core's mixer to a device, once a display frame.
class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    virtual bool open(std::string& error) = 0;
    virtual void pump(AudioMixer& mixer) = 0;
};

// Turns the platform's touches, mouse and keys into the core's Input, once
// a display frame (they wait there for the next game step); true while the
// player has not closed the game.
class InputSource {
public:
    virtual ~InputSource() = default;
    virtual bool feed(Input& input) = 0;
};

// Calls into the host application (the store SDK around the game on a phone).
// Method names are the host's; arguments are none, one int or one text.
class HostBridge {
public:
    virtual ~HostBridge() = default;
    // True when a host application is attached (the phone build, or a stand-in).
    virtual bool attached() const = 0;
    virtual void callVoid(const std::string& method) = 0;
    virtual void callVoid(const std::string& method, int32_t arg) = 0;
    virtual void callVoid(const std::string& method, const std::string& arg) = 0;
    virtual int32_t callInt(const std::string& method) = 0;
    virtual bool callBool(const std::string& method) = 0;
    virtual std::string callText(const std::string& method) = 0;
};

// The device's vibration motor, for the moments a toy should be felt. A
// device without one (the desktop) records the call.
class Haptics {
public:
    virtual ~Haptics() = default;
    virtual void vibrate(int32_t milliseconds) = 0;
};

// Services of the application around the game: quitting and opening an address.
class AppServices {
public:
    virtual ~AppServices() = default;
    virtual void quit(int exitCode) = 0;
    virtual void openUrl(const std::string& url) = 0;
    virtual std::string applicationId() const = 0;
};

// One backend's set, handed to the Runtime. Null members are absent: no
// sound device, no host application attached (the Runtime then attaches the
// stand-in --host names), prefs in memory only, game files straight from the
// file system, no clock (frames are timed by the caller), no input source,
// no vibration motor (the Runtime then records vibrations with the stand-ins).
struct Platform {
    PrefsStorage* prefs = nullptr;
    Clock* clock = nullptr;
    GameFiles* files = nullptr;
    SoundOutput* sound = nullptr;
    InputSource* input = nullptr;
    HostBridge* host = nullptr;
    AppServices* app = nullptr;
    Haptics* haptics = nullptr;
};

}  // namespace soothe
