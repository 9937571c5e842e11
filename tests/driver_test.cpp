// The headless driver, run as the real binary against a scene of data/.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

struct Result {
    int code = -1;
    std::string out;
    bool has(const std::string& line) const { return ("\n" + out).find("\n" + line + "\n") != std::string::npos; }
};

class DriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("soothe-driver-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    Result run(const std::string& script, const std::string& extra = "--scene VisualCheck") {
        const fs::path file = dir / "script.txt";
        std::ofstream(file) << script;
        const std::string cmd = std::string(SOOTHE_BINARY) + " --headless --script " + file.string() + " --prefs " +
                                (dir / "prefs.json").string() + " " + extra + " 2>&1";
        Result r;
        FILE* p = popen(cmd.c_str(), "r");
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
        const int status = pclose(p);
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return r;
    }
    fs::path dir;
};

TEST_F(DriverTest, PlaysAScriptAndPrintsSceneNodesAndFields) {
    Result r =
        run("# a click plays the prepared slide\n"
            "inspect Canvas/Mover\n"
            "get Canvas/Mover PreparedTween.id\n"
            "click Canvas/Play\n"
            "wait 1.1\n"
            "inspect Canvas/Mover\n"
            "inspect Canvas/English\n"
            "get Canvas/Play Button.onClick\n"
            "call Canvas/Mover NoSuchAction\n");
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
    EXPECT_TRUE(r.has("field\tCanvas/Play\tButton.onClick\t[Canvas/Mover:DOPlay]")) << r.out;
    EXPECT_TRUE(r.has("error\tMessage \"NoSuchAction\" has no receiver on node \"Canvas/Mover\"")) << r.out;
}

TEST_F(DriverTest, TapsReachUiButtonsThroughThePointer) {
    Result r = run("tap Canvas/Play\nwait 1.1\ninspect Canvas/Mover\n");
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("local=7,-4.2,0"), std::string::npos) << r.out;
}

TEST_F(DriverTest, PrintsPrefsFromTheStoreFile) {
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
    };
    for (auto& c : cases) {
        Result r = run(c.script);
        EXPECT_EQ(r.code, 2) << c.script;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << c.script << "\n" << r.out;
    }
}

TEST_F(DriverTest, RefusesBadArgumentsAndMissingScenes) {
    Result r = run("wait 0.1\n", "--scene NoSuchScene");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.out.find("Scene \"NoSuchScene\" cannot be loaded"), std::string::npos) << r.out;
    r = run("wait 0.1\n", "--size 12by9");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.out.find("--size takes WIDTHxHEIGHT"), std::string::npos) << r.out;
}

}  // namespace
