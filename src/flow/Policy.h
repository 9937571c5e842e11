#pragma once
// The consent screen: the privacy-policy and terms pages, and accept, which
// records the consent and opens the main menu by build index.

#include <cstdint>

#include "core/Component.h"
#include "core/FieldCodec.h"
#include "core/Registry.h"
#include "core/Sequence.h"

namespace soothe {

class Policy : public Behaviour {
public:
    // Publisher accounts; nothing reads the choice.
    enum class Acount : int32_t {
        Studio1 = 0,
        Studio2,
        Studio3,
        Studio4,
        Studio5,
        Studio6,
        Studio7,
        Studio8,
        Studio9,
        None = 9
    };
    Acount account = Acount::None;
    int32_t MainMenuSceneNumber = 0;
    int32_t MainMenuSceneName = 0;  // a build index, despite its name
    bool CallSceneWithName = false;

    void PrivacyPolicy();
    void TermsAndCondition();
    void PlaySound();
    static void describe(Describer<Policy>& d);

private:
    Sequence Consent();
    void openPage(const char* path);
};

template <>
struct EnumNames<Policy::Acount> {
    static constexpr std::pair<const char*, Policy::Acount> list[10] = {
        {"Studio1", Policy::Acount::Studio1}, {"Studio2", Policy::Acount::Studio2},
        {"Studio3", Policy::Acount::Studio3}, {"Studio4", Policy::Acount::Studio4},
        {"Studio5", Policy::Acount::Studio5}, {"Studio6", Policy::Acount::Studio6},
        {"Studio7", Policy::Acount::Studio7}, {"Studio8", Policy::Acount::Studio8},
        {"Studio9", Policy::Acount::Studio9}, {"None", Policy::Acount::None}};
};

}  // namespace soothe
