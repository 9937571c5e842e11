#pragma once
// One optional menu button: on its first frame it shows itself or not from
// the host's answers (channel, age, reward, order), and its actions run the
// button's host request.

#include <cstdint>

#include "core/Component.h"
#include "core/FieldCodec.h"
#include "core/Registry.h"

namespace soothe {

class ButtonMgr : public Behaviour {
public:
    enum class BTN : int32_t { REWARD = 0, ORDER = 1, MOREGAME = 2, YINSI = 3, KEFU = 4, EXIT = 5, AGE = 6, LANG = 7 };
    BTN name = BTN::REWARD;

    void exit();
    void clickYS();
    void more();
    void changeLang();
    void addCoin();
    // The purchase button: a coin pack through the host's payment.
    void order();

    void onStart() override;
    static void describe(Describer<ButtonMgr>& d);

private:
    bool shown();
    void showAge();
};

template <>
struct EnumNames<ButtonMgr::BTN> {
    static constexpr std::pair<const char*, ButtonMgr::BTN> list[8] = {
        {"REWARD", ButtonMgr::BTN::REWARD}, {"ORDER", ButtonMgr::BTN::ORDER}, {"MOREGAME", ButtonMgr::BTN::MOREGAME},
        {"YINSI", ButtonMgr::BTN::YINSI},   {"KEFU", ButtonMgr::BTN::KEFU},   {"EXIT", ButtonMgr::BTN::EXIT},
        {"AGE", ButtonMgr::BTN::AGE},       {"LANG", ButtonMgr::BTN::LANG}};
};

}  // namespace soothe
