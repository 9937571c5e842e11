// The gestures the driver and the test fixtures play: which events each
// frame sees.
#include "core/Gestures.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/Input.h"

namespace soothe::test {
namespace {

// One frame as the game reads it: the pointer's edges and every touch.
std::string frameSeen(const Input& in) {
    std::string s;
    if (in.mouseButtonDown()) s += "down ";
    if (in.mouseButtonUp()) s += "up ";
    for (const Touch& t : in.touches()) {
        static const char* const kPhase[] = {"began", "moved", "stationary", "ended", "canceled"};
        s += std::to_string(t.fingerId) + ":" + kPhase[int(t.phase)] + "@" + std::to_string(int(t.position.x)) + "," +
             std::to_string(int(t.position.y)) + " ";
    }
    if (!s.empty()) s.pop_back();
    return s;
}

struct GestureCase {
    const char* name;
    std::function<void(Gestures&)> play;
    std::vector<std::string> frames;
};

TEST(Gestures, EachGesturePlaysItsEventsOneFrameApart) {
    const std::vector<GestureCase> cases = {
        {"tap",
         [](Gestures& g) {
             g.tap({10, 20});
         },
         {"down 0:began@10,20", "up 0:ended@10,20"}},
        {"tap of finger 2",
         [](Gestures& g) {
             g.tap({10, 20}, 2);
         },
         {"2:began@10,20", "2:ended@10,20"}},
        {"hold",
         [](Gestures& g) {
             g.hold({5, 5}, 2);
         },
         {"down 0:began@5,5", "0:stationary@5,5", "0:stationary@5,5", "up 0:ended@5,5"}},
        {"swipe in two steps",
         [](Gestures& g) {
             g.swipe({0, 0}, {100, 50}, 2);
         },
         {"down 0:began@0,0", "0:moved@50,25", "0:moved@100,50", "up 0:ended@100,50"}},
        {"move, then up where the pointer is",
         [](Gestures& g) {
             g.down({1, 1});
             g.move({30, 40});
             g.up();
         },
         {"down 0:began@1,1", "0:moved@30,40", "up 0:ended@30,40"}},
        {"a finger rests while another goes down and lifts",
         [](Gestures& g) {
             g.down({1, 1}, 4);
             g.rest();
             g.tap({9, 9}, 6);
             g.up({2, 2}, 4);
         },
         {"4:began@1,1", "4:stationary@1,1", "4:stationary@1,1 6:began@9,9", "4:stationary@1,1 6:ended@9,9",
          "4:ended@2,2"}},
        {"two fingers in one frame",
         [](Gestures& g) {
             g.twoFingers({1, {3, 4}}, {Gestures::kPointer, {7, 8}});
         },
         {"down 1:began@3,4 0:began@7,8"}},
    };
    for (const GestureCase& c : cases) {
        SCOPED_TRACE(c.name);
        Input in;
        std::vector<std::string> seen;
        Gestures g(in, [&](int n) {
            for (int i = 0; i < n; ++i) {
                in.beginFrame();
                seen.push_back(frameSeen(in));
            }
        });
        c.play(g);
        EXPECT_EQ(seen, c.frames);
    }
}

}  // namespace
}  // namespace soothe::test
