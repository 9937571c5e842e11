#include "support/DriverScript.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace soothe::test {
namespace {

struct ScriptPlan {
    std::vector<std::string> args;
    std::vector<std::string> expect;
};

ScriptPlan readPlan(const fs::path& file) {
    ScriptPlan s;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        auto take = [&](const char* tag, std::vector<std::string>& into) {
            const std::string t = tag;
            if (line.rfind(t, 0) != 0) return;
            std::string text;
            for (size_t i = t.size(); i < line.size(); ++i) {
                if (line.compare(i, 5, "<TAB>") == 0) {
                    text += '\t';
                    i += 4;
                } else {
                    text += line[i];
                }
            }
            into.push_back(text);
        };
        take("#> args ", s.args);
        take("#> expect ", s.expect);
    }
    return s;
}

std::string runScript(const fs::path& script, const ScriptPlan& plan, const fs::path& prefs, int& code) {
    std::string cmd =
        std::string(SOOTHE_BINARY) + " --headless --script " + script.string() + " --prefs " + prefs.string();
    for (auto& a : plan.args) cmd += " " + a;
    cmd += " 2>&1";
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    const int status = pclose(p);
    code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

}  // namespace

void expectScriptsPass(const std::vector<std::string>& names) {
    // The process id too: other checkouts on the machine run the same scripts.
    const fs::path dir =
        fs::temp_directory_path() / ("soothe-flow-" + std::to_string(::getpid()) + "-" + names.front());
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (const std::string& name : names) {
        const fs::path script = fs::path(SOOTHE_TEST_DIR) / "scripts" / (name + ".txt");
        const ScriptPlan plan = readPlan(script);
        ASSERT_FALSE(plan.expect.empty()) << script;
        int code = -1;
        const std::string out = runScript(script, plan, dir / "prefs.json", code);
        EXPECT_EQ(code, 0) << name << "\n" << out;
        std::istringstream lines(out);
        size_t next = 0;
        for (std::string line; next < plan.expect.size() && std::getline(lines, line);)
            if (line.rfind(plan.expect[next], 0) == 0) ++next;
        EXPECT_EQ(next, plan.expect.size())
            << name << ": missing, in order: \"" << plan.expect[std::min(next, plan.expect.size() - 1)] << "\"\n"
            << out;
    }
    fs::remove_all(dir);
}

}  // namespace soothe::test
