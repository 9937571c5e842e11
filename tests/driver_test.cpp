// The headless driver, run as the real binary against a scene of data/.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/ScriptRunner.h"

namespace fs = std::filesystem;

namespace {

// What one run of the binary left behind. The code stays -1 unless the run ended with an exit
// status.
struct Result {
    int code = -1;
    std::string out;
    // Matches a whole line, not a part of one. The newline put before `out` lets its first line
    // match too; a last line without its newline does not. Tests that know only the start of a
    // line search `out` directly.
    bool has(const std::string& line) const { return ("\n" + out).find("\n" + line + "\n") != std::string::npos; }
};

// Each test gets a fresh folder holding its script, prefs and shots, and run() plays one script to
// its end before it returns, so a test can look at the files afterwards.
class DriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id too: other checkouts on the machine run the same tests.
        dir =
            fs::temp_directory_path() / ("soothe-driver-" + std::to_string(::getpid()) + "-" +
                                         std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // An earlier process with the same id may have left a folder of this name, and its prefs
        // would leak into the run.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // `scriptPath` replaces the written script file (a folder, a device); `env` goes before the command.
    Result run(const std::string& script, const std::string& extra = "--scene VisualCheck", std::string scriptPath = "",
               const std::string& env = "") {
        const fs::path file = dir / "script.txt";
        // Binary mode and a std::string let NUL bytes and carriage returns reach the driver as
        // written. The stream is a temporary, so the file is closed and complete before the
        // command starts.
        std::ofstream(file, std::ios::binary) << script;
        if (scriptPath.empty()) scriptPath = file.string();
        // `extra` and `env` go to the shell unquoted, so a case can pass '' or expand a variable.
        // `extra` comes after the default --prefs, which lets a test name another store there.
        // Standard error joins standard output, so `out` holds both.
        const std::string cmd = env + " " + std::string(SOOTHE_BINARY) + " --headless --script '" + scriptPath +
                                "' --prefs " + (dir / "prefs.json").string() + " " + extra + " 2>&1";
        Result r;
        FILE* p = popen(cmd.c_str(), "r");
        char buf[4096];
        // The output is read to its end before pclose: a child with more to say than the pipe
        // holds would otherwise block or be cut off.
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
        const int status = pclose(p);
        // pclose returns a wait status, not an exit code, and has to be unpacked. A command ended
        // by a signal has no exit code and gives -1.
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return r;
    }
    fs::path dir;
};

TEST_F(DriverTest, PlaysAScriptAndPrintsSceneNodesAndFields) {
    // The first inspect pins the whole line before the slide. After the click and 1.1 seconds the
    // same node must stand at x 7 instead of -7, and there only the start of the line is compared.
    Result r =
        run("# a click plays the prepared slide\n"
            "inspect Canvas/Mover\n"
            "get Canvas/Mover PreparedTween.id\n"
            "click Canvas/Play\n"
            "wait 1.1\n"
            "inspect Canvas/Mover\n"
            "inspect Canvas/English\n"
            "get Canvas/Play Button.onClick\n");
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_TRUE(r.has("engine\tscene VisualCheck")) << r.out;
    EXPECT_TRUE(
        r.has("node\tCanvas/Mover\tactive=true inHierarchy=true world=-7,-4.2,0 local=-7,-4.2,0 scale=1,1,1 "
              "rot=0,0,0 children=0 sprite=coin alpha=1 fill=1"))
        << r.out;
    EXPECT_TRUE(r.has("field\tCanvas/Mover\tPreparedTween.id\tSlide")) << r.out;
    EXPECT_NE(r.out.find("node\tCanvas/Mover\tactive=true inHierarchy=true world=7,-4.2,0"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("text=Hello Soothe\n"), std::string::npos) << r.out;
    // A button's listeners print as node and method, so the script can tell what a click will call
    // without clicking.
    EXPECT_TRUE(r.has("field\tCanvas/Play\tButton.onClick\t[Canvas/Mover:DOPlay]")) << r.out;
}

// Headless runs never load SDL and the libraries it brings: only asking for
// SDL's offscreen driver loads it, through the window module beside the binary.
TEST_F(DriverTest, OnlySdlsOwnDriverLoadsSdl) {
    struct Case {
        const char* offscreen;
        bool loadsSdl;
    };
    for (const Case& c : {Case{"", false}, Case{"egl", false}, Case{"sdl", true}}) {
        SCOPED_TRACE(c.offscreen);
        const fs::path shot = dir / "shot.png";
        // The cases share one file name; a shot left from the case before would hide one that was
        // never written.
        fs::remove(shot);
        // The loader names every library it maps. SDL's offscreen driver keeps two small blocks of its
        // own to the end, which the leak check of a sanitized build would report.
        Result r = run("shot " + shot.string() + "\n", "--scene VisualCheck --size 64x36", "",
                       std::string("LD_DEBUG=files SOOTHE_OFFSCREEN=") + c.offscreen +
                           (c.loadsSdl ? " ASAN_OPTIONS=\"$ASAN_OPTIONS:detect_leaks=0\"" : ""));
        EXPECT_EQ(r.code, 0) << r.out;
        EXPECT_TRUE(r.has("engine\tshot " + shot.string())) << r.out;
        EXPECT_TRUE(fs::is_regular_file(shot));
        // Compared as an equality, so the test fails both when SDL is loaded without need and when
        // the "sdl" case does not load it.
        EXPECT_EQ(r.out.find("libSDL2") != std::string::npos, c.loadsSdl);
    }
}

TEST_F(DriverTest, QuotedPathsReachNodesWithSpacesInTheirNames) {
    // The scene lives in the test's own folder and is reached through --data, so nothing is added
    // to the repository's data.
    const fs::path data = dir / "data";
    fs::create_directories(data / "scenes");
    std::ofstream(data / "scenes" / "Quoted.json") << R"json({"nodes": [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
        {"name": "Cryon (1)", "position": [1, 2]},
        {"name": "Canvas (1)", "children": [{"name": "Bar #2", "position": [3, 0]}]}]})json";
    // Only the last command is meant to fail. Exit code 2 with ":4:" in the message shows that the
    // three lines before it found their nodes, including the path put together from two quoted
    // pieces.
    Result r =
        run("inspect \"Cryon (1)\"  # a comment after a quoted word\n"
            "tap \"Canvas (1)/Bar #2\"\n"
            "inspect \"Canvas (1)\"/\"Bar #2\"\n"
            "call \"Canvas (1)/Bar #2\" Act 2\n",
            "--scene Quoted --data " + data.string());
    EXPECT_EQ(r.code, 2) << r.out;
    EXPECT_NE(r.out.find("node\tCryon (1)\tactive=true inHierarchy=true world=1,2,0 "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("node\tCanvas (1)/Bar #2\tactive=true inHierarchy=true world=3,0,0 "), std::string::npos)
        << r.out;
    // The failed call shows up twice: as the engine's own error line and as the script's message
    // with its line number.
    EXPECT_TRUE(r.has("error\tMessage \"Act\" has no receiver on node \"Canvas (1)/Bar #2\"")) << r.out;
    EXPECT_NE(r.out.find(":4: no behaviour of \"Canvas (1)/Bar #2\" has \"Act\""), std::string::npos) << r.out;
}

