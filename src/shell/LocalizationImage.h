#pragma once
// Swaps a picture that carries words between its Chinese and English look.

#include <string>

#include "core/Assets.h"
#include "core/Component.h"
#include "core/Registry.h"

namespace soothe {

class LocalizationImage : public Behaviour {
public:
    std::string key;  // the language last applied
    const Sprite* zh = nullptr;
    const Sprite* en = nullptr;

    void onStart() override;
    void onFrame() override;
    static void describe(Describer<LocalizationImage>& d);

private:
    void apply(bool logUiImage);
};

}  // namespace soothe
