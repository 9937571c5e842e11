#pragma once
// What the game folders offer one another. A game folder includes core only,
// so a service that one folder owns and others call is declared here and
// installed, when the program starts, by its owner's Services.cpp (host/,
// shell/, economy/). Until one is installed its calls do nothing.
//
// The alternative, folders including each other's headers, had grown loops
// (shell <-> host, economy <-> host) that made any one folder impossible to
// build or test alone.

#include <cstdint>
#include <string>

namespace soothe {

struct AudioClip;
class ListenerList;
class WalletEvent;

namespace services {

// The bridge to the host application (host/Constant).
class Bridge {
public:
    virtual ~Bridge() = default;
    virtual bool getReward() = 0;
    virtual std::string getChannel() = 0;
    virtual void changeState(int32_t num) = 0;
    virtual void exit() = 0;
    virtual void clickYS() = 0;
    virtual void moreGame() = 0;
    virtual void openVideo(int32_t num) = 0;
    virtual ListenerList& rewards() = 0;  // invoked when a rewarded video has been watched
};

// host/: the bridge every caller uses and the ad facade.
class Host {
public:
    virtual ~Host() = default;
    virtual Bridge* bridge() = 0;  // null until the first bridge is created
    virtual void touchAds() = 0;   // the ad facade's singleton, made on first use
};

// shell/: the sound service's class-level calls and the language switch.
class Shell {
public:
    virtual ~Shell() = default;
    virtual void PlaySfx(const std::string& sfxName) = 0;
    virtual void PlaySfx(const std::string& sfxName, float delay) = 0;
    virtual void PlaySfx(const AudioClip* clip) = 0;
    virtual void PlaySfxClip(const AudioClip* clip) = 0;
    virtual void StopSfx() = 0;
    virtual void PlayMusic(const std::string& trackName) = 0;
    virtual void PlaySfxInDrag(const AudioClip* clip) = 0;
    virtual void PlaySfxInDrag(const AudioClip* clip, float delay) = 0;
    virtual void StopSfxNow() = 0;
    virtual void toggleLanguage() = 0;  // zh <-> en, stored and shown
};

// economy/: the coin wallet.
class Economy {
public:
    virtual ~Economy() = default;
    virtual void IncreaseCoin(int32_t addValue) = 0;
    virtual int32_t GetAdditionalCoin() = 0;  // coins won since the counter last showed them
    virtual WalletEvent& OnIncreaseAmount() = 0;
};

Host& host();
Shell& shell();
Economy& economy();

// Each lives for the whole program (a static of its folder).
void install(Host& h);
void install(Shell& s);
void install(Economy& e);

}  // namespace services
}  // namespace soothe
