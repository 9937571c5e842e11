#pragma once
// Every scene the game opens or asks for, by the name its file and the build
// list (data/build.json) give it, and the scenes the level cards open.

#include <cstdint>

namespace soothe::scenes {

inline constexpr const char* kHealth = "health";  // the health notice, first at start-up
inline constexpr const char* kSplash = "Splash";
inline constexpr const char* kConsent = "Consent";
inline constexpr const char* kMenu = "ZUPScene1";
inline constexpr const char* kLevelSelection = "ZUPScene2";
inline constexpr const char* kCrayon = "ZUPScene3";
inline constexpr const char* kJelly = "ZUPScene4";
inline constexpr const char* kPress = "ZUPScene5";
inline constexpr const char* kSquish = "ZUPScene6";
inline constexpr const char* kSlime = "ZuplyScreen7";
inline constexpr const char* kSpinner = "ZuplyScreen9";
inline constexpr const char* kDessertStudio = "DessertStudio";
// The slime house: its hub, its choice of scenes and its two small toys.
inline constexpr const char* kSlimeHub = "MainMenuSlim";
inline constexpr const char* kSlimeSelection = "SlimeSelection";
inline constexpr const char* kSlimePress = "SlimePress";
inline constexpr const char* kSlimeStretch = "GVScene10Stratch";
// Not built: the slime scene that goes straight from mixing to punching.
inline constexpr const char* kSlimeMixAndPunch = "SlimScene4";

// Every scene the game ships, as data/build.json lists them.
inline constexpr const char* kBuilt[] = {
    kHealth, kMenu,    kLevelSelection, kSplash,     kConsent,  kPress,          kCrayon,       kJelly,
    kSquish, kSpinner, kSlime,          kSlimePress, kSlimeHub, kSlimeSelection, kSlimeStretch, kDessertStudio};

// The scene of a level card, by selection number: 1 is the squish ball and 2
// the press, the order of the cards, not of the scene names. nullptr for any
// other number.
inline const char* forSelection(int32_t num) {
    static constexpr const char* kByCard[] = {kSquish, kPress, kCrayon, kJelly, kSlime, kSpinner};
    return num >= 1 && num <= 6 ? kByCard[num - 1] : nullptr;
}

}  // namespace soothe::scenes
