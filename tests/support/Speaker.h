#pragma once
// A sound device that takes whatever the mixer has, counting its pumps.

#include <string>

#include "core/AudioMixer.h"
#include "core/Platform.h"

namespace soothe::test {

class Speaker : public SoundOutput {
public:
    int pumps = 0;
    bool open(std::string&) override { return true; }
    void pump(AudioMixer& mixer) override {
        ++pumps;
        float sink[512];
        while (mixer.drain(sink, 256) > 0) {
        }
    }
};

}  // namespace soothe::test
