#pragma once
// Plays an input script against the engine at a fixed 1/60 s frame step.
// One command a line, '#' starts a comment:
//   wait SECONDS | frames N
//   down TARGET | move TARGET | up [TARGET] | tap TARGET | swipe TARGET TARGET SECONDS
//   touch ID began|moved|stationary|ended TARGET
//   click PATH [INT] | call PATH ACTION [INT]
//   prefs | inspect PATH | get PATH TYPE.FIELD | shot FILE
// PATH is a node path or @Type; TARGET is a PATH, "x,y" in world units or
// "px:x,y" in screen pixels. Each pointer command takes one frame (a tap
// two). A bad line stops the run with exit code 2.

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace soothe {

class Engine;
class SceneNode;
struct Vec2;

class ScriptRunner {
public:
    static constexpr float kFrame = 1.0f / 60.0f;
    ScriptRunner(Engine& engine, std::ostream& out);
    // Returns the exit code: 0 at the end of the script, 2 on a bad line.
    int run(std::istream& script, const std::string& scriptName);
    void frames(int n);
    // Screenshot of the current frame; set by the app when rendering exists.
    std::function<bool(const std::string& file, std::string& error)> shot;

private:
    struct Failure {
        std::string message;
    };
    void execute(const std::vector<std::string>& words);
    SceneNode* node(const std::string& path);
    Vec2 target(const std::string& t);
    void inspect(const std::string& path);
    void get(const std::string& path, const std::string& typeField);

    Engine& engine_;
    std::ostream& out_;
};

}  // namespace soothe
