/*
 * Plays a text script against the engine and writes tab-separated records of what happened. run()
 * reads a line, splitLine() cuts it into words, and execute() finds the command in the table,
 * checks its argument count and calls its handler. Handlers that take a place or a path resolve it
 * through target() or node(), and game time passes through frames(), which holds the budget. A
 * handler reports trouble by throwing Failure; run() catches it, adds script name and line number,
 * and stops.
 */
#include "app/ScriptRunner.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <istream>
#include <ostream>

#include "core/Button.h"
#include "core/Engine.h"
#include "core/Format.h"
#include "core/Visual.h"

namespace soothe {

namespace {
// The whole word must be the number: "12a", "+5", " 5" and values beyond int32 are refused.
bool toInt(const std::string& s, int32_t& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return !s.empty() && ec == std::errc() && p == end;
}
// strtof stops at the terminating NUL, so a NUL inside the word would hide what follows;
// splitLine() has refused such lines. "1e99" overflows to infinity and fails the isfinite test, as
// do "inf" and "nan".
bool toFloat(const std::string& s, float& out) {
    char* end = nullptr;
    out = std::strtof(s.c_str(), &end);
    return !s.empty() && !*end && std::isfinite(out);
}
// Splits at the first comma, so "1,2,3" fails: "2,3" is no number. `a` may already be set when
// this returns false.
bool toPair(const std::string& s, float& a, float& b) {
    const size_t comma = s.find(',');
    return comma != std::string::npos && toFloat(s.substr(0, comma), a) && toFloat(s.substr(comma + 1), b);
}
// Keeps a value inside one field of one record: a real newline or tab would split it.
std::string oneLine(std::string s) {
    std::string out;
    for (char c : s) {
        if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += ' ';
        else
            out += c;
    }
    return out;
}
// Counting '\r' as blank lets scripts with CRLF line ends run unchanged.
bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// Reads one line of at most `limit` bytes; 0 at the end, -1 when longer.
int readLine(std::istream& in, std::string& line, size_t limit) {
    line.clear();
    // Reads the buffer directly, so the stream's own state flags do not change here. A stream
    // without a buffer already has its bad bit set, which run() reports after its loop.
    std::streambuf* buf = in.rdbuf();
    if (!buf) return 0;
    bool any = false;
    for (;;) {
        const int c = buf->sbumpc();
        // A last line without a newline still counts; the call after it returns 0.
        if (c == std::char_traits<char>::eof()) return any ? 1 : 0;
        any = true;
        if (c == '\n') return 1;
        // Tested after the newline, so a line of exactly `limit` bytes passes. The rest of a
        // longer line stays unread, and run() stops there.
        if (line.size() == limit) return -1;
        line += char(c);
    }
}
}  // namespace

std::span<const ScriptRunner::Command> ScriptRunner::commands() {
    // Static, so the returned span stays valid. The two numbers are the least and most arguments;
    // execute() enforces them, which is why handlers index their arguments without checking.
    static const Command table[] = {
        {"wait", "SECONDS", 1, 1, &ScriptRunner::cmdWait},
        {"frames", "N", 1, 1, &ScriptRunner::cmdFrames},
        {"down", "TARGET", 1, 1, &ScriptRunner::cmdDown},
        {"move", "TARGET", 1, 1, &ScriptRunner::cmdMove},
        {"up", "[TARGET]", 0, 1, &ScriptRunner::cmdUp},
        {"tap", "TARGET", 1, 1, &ScriptRunner::cmdTap},
        {"swipe", "TARGET TARGET SECONDS", 3, 3, &ScriptRunner::cmdSwipe},
        {"touch", "ID began|moved|stationary|ended TARGET", 3, 3, &ScriptRunner::cmdTouch},
        {"click", "PATH [INT]", 1, 2, &ScriptRunner::cmdClick},
        {"call", "PATH ACTION [INT]", 2, 3, &ScriptRunner::cmdCall},
        {"prefs", "", 0, 0, &ScriptRunner::cmdPrefs},
        {"inspect", "PATH", 1, 1, &ScriptRunner::cmdInspect},
        {"get", "PATH TYPE.FIELD", 2, 2, &ScriptRunner::cmdGet},
        {"shot", "FILE", 1, 1, &ScriptRunner::cmdShot},
    };
    return table;
}

bool ScriptRunner::splitLine(const std::string& line, std::vector<std::string>& words, std::string& error) {
    words.clear();
    if (line.find('\0') != std::string::npos) {
        error = "NUL byte in the line";
        return false;
    }
    std::string word;
    // inWord is kept apart from the word's length so that "" in quotes yields an empty word.
    // Quotes may sit inside a word: a"b c"d gives the single word ab cd.
    bool inWord = false, quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            if (c == '"') {
                quoted = false;
            } else if (c == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
                // Inside quotes a backslash escapes only a quote or another backslash; before
                // other characters it stays as written.
                word += line[++i];
            } else {
                word += c;
            }
        } else if (c == '"') {
            quoted = inWord = true;
        } else if (c == '#') {
            // Starts a comment even in the middle of a word: a#b leaves a, which is added after
            // the loop.
            break;
        } else if (blank(c)) {
            if (inWord) words.push_back(std::move(word));
            // A moved-from string has no specified content, so it is cleared before the next word.
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (quoted) {
        error = "unterminated quote";
        return false;
    }
    if (inWord) words.push_back(std::move(word));
    return true;
}

// The gestures get frames() as their way to pass time, so frames they ask for count against the
// same budget and reach frameDone.
ScriptRunner::ScriptRunner(Engine& engine, std::ostream& out)
    : engine_(engine), out_(out), gestures_(engine.input(), [this](int n) { frames(n); }) {}

void ScriptRunner::frames(int n) {
    for (int i = 0; i < n && !engine_.quitRequested(); ++i) {
        // A negative budget means no limit. The count runs on across commands and is tested before
        // the step: with a budget of 100, the 101st frame throws.
        if (frameBudget >= 0 && framesRun_ >= frameBudget)
            throw Failure{"the run is over its budget of " + std::to_string(frameBudget) + " frames"};
        ++framesRun_;
        engine_.step(kFrame);
        if (frameDone) frameDone();
    }
}

// Returns 2 at the first failure, and 0 at the end of the script or when the game quits. Blank and
// comment lines count towards the line number, so it matches a text editor's.
int ScriptRunner::run(std::istream& script, const std::string& scriptName) {
    std::string line;
    std::vector<std::string> words;
    int lineNo = 0;
    auto failed = [&](const std::string& message) {
        out_ << "error\t" << scriptName << ":" << lineNo << ": " << message << "\n";
        out_.flush();
        return 2;
    };
    for (;;) {
        const int got = readLine(script, line, kMaxLine);
        if (got == 0) break;
        ++lineNo;
        if (got < 0) return failed("line longer than " + std::to_string(kMaxLine) + " bytes");
        std::string error;
        if (!splitLine(line, words, error)) return failed(error);
        if (words.empty()) continue;
        try {
            execute(words);
        } catch (const Failure& f) {
            return failed(f.message);
        }
        // Looked at after each command, so a command that makes the game quit ends the script as a
        // success and the remaining lines are not read.
        if (engine_.quitRequested()) {
            out_ << "info\t" << scriptName << ":" << lineNo << ": the game quit; the script stops here\n";
            break;
        }
    }
    if (script.bad()) return failed("cannot read the script");
    out_.flush();
    return 0;
}

SceneNode* ScriptRunner::node(const std::string& path) {
    // "@Type" looks a node up by type; a lone "@" is treated as a path. Callers need no null
    // check, because a miss throws.
    SceneNode* n = path.size() > 1 && path[0] == '@' ? engine_.findWithType(path.substr(1)) : engine_.find(path, true);
    if (!n) throw Failure{"no node at \"" + path + "\""};
    return n;
}

Vec2 ScriptRunner::target(const std::string& t) {
    float a = 0, b = 0;
    // Gives a screen position in each case: "px:10,20" is taken as it stands, "1,2" is a world
    // point at z 0, and the rest is a node. A comma in a node's path is fine as long as the two
    // halves are not both numbers; a bad "px:" pair fails instead of being looked up.
    if (t.rfind("px:", 0) == 0) {
        if (!toPair(t.substr(3), a, b)) throw Failure{"bad screen position \"" + t + "\" (px:x,y)"};
        return {a, b};
    }
    if (t.find(',') != std::string::npos && toPair(t, a, b)) return engine_.worldToScreen({a, b, 0});
    return engine_.worldToScreen(node(t)->worldPosition());
}

int ScriptRunner::secondsToFrames(const std::string& word) {
    float s = 0;
    if (!toFloat(word, s) || s < 0 || s > kMaxSeconds)
        throw Failure{"bad number of seconds \"" + word + "\" (0 to " + formatNumber(kMaxSeconds) + ")"};
    // Rounds up to whole frames at 60 a second, so 0.01 s gives 1. The small subtraction absorbs
    // float error: 0.1 is stored slightly high and gives 6.00000009, which would round up to 7
    // instead of 6.
    return int(std::ceil(double(s) * 60.0 - 1e-6));
}

// Needs at least one word; run() skips empty lines before calling.
void ScriptRunner::execute(const std::vector<std::string>& w) {
    for (const Command& c : commands()) {
        if (w[0] != c.name) continue;
        const size_t n = w.size() - 1;
        if (n < c.minArgs || n > c.maxArgs)
            throw Failure{std::string("usage: ") + c.name + (*c.args ? " " : "") + c.args};
        (this->*c.handler)(Args(w).subspan(1));
        // Sends a command's records out before the next one starts.
        out_.flush();
        return;
    }
    throw Failure{"unknown command \"" + w[0] + "\""};
}

void ScriptRunner::cmdWait(Args a) { frames(secondsToFrames(a[0])); }

void ScriptRunner::cmdFrames(Args a) {
    int32_t n = 0;
    if (!toInt(a[0], n) || n < 0 || n > kMaxFrames)
        throw Failure{"bad frame count \"" + a[0] + "\" (0 to " + std::to_string(kMaxFrames) + ")"};
    frames(n);
}

void ScriptRunner::cmdDown(Args a) { gestures_.down(target(a[0])); }

void ScriptRunner::cmdMove(Args a) { gestures_.move(target(a[0])); }

void ScriptRunner::cmdUp(Args a) {
    if (a.size() == 1)
        gestures_.up(target(a[0]));
    else
        gestures_.up();
}

void ScriptRunner::cmdTap(Args a) { gestures_.tap(target(a[0])); }

void ScriptRunner::cmdSwipe(Args a) {
    // Both ends are fixed before the finger goes down, so a node that moves during the swipe does
    // not shift them. A time of 0 is passed on as one frame.
    const Vec2 from = target(a[0]), to = target(a[1]);
    gestures_.swipe(from, to, std::max(1, secondsToFrames(a[2])));
}

void ScriptRunner::cmdTouch(Args a) {
    int32_t id = 0;
    if (!toInt(a[0], id) || id < 0) throw Failure{"bad finger id \"" + a[0] + "\""};
    // Worked out before the phase is looked at, so "stationary" also needs a target that resolves,
    // though rest() uses neither it nor the id.
    const Vec2 p = target(a[2]);
    if (a[1] == "began")
        gestures_.down(p, id);
    else if (a[1] == "moved")
        gestures_.move(p, id);
    else if (a[1] == "ended")
        gestures_.up(p, id);
    else if (a[1] == "stationary")
        gestures_.rest();
    else
        throw Failure{"bad touch phase \"" + a[1] + "\""};
}

void ScriptRunner::cmdClick(Args a) {
    SceneNode* n = node(a[0]);
    auto* b = n->getComponent<Button>();
    if (!b) throw Failure{"node \"" + a[0] + "\" has no button"};
    // A script may not press what is inactive, disabled or not interactable.
    if (!b->isActiveAndEnabled() || !b->interactable) throw Failure{"button \"" + a[0] + "\" cannot be clicked now"};
    if (a.size() == 2) {
        int32_t arg = 0;
        if (!toInt(a[1], arg)) throw Failure{"bad integer \"" + a[1] + "\""};
        // Each binding is copied, so the script's integer serves this click only and the button
        // keeps its own. This path invokes the bindings itself and does not go through click().
        for (auto binding : b->onClick) {
            binding.arg = arg;
            binding.invoke();
        }
    } else {
        b->click();
    }
}

void ScriptRunner::cmdCall(Args a) {
    SceneNode* n = node(a[0]);
    // Stays empty without a third word, so that "no argument" differs from an argument of 0.
    std::optional<int32_t> arg;
    if (a.size() == 3) {
        int32_t v = 0;
        if (!toInt(a[2], v)) throw Failure{"bad integer \"" + a[2] + "\""};
        arg = v;
    }
    // The engine logs the missing receiver; the run fails on it.
    if (!engine_.sendMessage(n, a[1], arg)) throw Failure{"no behaviour of \"" + a[0] + "\" has \"" + a[1] + "\""};
}

void ScriptRunner::cmdPrefs(Args) {
    for (auto& [k, v] : engine_.prefs().entries()) out_ << "prefs\t" << k << "\t" << oneLine(v) << "\n";
}

void ScriptRunner::cmdInspect(Args a) {
    const std::string& path = a[0];
    SceneNode* n = node(path);
    out_ << "node\t" << path << "\t"
         << "active=" << (n->activeSelf() ? "true" : "false")
         << " inHierarchy=" << (n->activeInHierarchy() ? "true" : "false") << " world=" << formatVec(n->worldPosition())
         << " local=" << formatVec(n->localPosition) << " scale=" << formatVec(n->localScale)
         << " rot=" << formatVec(n->localEuler) << " children=" << n->childCount();
    // A node with both kinds of picture reports the sprite renderer only.
    if (auto* sr = n->getComponent<SpriteRenderer>()) {
        out_ << " sprite=" << (sr->sprite ? sr->sprite->name : "none") << " alpha=" << formatNumber(sr->color.a)
             << " enabled=" << (sr->enabled() ? "true" : "false");
    } else if (auto* img = n->getComponent<UIImage>()) {
        out_ << " sprite=" << (img->shown() ? img->shown()->name : "none") << " alpha=" << formatNumber(img->color.a)
             << " fill=" << formatNumber(img->fillAmount);
    }
    // Comes last because the text may hold spaces: it runs to the end of the line.
    if (auto* t = n->getComponent<Text>()) out_ << " text=" << oneLine(t->text);
    out_ << "\n";
}

void ScriptRunner::cmdGet(Args a) {
    const std::string &path = a[0], &typeField = a[1];
    SceneNode* n = node(path);
    // Only the first dot divides, so a field name may hold further dots.
    const size_t dot = typeField.find('.');
    if (dot == std::string::npos) throw Failure{"expected TYPE.FIELD, got \"" + typeField + "\""};
    const std::string type = typeField.substr(0, dot), field = typeField.substr(dot + 1);
    for (auto& c : n->components()) {
        // The first component of the named type decides: if it lacks the field the command fails,
        // without trying a later one. Components with no type are passed over.
        if (!c->type() || c->type()->name != type) continue;
        const FieldInfo* f = c->type()->field(field);
        if (!f) throw Failure{"type " + type + " has no field \"" + field + "\""};
        out_ << "field\t" << path << "\t" << typeField << "\t" << oneLine(f->print(c.get())) << "\n";
        return;
    }
    throw Failure{"node \"" + path + "\" has no " + type};
}

void ScriptRunner::cmdShot(Args a) {
    // This text is what the failure shows when no `shot` callback is set; a callback gets it to
    // overwrite with its own reason.
    std::string err = "screenshots need the renderer, which this build does not have";
    if (!shot || !shot(a[0], err)) throw Failure{"shot " + a[0] + ": " + err};
    out_ << "engine\tshot " << a[0] << "\n";
}

}  // namespace soothe
