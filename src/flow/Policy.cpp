/*
 * Opens the policy pages under one configured site, and on acceptance stores the consent and loads
 * the next scene after a second.
 */
#include "flow/Policy.h"

#include "core/Engine.h"
#include "flow/Links.h"

namespace soothe {

void Policy::describe(Describer<Policy>& d) {
    d.field("account", &Policy::account);
    d.field("MainMenuSceneNumber", &Policy::MainMenuSceneNumber);
    d.field("MainMenuSceneName", &Policy::MainMenuSceneName);
    d.field("CallSceneWithName", &Policy::CallSceneWithName);
    d.action("PrivacyPolicy", &Policy::PrivacyPolicy);
    d.action("TermsAndCondition", &Policy::TermsAndCondition);
    d.action("PlaySound", &Policy::PlaySound);
}
SOOTHE_REGISTER(Policy)

void Policy::openPage(const char* path) {
    std::string site = linkAddress(engine(), "site");
    // Has to stop here: with the page path added the address would no longer be empty, and
    // openLink would try to open it.
    if (site.empty()) return;
    // The setting may or may not end with a slash; the page path brings its own.
    while (!site.empty() && site.back() == '/') site.pop_back();
    openLink(engine(), site + path);
}

void Policy::PrivacyPolicy() { openPage("/privacy-policy/"); }

void Policy::TermsAndCondition() { openPage("/terms-and-conditions/"); }

void Policy::PlaySound() { engine().startSequence(this, Consent()); }

Sequence Policy::Consent() {
    co_await wait(1.0f);
    // Stored before the load, because the main menu reads "GDPR" in its onStart to decide whether
    // to show its consent panel.
    engine().prefs().setInt("GDPR", 1);
    engine().loadScene(CallSceneWithName ? MainMenuSceneName : MainMenuSceneNumber);
}

}  // namespace soothe
