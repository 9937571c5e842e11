#pragma once
// A tween set up in scene data and played or rewound by id ("Bar1").
// Its start value is the node's value when the node is created, unless
// `from` is given; it is kept after completing so it can be rewound.

#include <string>
#include <vector>

#include "core/Binding.h"
#include "core/Component.h"
#include "core/Registry.h"
#include "core/Tween.h"

namespace soothe {

enum class PreparedKind { MoveLocal, Move, MoveLocalX, MoveLocalY, Scale, Rotate, Fade, Fill };
template <>
struct EnumNames<PreparedKind> {
    static constexpr std::pair<const char*, PreparedKind> list[8] = {{"MoveLocal", PreparedKind::MoveLocal},
                                                                     {"Move", PreparedKind::Move},
                                                                     {"MoveLocalX", PreparedKind::MoveLocalX},
                                                                     {"MoveLocalY", PreparedKind::MoveLocalY},
                                                                     {"Scale", PreparedKind::Scale},
                                                                     {"Rotate", PreparedKind::Rotate},
                                                                     {"Fade", PreparedKind::Fade},
                                                                     {"Fill", PreparedKind::Fill}};
};

class PreparedTween : public Behaviour {
public:
    std::string id;
    PreparedKind kind = PreparedKind::MoveLocal;
    Vec3 to{0, 0, 0};  // Fade, Fill and one-axis moves read to.x
    bool useFrom = false;
    Vec3 from{0, 0, 0};
    float duration = 1;
    float delay = 0;
    Ease ease = Ease::OutQuad;
    int32_t loops = 1;
    LoopType loopType = LoopType::Restart;
    bool autoPlay = false;
    std::vector<ActionBinding> onComplete;

    void onCreate() override;
    void onDestroy() override;
    void play();
    void rewind();

    // Every prepared tween of the node with this id.
    static int playById(SceneNode* n, const std::string& id);
    static int rewindAll(SceneNode* n);
    static void describe(Describer<PreparedTween>& d);

private:
    Tween* ensure();
    Tween* tween_ = nullptr;
};

}  // namespace soothe
