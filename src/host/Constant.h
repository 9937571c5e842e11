#pragma once
// The bridge to the host application around the game: calls its methods by
// name and keeps the last answers. Callers use Constant::instance.

#include <string>

#include "core/Component.h"
#include "core/GameServices.h"
#include "core/ListenerList.h"
#include "core/Platform.h"
#include "core/Registry.h"

namespace soothe {

class Constant : public Behaviour, public services::Bridge {
public:
    static WeakRef<Constant> instance;
    bool isTest = true;
    int32_t nStatus = 0;
    bool bAdProj = true;
    bool bReward = true;
    bool bOrder = false;
    std::string sChannel = "xiaomi";
    int32_t nAge = 8;
    ListenerList rewardEvent;
    ListenerList orderEvent;

    int32_t getStatus();
    bool getAdProj();
    bool getReward() override;
    bool getOrder();
    std::string getChannel() override;
    int32_t getAge();
    void changeState(int32_t num) override;
    void openVideo(int32_t num) override;
    void pay(int32_t num);
    void exit() override;
    void clickYS() override;
    void moreGame() override;
    void showTip(const std::string& s);
    void openNativeIcon(int32_t num);
    void closeNativeIcon();
    void androidJni(const std::string& name);
    ListenerList& rewards() override { return rewardEvent; }

    void onCreate() override;
    static void describe(Describer<Constant>& d);

private:
    // The host when one is attached ("Android"), else null.
    HostBridge* attachedHost() const;
    void quitApp();
    // Void forms of the two getters offered to scene bindings.
    void statusAction() { getStatus(); }
    void adProjAction() { getAdProj(); }
};

}  // namespace soothe
