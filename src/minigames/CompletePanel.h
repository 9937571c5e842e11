#pragma once
// The "complete" panel a finished play shows: after a short beat, so the
// player first sees what the toy did, it pops in with its sound and confetti,
// stays a moment and closes itself, so the player sees the coins and Back /
// Replay again. Its decorative coins (CoinMove) fly into the counter meanwhile.
// Only the look waits: the panel exists (and the play is reported) at once.

#include "core/Assets.h"
#include "core/Component.h"
#include "core/Registry.h"
#include "core/Sequence.h"

namespace soothe {

class CompletePanel : public Behaviour {
public:
    float delaySeconds = 0;  // the beat before it shows
    float popSeconds = 0.35f;
    float showSeconds = 4;  // after the pop, before it closes; longer than its coins' flight
    float closeSeconds = 0.3f;
    const AudioClip* popSound = nullptr;  // with its own AudioSource's clip, at the pop

    void onStart() override;
    static void describe(Describer<CompletePanel>& d);

private:
    Sequence Show();
    void pop();
};

}  // namespace soothe
