/*
 * Holds the carousel's page index, moves the strip to the position stored for that page, and opens
 * a level behind a loading canvas. The arrows and the swipe pager share Forward and Backward, so
 * the bounds are kept there.
 */
#include "flow/ZUPScene2.h"

#include "core/Engine.h"
#include "core/GameServices.h"
#include "core/Log.h"
#include "core/SceneNames.h"
#include "flow/FadeScreen.h"

namespace soothe {

void ZUPScene2::describe(Describer<ZUPScene2>& d) {
    d.field("Scroll", &ZUPScene2::Scroll);
    d.field("MovePos", &ZUPScene2::MovePos);
    d.state("num", &ZUPScene2::num);
    d.action("Forward", &ZUPScene2::Forward);
    d.action("Backward", &ZUPScene2::Backward);
    d.action("Selection", &ZUPScene2::Selection);
}
SOOTHE_REGISTER(ZUPScene2)

void ZUPScene2::onStart() {
    services::host().touchAds();
    Log::info("move pos" + std::to_string(MovePos.size()));
}

void ZUPScene2::Forward() {
    Log::info("Forward" + std::to_string(num));
    // The signed cast makes an empty list give -1, which stops page 0 here; with three positions,
    // page 2 is the last.
    if (num >= int32_t(MovePos.size()) - 1) return;
    ++num;
    moveToPage();
}

void ZUPScene2::Backward() {
    Log::info("Backward" + std::to_string(num));
    if (num <= 0) return;
    --num;
    moveToPage();
}

void ZUPScene2::moveToPage() {
    // A running page tween is not cancelled: the later one decides the end.
    if (Scroll) engine().tweens().moveLocal(Scroll, MovePos[size_t(num)], 1.0f);
}

// This num is the chosen level's number and hides the member of the same name, which is the page
// index.
void ZUPScene2::Selection(int32_t num) {
    services::shell().PlaySfx("magic");
    engine().startSequence(this, ShowADs(num));
}

Sequence ZUPScene2::ShowADs(int32_t num) {
    WeakNode loading = engine().instantiate("LoadingCanvas");
    auto fade = [&loading](float time, bool in) {
        // Fetched anew for each fade, since the canvas may be gone after a wait.
        SceneNode* n = loading.get();
        FadeScreen* f = n ? n->getComponent<FadeScreen>() : nullptr;
        if (!f) return;
        if (in)
            f->FadeInLoadingScreen(time);
        else
            f->FadeOutLoadingScreen(time);
    };
    fade(0.1f, true);
    co_await wait(0.1f);
    services::host().touchAds();
    co_await wait(0.4f);
    // Starts half a second after the selection; when the number has no scene, nothing is loaded
    // and this fade runs its full 1.4 s.
    fade(1.4f, false);
    // The load replaces this scene and cuts the fade-out short.
    if (const char* scene = scenes::forSelection(num)) engine().loadScene(scene);
}

}  // namespace soothe