TEST(ScriptLine, SplitsOnBlanksAndGroupsQuotedWords) {
    // The rows fix the grammar. A carriage return at the end is a blank, a quote inside a comment
    // opens nothing, and "" is a word of its own. Quoted and bare parts that touch form one word,
    // so a"b c"d gives "ab cd". A backslash escapes only inside quotes and is an ordinary
    // character outside.
    struct Case {
        std::string line;
        std::vector<std::string> words;
    } cases[] = {
        {"tap  Canvas/Play\r", {"tap", "Canvas/Play"}},
        {"tap \"Canvas (1)/Bar\" # comment \"", {"tap", "Canvas (1)/Bar"}},
        {"call \"a#b\" Act 2", {"call", "a#b", "Act", "2"}},
        {"x \"\" y", {"x", "", "y"}},
        {"x a\"b c\"d", {"x", "ab cd"}},
        {R"(x "say \"hi\" \\ ok")", {"x", R"(say "hi" \ ok)"}},
        {R"(x a\b)", {"x", R"(a\b)"}},
        {"# only a comment", {}},
    };
    for (auto& c : cases) {
        std::vector<std::string> words;
        std::string error;
        EXPECT_TRUE(soothe::ScriptRunner::splitLine(c.line, words, error)) << c.line << ": " << error;
        EXPECT_EQ(words, c.words) << c.line;
    }
    std::vector<std::string> words;
    std::string error;
    EXPECT_FALSE(soothe::ScriptRunner::splitLine("tap \"Canvas", words, error));
    EXPECT_EQ(error, "unterminated quote");
    // The length of 10 is given because the literal would otherwise end at its NUL. The byte is
    // refused even though it stands in a comment.
    EXPECT_FALSE(soothe::ScriptRunner::splitLine(std::string("wait 1 # \0", 10), words, error));
    EXPECT_EQ(error, "NUL byte in the line");
}

