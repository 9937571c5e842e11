#pragma once
// Run-wide flags, one instance for the whole run, created on first use.
// Nothing here is persisted.

#include <cstdint>

namespace soothe {

class GameManager {
public:
    static GameManager& Instance();

    bool islog = false;  // start value of the wallet's and counters' diagnostic lines
    bool check = false;
    int32_t Part_Val = 0;
    int32_t Quorl_Val = 0;
    bool TopingActive = false;
    bool adsShowtime = false;
    bool FirstCryon = false;
    bool SecondCryon = false;
    bool ThirdCryon = false;
    int32_t ItemColorSelect = 6;
    int32_t ItemTypeSelection = 2;
};

}  // namespace soothe
