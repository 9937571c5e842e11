#pragma once
// Plays an input script against the engine at a fixed 1/60 s frame step.
// One command a line, '#' starts a comment; commands() lists them all:
//   wait SECONDS | frames N
//   down TARGET | move TARGET | up [TARGET] | tap TARGET | swipe TARGET TARGET SECONDS
//   touch ID began|moved|stationary|ended TARGET
//   click PATH [INT] | call PATH ACTION [INT]
//   prefs | inspect PATH | get PATH TYPE.FIELD | shot FILE
// PATH is a node path or @Type; TARGET is a PATH, "x,y" in world units or
// "px:x,y" in screen pixels. A word in double quotes may hold spaces and '#'
// (\" and \\ inside quotes stand for " and \). Each pointer command takes one
// frame (a tap two). A bad line stops the run with exit code 2; the game
// quitting stops it too, with a line that says so.

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <span>
#include <string>
#include <vector>

#include "app/GameStep.h"
#include "core/Gestures.h"

namespace soothe {

class Engine;
class SceneNode;

class ScriptRunner {
public:
    static constexpr float kFrame = kGameStep;
    // One hour of frames: the most a single wait, frames or swipe may take.
    static constexpr double kMaxSeconds = 3600.0;
    static constexpr int32_t kMaxFrames = 216000;
    // Longer lines stop the run (a script that is not text, e.g. /dev/zero).
    static constexpr size_t kMaxLine = 4096;

    using Args = std::span<const std::string>;
    struct Command {
        const char* name;
        const char* args;  // as the usage line shows them
        size_t minArgs, maxArgs;
        void (ScriptRunner::*handler)(Args);
    };
    // Every script command, in the order the README lists them.
    static std::span<const Command> commands();
    // Splits a line into words: blanks separate, double quotes group, '#'
    // outside quotes ends the line. False with `error` set on a bad line.
    static bool splitLine(const std::string& line, std::vector<std::string>& words, std::string& error);

    ScriptRunner(Engine& engine, std::ostream& out);
    // Returns the exit code: 0 at the end of the script, 2 on a bad line.
    int run(std::istream& script, const std::string& scriptName);
    void frames(int n);
    // Screenshot of the current frame; set by the app when rendering exists.
    std::function<bool(const std::string& file, std::string& error)> shot;
    // Called after every frame the script steps (benchmarks time them).
    std::function<void()> frameDone;
    // Frames the whole run may step; past it the run fails. Negative: no limit.
    int64_t frameBudget = -1;

private:
    struct Failure {
        std::string message;
    };
    void execute(const std::vector<std::string>& words);
    SceneNode* node(const std::string& path);
    Vec2 target(const std::string& t);
    int secondsToFrames(const std::string& word);

    void cmdWait(Args a);
    void cmdFrames(Args a);
    void cmdDown(Args a);
    void cmdMove(Args a);
    void cmdUp(Args a);
    void cmdTap(Args a);
    void cmdSwipe(Args a);
    void cmdTouch(Args a);
    void cmdClick(Args a);
    void cmdCall(Args a);
    void cmdPrefs(Args a);
    void cmdInspect(Args a);
    void cmdGet(Args a);
    void cmdShot(Args a);

    Engine& engine_;
    std::ostream& out_;
    int64_t framesRun_ = 0;
    Gestures gestures_;
};

}  // namespace soothe
