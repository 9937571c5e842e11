#pragma once
// What the system's Back key does needs the game's knowledge of its screens
// (a toy's pause menu, the screen before this one); the runtime that hears
// the key has none. The game registers its one handler here, the runtime
// calls it.

namespace soothe {

class Engine;

class BackKey {
public:
    // True when the game went back (or opened or closed a menu); false when
    // it has nowhere to go back to.
    using Handler = bool (*)(Engine&);
    static void set(Handler h) { slot() = h; }
    static Handler handler() { return slot(); }

private:
    static Handler& slot() {
        static Handler h = nullptr;
        return h;
    }
};

struct BackKeyHandler {
    explicit BackKeyHandler(BackKey::Handler h) { BackKey::set(h); }
};

}  // namespace soothe