TEST(ScriptLine, EveryCommandHasOneEntryWithItsUsage) {
    std::vector<std::string> names;
    for (auto& c : soothe::ScriptRunner::commands()) {
        names.push_back(c.name);
        EXPECT_LE(c.minArgs, c.maxArgs) << c.name;
        EXPECT_NE(c.handler, nullptr) << c.name;
    }
    // Compares order as well as content, so a command added to the table, doubled or moved has to
    // be changed here too.
    EXPECT_EQ(names, (std::vector<std::string>{"wait", "frames", "down", "move", "up", "tap", "swipe", "touch", "click",
                                               "call", "prefs", "inspect", "get", "shot"}));
}

TEST_F(DriverTest, TapsReachUiButtonsThroughThePointer) {
    // The same slide as a click gives, but started by a touch at the button's place on the screen.
    Result r = run("tap Canvas/Play\nwait 1.1\ninspect Canvas/Mover\n");
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("local=7,-4.2,0"), std::string::npos) << r.out;
}

TEST_F(DriverTest, PrintsPrefsFromTheStoreFile) {
    // Written to the path run() passes as --prefs, before the driver starts. The number and the
    // text both print without quotes.
    std::ofstream(dir / "prefs.json") << R"({"TotalCoin": 250, "lang": "zh"})";
    Result r = run("prefs\n");
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_TRUE(r.has("prefs\tTotalCoin\t250")) << r.out;
    EXPECT_TRUE(r.has("prefs\tlang\tzh")) << r.out;
}

TEST_F(DriverTest, BadLinesStopWithExitCodeTwoNamingTheLine) {
    struct Case {
        const char* script;
        const char* message;
    } cases[] = {
        {"wait 0.1\nfly away\n", ":2: unknown command \"fly\""},
        {"inspect Nowhere/Node\n", ":1: no node at \"Nowhere/Node\""},
        {"\n\nwait soon\n", ":3: bad number of seconds \"soon\""},
        {"tap\n", ":1: usage: tap TARGET"},
        {"get Canvas/Mover Nope.field\n", ":1: node \"Canvas/Mover\" has no Nope"},
        {"down px:12\n", ":1: bad screen position"},
        {"prefs now\n", ":1: usage: prefs\n"},
        {"swipe 0,0 1,1\n", ":1: usage: swipe TARGET TARGET SECONDS"},
    };
    for (auto& c : cases) {
        Result r = run(c.script);
        EXPECT_EQ(r.code, 2) << c.script;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << c.script << "\n" << r.out;
    }
}

