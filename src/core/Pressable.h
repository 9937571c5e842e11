#pragma once
// A control that completes presses (the touch folder's press buttons), as a
// behaviour of another folder listens to it without including that folder.

#include <functional>

namespace soothe {

class Pressable {
public:
    // Called after every completed press; the id removes it.
    virtual int listenPressed(std::function<void()> fn) = 0;
    virtual void unlistenPressed(int id) = 0;

protected:
    ~Pressable() = default;
};

}  // namespace soothe
