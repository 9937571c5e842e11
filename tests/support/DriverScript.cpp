/*
 * Plays scripts through the game binary as child processes and checks what each run prints. A
 * script's header lines are read into a plan, the scripts it builds on are played first by
 * recursion, then the binary runs headless and its output is matched against the plan. The runs of
 * one call share a prefs file, so their order matters.
 */
#include "support/DriverScript.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace soothe::test {
namespace {

struct ScriptPlan {
    std::vector<std::string> args;
    std::vector<std::string> expect;
    std::vector<std::string> after;
};

ScriptPlan readPlan(const fs::path& file) {
    ScriptPlan s;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        // Lines without the tag leave the list alone, so the three calls below can each be given
        // the same line.
        auto take = [&](const char* tag, std::vector<std::string>& into) {
            const std::string t = tag;
            if (line.rfind(t, 0) != 0) return;
            std::string text;
            for (size_t i = t.size(); i < line.size(); ++i) {
                // The marker is five characters long: four are skipped here and the fifth by the
                // loop's own step.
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
        std::vector<std::string> after;
        take("#> after ", after);
        for (const std::string& names : after) {
            std::istringstream words(names.substr(0, names.find('#')));  // '#' starts a comment
            for (std::string name; words >> name;) s.after.push_back(name);
        }
    }
    return s;
}

std::string runScript(const fs::path& script, const ScriptPlan& plan, const fs::path& prefs, int& code) {
    std::string cmd =
        std::string(SOOTHE_BINARY) + " --headless --script " + script.string() + " --prefs " + prefs.string();
    for (auto& a : plan.args) cmd += " " + a;
    // Joins stderr to stdout, so expected lines may come from either and a failure message shows
    // both.
    cmd += " 2>&1";
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    const int status = pclose(p);
    // A run ended by a signal has no exit status; -1 makes the caller's check for 0 fail.
    code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

// Plays `name` after the scripts it builds on; `done` holds those run on
// these prefs so far, `playing` the chain under way (a ring is an error).
void playInOrder(const std::string& name, const fs::path& prefs, std::set<std::string>& done,
                 std::vector<std::string>& playing) {
    if (done.count(name)) return;
    // With A after B and B after A, the chain is A, B when A comes up again; stopping here ends
    // the recursion.
    if (std::find(playing.begin(), playing.end(), name) != playing.end()) {
        ADD_FAILURE() << name << " comes after itself through \"#> after\"";
        return;
    }
    const fs::path script = fs::path(SOOTHE_TEST_DIR) / "scripts" / (name + ".txt");
    ASSERT_TRUE(fs::exists(script)) << script;
    const ScriptPlan plan = readPlan(script);
    playing.push_back(name);
    for (const std::string& first : plan.after) playInOrder(first, prefs, done, playing);
    playing.pop_back();
    // Marked before the run, so a script that fails is not played again for the next one that
    // names it.
    done.insert(name);
    ASSERT_FALSE(plan.expect.empty()) << script;
    int code = -1;
    const std::string out = runScript(script, plan, prefs, code);
    EXPECT_EQ(code, 0) << name << "\n" << out;
    std::istringstream lines(out);
    size_t next = 0;
    // One pass in order: a matching line moves on to the next expected text, other lines are
    // passed over. Expecting "a", "b" from "a1", "x", "b2" ends with next at 2; "b2" before "a1"
    // would stop at 1.
    for (std::string line; next < plan.expect.size() && std::getline(lines, line);)
        if (line.rfind(plan.expect[next], 0) == 0) ++next;
    EXPECT_EQ(next, plan.expect.size()) << name << ": missing, in order: \""
                                        << plan.expect[std::min(next, plan.expect.size() - 1)] << "\"\n"
                                        << out;
}

}  // namespace

// The list must not be empty, since its first name goes into the folder's name.
void expectScriptsPass(const std::vector<std::string>& names) {
    // Our own folder: other checkouts and builds run the same cases at once.
    const fs::path dir = fs::temp_directory_path() / ("soothe-flow-" + names.front() + "-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::set<std::string> done;
    std::vector<std::string> playing;
    for (const std::string& name : names) playInOrder(name, dir / "prefs.json", done, playing);
    fs::remove_all(dir);
}

}  // namespace soothe::test
