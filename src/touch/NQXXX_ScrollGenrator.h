#pragma once
// Fills a scrolling list with one button per sprite, on its first frame.
// Entries are named from the first sprite ("Cake1", "Cake2", ...) and each
// click sends its 1-based number on to ScriptObject.

#include <cstdint>
#include <string>
#include <vector>

#include "core/Assets.h"
#include "core/Component.h"
#include "core/FieldCodec.h"
#include "core/Registry.h"

namespace soothe {

class NQXXX_ScrollGenrator : public Behaviour {
public:
    TemplateRef ScrollItemPrefab;
    bool IsChildSpriteChange = false;
    SceneNode* SetToChild = nullptr;
    std::vector<const Sprite*> ItemImageList;
    SceneNode* ScriptObject = nullptr;
    std::string methodName;
    int32_t a = 0;
    // Our content containers lay nothing out themselves: entry n sits at
    // itemSpacing × (n − 1) from the first.
    Vec2 itemSpacing{0, 0};

    void onStart() override;
    void ButtonClick(int32_t val);
    static void describe(Describer<NQXXX_ScrollGenrator>& d);
};

}  // namespace soothe