// Input that used to be misread, waited nothing, ate memory or passed as success.
TEST_F(DriverTest, HostileInputFailsTheRunWithAClearError) {
    // One byte over the limit, so the row using it must fail; the run at the end of the test uses
    // a line of exactly the limit.
    const std::string longLine(soothe::ScriptRunner::kMaxLine + 1, 'x');
    // Several rows sit just past a limit: 3600.5 seconds, 216001 frames, a seed of 2 to the power
    // 64 and an age of 2 to the power 31. /dev/zero never ends and never has a newline, so the
    // driver must stop reading at the line limit instead of looking for the end.
    struct Case {
        std::string script;
        std::string extra;
        std::string scriptPath;
        std::string message;
    } cases[] = {
        {"wait 1e30\n", "", "", ":1: bad number of seconds \"1e30\" (0 to 3600)"},
        {"wait 3600.5\n", "", "", ":1: bad number of seconds \"3600.5\""},
        {"wait nan\n", "", "", ":1: bad number of seconds \"nan\""},
        {"wait -0.5\n", "", "", ":1: bad number of seconds \"-0.5\""},
        {"swipe 0,0 1,1 1e30\n", "", "", ":1: bad number of seconds \"1e30\""},
        {"swipe 0,0 1,1 inf\n", "", "", ":1: bad number of seconds \"inf\""},
        {"frames 216001\n", "", "", ":1: bad frame count \"216001\" (0 to 216000)"},
        {"frames 99999999999\n", "", "", ":1: bad frame count \"99999999999\""},
        {"touch 99999999999 began 0,0\n", "", "", ":1: bad finger id \"99999999999\""},
        {"call Canvas/Mover NoSuchAction\n", "", "", ":1: no behaviour of \"Canvas/Mover\" has \"NoSuchAction\""},
        {"shot " + (fs::path("no-such-folder") / "x.png").string() + "\n", "", "", ":1: shot no-such-folder/x.png: "},
        {std::string("wait 0.1\0 wait 9\n", 18), "", "", ":1: NUL byte in the line"},
        {"wait 0\ntap \"Canvas/Play\n", "", "", ":2: unterminated quote"},
        {"wait 0\n" + longLine + "\n", "", "", ":2: line longer than 4096 bytes"},
        {"", "", "/dev/zero", "error\t/dev/zero:1: line longer than 4096 bytes"},
        {"", "", "/", "error\tcannot open script /: it is a folder"},
        {"", "", "/no/such/script.txt", "error\tcannot open script /no/such/script.txt"},
        {"wait 0\n", "--seed 18446744073709551616", "", "--seed takes a whole number, not \"18446744073709551616\""},
        {"wait 0\n", "--seed -1", "", "--seed takes a whole number, not \"-1\""},
        {"wait 0\n", "--age 2147483648", "", "--age takes a whole number, not \"2147483648\""},
        {"wait 0\n", "--size 99999999999x1080", "", "--size takes WIDTHxHEIGHT"},
        {"wait 0\n", "--size 1920x1080x", "", "--size takes WIDTHxHEIGHT"},
        {"wait 0\n", "--scene ''", "", "--scene needs a non-empty value"},
        {"wait 0\n", "--scene VisualCheck --prefs ''", "", "--prefs needs a non-empty value"},
    };
    for (auto& c : cases) {
        // An empty `extra` means the usual scene and an empty `scriptPath` the written script, so
        // a row fills in only what it is about.
        Result r = run(c.script, c.extra.empty() ? "--scene VisualCheck" : c.extra, c.scriptPath);
        EXPECT_EQ(r.code, 2) << c.message << "\n" << r.out;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << c.message << "\n" << r.out;
    }
    // The longest allowed values still run.
    Result r = run("frames 0\nwait 0\n" + std::string(soothe::ScriptRunner::kMaxLine - 1, ' ') + "#\n");
    // Spaces up to one short of the limit and then '#' make a line of 4096 bytes, the newline not
    // counted. Zero frames and zero seconds are accepted as well.
    EXPECT_EQ(r.code, 0) << r.out;
}

// How a run ends says what happened: a quit before the script's end is
// said, a run whose changes never reached the store fails, and a shot that
// cannot be written leaves nothing under its name.
TEST_F(DriverTest, TheExitCodeAndTheLastLinesSayHowTheRunEnded) {
    // A folder takes the name the shot wants, so the picture can be written under its temporary
    // name but the rename to the final one fails.
    const std::string shotFolder = (dir / "taken.png").string();
    struct Case {
        const char* what;
        std::string script, extra;
        int code;
        std::string line;
    };
    const Case cases[] = {
        {"a quit before the end",
         "wait 3.1\ntap Canvas/GDPRPanel/Panel/Accept\ntap Canvas/Exit\ntap Canvas/ExitConfirm/Ask/Panel/Leave\nfly "
         "away\n",
         "--host desktop --channel oppo", 0,
         "info\t" + (dir / "script.txt").string() + ":4: the game quit; the script stops here"},
        {"no save reached the store", "wait 0.5\n", "--scene Consent --prefs /proc/soothe-no-such-folder/prefs.json", 3,
         "error\tchanges of this run are not in the prefs store (cannot write "
         "/proc/soothe-no-such-folder/prefs.json: "},
        {"a shot that cannot take its name", "shot " + shotFolder + "\n", "--scene VisualCheck", 2,
         ":1: shot " + shotFolder + ": cannot rename " + shotFolder + ".part-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::create_directories(shotFolder);
        Result r = run(c.script, c.extra);
        EXPECT_EQ(r.code, c.code) << r.out;
        EXPECT_NE(r.out.find(c.line), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("fly"), std::string::npos) << "nothing after the quit runs";
        // Shots go straight into this folder, so a temporary file left by the failed rename would
        // be found here.
        for (auto& e : fs::directory_iterator(dir))
            EXPECT_EQ(e.path().filename().string().find(".part-"), std::string::npos) << e.path();
    }
}

TEST_F(DriverTest, RefusesBadArgumentsAndMissingScenes) {
    // A scene that cannot be loaded ends the run with the same code as a malformed argument; only
    // the message tells them apart.
    Result r = run("wait 0.1\n", "--scene NoSuchScene");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.out.find("Scene \"NoSuchScene\" cannot be loaded"), std::string::npos) << r.out;
    r = run("wait 0.1\n", "--size 12by9");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.out.find("--size takes WIDTHxHEIGHT"), std::string::npos) << r.out;
}

}  // namespace
