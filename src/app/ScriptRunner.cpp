#include "app/ScriptRunner.h"

#include <cmath>
#include <cstdlib>
#include <istream>
#include <ostream>
#include <sstream>

#include "core/Button.h"
#include "core/Engine.h"
#include "core/Format.h"
#include "core/Visual.h"

namespace soothe {

namespace {
bool toInt(const std::string& s, int32_t& out) {
    char* end = nullptr;
    const long long v = std::strtoll(s.c_str(), &end, 10);
    if (s.empty() || *end || v < INT32_MIN || v > INT32_MAX) return false;
    out = int32_t(v);
    return true;
}
bool toFloat(const std::string& s, float& out) {
    char* end = nullptr;
    out = std::strtof(s.c_str(), &end);
    return !s.empty() && !*end && std::isfinite(out);
}
bool toPair(const std::string& s, float& a, float& b) {
    const size_t comma = s.find(',');
    return comma != std::string::npos && toFloat(s.substr(0, comma), a) && toFloat(s.substr(comma + 1), b);
}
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
}  // namespace

ScriptRunner::ScriptRunner(Engine& engine, std::ostream& out) : engine_(engine), out_(out) {}

void ScriptRunner::frames(int n) {
    for (int i = 0; i < n && !engine_.quitRequested(); ++i) engine_.step(kFrame);
}

int ScriptRunner::run(std::istream& script, const std::string& scriptName) {
    std::string line;
    int lineNo = 0;
    while (std::getline(script, line)) {
        ++lineNo;
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream ss(line);
        std::vector<std::string> words;
        for (std::string w; ss >> w;) words.push_back(w);
        if (words.empty()) continue;
        try {
            execute(words);
        } catch (const Failure& f) {
            out_ << "error\t" << scriptName << ":" << lineNo << ": " << f.message << "\n";
            out_.flush();
            return 2;
        }
        if (engine_.quitRequested()) break;
    }
    out_.flush();
    return 0;
}

SceneNode* ScriptRunner::node(const std::string& path) {
    SceneNode* n = path.size() > 1 && path[0] == '@' ? engine_.findWithType(path.substr(1)) : engine_.find(path, true);
    if (!n) throw Failure{"no node at \"" + path + "\""};
    return n;
}

Vec2 ScriptRunner::target(const std::string& t) {
    float a = 0, b = 0;
    if (t.rfind("px:", 0) == 0) {
        if (!toPair(t.substr(3), a, b)) throw Failure{"bad screen position \"" + t + "\" (px:x,y)"};
        return {a, b};
    }
    if (t.find(',') != std::string::npos && toPair(t, a, b)) return engine_.worldToScreen({a, b, 0});
    return engine_.worldToScreen(node(t)->worldPosition());
}

void ScriptRunner::execute(const std::vector<std::string>& w) {
    const std::string& cmd = w[0];
    auto need = [&](size_t min, size_t max, const char* usage) {
        if (w.size() < min || w.size() > max) throw Failure{std::string("usage: ") + usage};
    };
    Input& in = engine_.input();
    if (cmd == "wait") {
        need(2, 2, "wait SECONDS");
        float s = 0;
        if (!toFloat(w[1], s) || s < 0) throw Failure{"bad number of seconds \"" + w[1] + "\""};
        frames(int(std::ceil(double(s) * 60.0 - 1e-6)));
    } else if (cmd == "frames") {
        need(2, 2, "frames N");
        int32_t n = 0;
        if (!toInt(w[1], n) || n < 0) throw Failure{"bad frame count \"" + w[1] + "\""};
        frames(n);
    } else if (cmd == "down" || cmd == "move") {
        need(2, 2, "down|move TARGET");
        const Vec2 p = target(w[1]);
        if (cmd == "down")
            in.pointerDown(p);
        else
            in.pointerMove(p);
        frames(1);
    } else if (cmd == "up") {
        need(1, 2, "up [TARGET]");
        in.pointerUp(w.size() == 2 ? target(w[1]) : in.mousePosition());
        frames(1);
    } else if (cmd == "tap") {
        need(2, 2, "tap TARGET");
        const Vec2 p = target(w[1]);
        in.pointerDown(p);
        frames(1);
        in.pointerUp(p);
        frames(1);
    } else if (cmd == "swipe") {
        need(4, 4, "swipe TARGET TARGET SECONDS");
        const Vec2 a = target(w[1]), b = target(w[2]);
        float s = 0;
        if (!toFloat(w[3], s) || s < 0) throw Failure{"bad number of seconds \"" + w[3] + "\""};
        const int n = std::max(1, int(std::ceil(double(s) * 60.0 - 1e-6)));
        in.pointerDown(a);
        frames(1);
        for (int i = 1; i <= n; ++i) {
            const float t = float(i) / float(n);
            in.pointerMove({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
            frames(1);
        }
        in.pointerUp(b);
        frames(1);
    } else if (cmd == "touch") {
        need(4, 4, "touch ID began|moved|stationary|ended TARGET");
        int32_t id = 0;
        if (!toInt(w[1], id) || id < 0) throw Failure{"bad finger id \"" + w[1] + "\""};
        const Vec2 p = target(w[3]);
        if (w[2] == "began")
            in.fingerDown(id, p);
        else if (w[2] == "moved")
            in.fingerMove(id, p);
        else if (w[2] == "ended")
            in.fingerUp(id, p);
        else if (w[2] != "stationary")
            throw Failure{"bad touch phase \"" + w[2] + "\""};
        frames(1);
    } else if (cmd == "click") {
        need(2, 3, "click PATH [INT]");
        SceneNode* n = node(w[1]);
        auto* b = n->getComponent<Button>();
        if (!b) throw Failure{"node \"" + w[1] + "\" has no button"};
        if (!b->isActiveAndEnabled() || !b->interactable)
            throw Failure{"button \"" + w[1] + "\" cannot be clicked now"};
        if (w.size() == 3) {
            int32_t arg = 0;
            if (!toInt(w[2], arg)) throw Failure{"bad integer \"" + w[2] + "\""};
            for (auto binding : b->onClick) {
                binding.arg = arg;
                binding.invoke();
            }
        } else {
            b->click();
        }
    } else if (cmd == "call") {
        need(3, 4, "call PATH ACTION [INT]");
        SceneNode* n = node(w[1]);
        std::optional<int32_t> arg;
        if (w.size() == 4) {
            int32_t v = 0;
            if (!toInt(w[3], v)) throw Failure{"bad integer \"" + w[3] + "\""};
            arg = v;
        }
        engine_.sendMessage(n, w[2], arg);
    } else if (cmd == "prefs") {
        need(1, 1, "prefs");
        for (auto& [k, v] : engine_.prefs().entries()) out_ << "prefs\t" << k << "\t" << oneLine(v) << "\n";
    } else if (cmd == "inspect") {
        need(2, 2, "inspect PATH");
        inspect(w[1]);
    } else if (cmd == "get") {
        need(3, 3, "get PATH TYPE.FIELD");
        get(w[1], w[2]);
    } else if (cmd == "shot") {
        need(2, 2, "shot FILE");
        std::string err = "screenshots need the renderer, which this build does not have";
        if (!shot || !shot(w[1], err))
            out_ << "error\tshot " << w[1] << ": " << err << "\n";
        else
            out_ << "engine\tshot " << w[1] << "\n";
    } else {
        throw Failure{"unknown command \"" + cmd + "\""};
    }
    out_.flush();
}

void ScriptRunner::inspect(const std::string& path) {
    SceneNode* n = node(path);
    out_ << "node\t" << path << "\t"
         << "active=" << (n->activeSelf() ? "true" : "false")
         << " inHierarchy=" << (n->activeInHierarchy() ? "true" : "false") << " world=" << formatVec(n->worldPosition())
         << " local=" << formatVec(n->localPosition) << " scale=" << formatVec(n->localScale)
         << " rot=" << formatVec(n->localEuler) << " children=" << n->childCount();
    if (auto* sr = n->getComponent<SpriteRenderer>()) {
        out_ << " sprite=" << (sr->sprite ? sr->sprite->name : "none") << " alpha=" << formatNumber(sr->color.a)
             << " enabled=" << (sr->enabled() ? "true" : "false");
    } else if (auto* img = n->getComponent<UIImage>()) {
        out_ << " sprite=" << (img->shown() ? img->shown()->name : "none") << " alpha=" << formatNumber(img->color.a)
             << " fill=" << formatNumber(img->fillAmount);
    }
    if (auto* t = n->getComponent<Text>()) out_ << " text=" << oneLine(t->text);
    out_ << "\n";
}

void ScriptRunner::get(const std::string& path, const std::string& typeField) {
    SceneNode* n = node(path);
    const size_t dot = typeField.find('.');
    if (dot == std::string::npos) throw Failure{"expected TYPE.FIELD, got \"" + typeField + "\""};
    const std::string type = typeField.substr(0, dot), field = typeField.substr(dot + 1);
    for (auto& c : n->components()) {
        if (!c->type() || c->type()->name != type) continue;
        const FieldInfo* f = c->type()->field(field);
        if (!f) throw Failure{"type " + type + " has no field \"" + field + "\""};
        out_ << "field\t" << path << "\t" << typeField << "\t" << oneLine(f->print(c.get())) << "\n";
        return;
    }
    throw Failure{"node \"" + path + "\" has no " + type};
}

}  // namespace soothe
