// The outside addresses and the text tables: one rule for every way an
// address comes in, and the data check naming each text or link fault.
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/DataCheck.h"
#include "app/Options.h"
#include "core/WebAddress.h"
#include "flow/Links.h"
#include "minigames/SlimeLinks.h"
#include "shell/LocalizationManager.h"
#include "standins/UrlLauncher.h"
#include "support/Fixture.h"

namespace soothe::test {
namespace {

namespace fs = std::filesystem;

TEST(WebAddressTest, OnlyHttpAddressesWithAHostAndNoBlanksPass) {
    struct Case {
        const char* url;
        const char* why;  // nullptr: opened
    };
    const Case cases[] = {
        {"https://soothe.example.com/privacy-policy/", nullptr},
        {"http://localhost:8080/a?b=c#d", nullptr},
        {"https://store.example.com/store/apps/details?id=com.soothe.toys", nullptr},
        {"file:///etc/passwd#/store/apps/details?id=x", "not an http(s) address"},
        {"javascript:alert(1)", "not an http(s) address"},
        {"--help", "not an http(s) address"},
        {"-https://example.com", "not an http(s) address"},
        {"HTTPS://example.com", "not an http(s) address"},
        {"", "not an http(s) address"},
        {"https://", "no host name in the address"},
        {"https:///etc/passwd", "no host name in the address"},
        {"https://-oProxyCommand=x/", "no host name in the address"},
        {"https://user@evil.example/", "no host name in the address"},
        {"https://example.com/a b", "blanks or control characters in the address"},
        {"https://example.com/\r\nHost: x", "blanks or control characters in the address"},
        {"https://example.com/\x7f", "blanks or control characters in the address"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        std::string why;
        EXPECT_EQ(webAddress(c.url, why), c.why == nullptr);
        // An accepted address must leave the reason empty. The null of a passing case becomes ""
        // first, because a std::string cannot be compared with a null pointer.
        EXPECT_EQ(why, c.why ? c.why : "");
    }
}

// Records the addresses the game asks the app to open.
class OpenedApp : public AppServices {
public:
    std::vector<std::string> opened;
    void quit(int) override {}
    void openUrl(const std::string& url) override { opened.push_back(url); }
    std::string applicationId() const override { return "id=com.soothe.toys"; }
};

// A copy of the game's data to spoil one file of.
class DataCopyTest : public ::testing::Test {
public:
    // Makes a fresh copy of the data directory. The looping tests also call this by hand between
    // cases, so it has to work more than once on one fixture object.
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's copy.
        data = fs::temp_directory_path() / ("soothe-address-" + std::to_string(::getpid()));
        // A copy left by an earlier run has to go first, since fs::copy without an overwrite
        // option reports an error on a file that already exists.
        fs::remove_all(data);
        fs::copy(testConfig().dataDir, data, fs::copy_options::recursive);
    }
    void TearDown() override { fs::remove_all(data); }
    // Replaces the whole file. The stream is a temporary, so it is flushed and closed before the
    // call returns and the next reader sees all of the body; binary mode keeps "\r\n" and "\n" as
    // given.
    void write(const std::string& relative, const std::string& body) {
        std::ofstream(data / relative, std::ios::binary) << body;
    }
    // Runs the data check on the copy, with the assets still taken from the test configuration,
    // and returns its report as text for the tests to search.
    std::string check() {
        Options o;
        o.dataDir = data.string();
        o.assetDir = testConfig().assetDir;
        std::ostringstream out;
        checkData(o, out);
        return out.str();
    }
    // An engine that reads the copy, so files must be spoiled before this call. It holds a pointer
    // to the fixture's app, which records the addresses, and so must not outlive the fixture.
    std::unique_ptr<Engine> engine() {
        EngineConfig c = testConfig();
        c.dataDir = data.string();
        c.app = &app;
        return std::make_unique<Engine>(c);
    }
    fs::path data;
    OpenedApp app;
};

// Every way in: the links table, a scene field, the flags, the environment
// and the opener itself. None of the bad ones reaches a browser.
TEST_F(DataCopyTest, EveryWayAnAddressComesInFollowsTheOneRule) {
    struct Case {
        const char* what;
        std::function<std::string(DataCopyTest&)> attempt;  // an error or log line, empty if it opened
        const char* said;
    };
    // Parses the given flags as a command line and returns just the error text. The program name
    // goes in front because argv[0] is not a flag.
    auto options = [](std::vector<const char*> args) {
        args.insert(args.begin(), "soothe");
        std::string error;
        parseOptions(int(args.size()), const_cast<char**>(args.data()), error);
        return error;
    };
    const Case cases[] = {
        {"links.txt",
         [](DataCopyTest& t) {
             t.write("text/links.txt", "site=file:///etc/passwd\nservice=https://soothe.example.com/support/");
             LogCapture log;
             auto game = t.engine();
             // If the bad address came through, the result is "" and the comparison with the
             // expected line fails. The capture starts before the engine is built, so lines logged
             // during loading count too.
             return linkAddress(*game, "site").empty() ? log.lines().at(0).text : "";
         },
         "Link \"site\" is not an http(s) address in links (not an http(s) address)"},
        {"a scene's storeHost",
         [](DataCopyTest& t) {
             LogCapture log;
             auto game = t.engine();
             openStorePage(*game, "file:///etc/passwd#");
             return log.lines().empty() ? "" : log.lines().back().text;
         },
         "Store page file:///etc/passwd#/store/apps/details?id=com.soothe.toys not opened: not an http(s) address"},
        {"--privacy-url",
         [&](DataCopyTest&) {
             // The flag takes the next word as its value even when that looks like a flag, so
             // "--help" is judged as an address and quoted in the error.
             return options({"--privacy-url", "--help"});
         },
         "the privacy address \"--help\" cannot be opened: not an http(s) address"},
        {"--store-url",
         [&](DataCopyTest&) {
             return options({"--store-url", "https://a b"});
         },
         "the store address \"https://a b\" cannot be opened: blanks or control characters in the address"},
        {"SOOTHE_PRIVACY_URL",
         [&](DataCopyTest&) {
             ::setenv("SOOTHE_PRIVACY_URL", "file:///etc/shadow", 1);
             // No address flag is passed here, so the refused address can only come from the
             // environment. The variable is removed before returning, so that later cases do not
             // meet it.
             const std::string error = options({"--headless", "--script", "x"});
             ::unsetenv("SOOTHE_PRIVACY_URL");
             return error;
         },
         "the privacy address \"file:///etc/shadow\" cannot be opened: not an http(s) address"},
        {"the opener",
         [](DataCopyTest&) {
             // The launcher is called directly, with neither the game nor the option parser in
             // front of it, so the refusal must be its own.
             UrlLauncher launcher("true");
             std::string error;
             launcher.open("--help", error);
             return error;
         },
         "refused to open \"--help\": not an http(s) address"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The test framework calls these two just once around the whole test. Repeating them here
        // gives each case an unspoiled copy, so the links table written by the first case does not
        // reach the second.
        TearDown();
        SetUp();
        EXPECT_EQ(c.attempt(*this), c.said);
        // The list is not cleared between cases, so it must stay empty throughout. front() is
        // evaluated only when the expectation fails, and then the list has an entry.
        EXPECT_TRUE(app.opened.empty()) << app.opened.front();
    }
}

// Each fault of a text table or the links is a named error of the check;
// what a translator's editor adds on its own is read as meant.
TEST_F(DataCopyTest, TheDataCheckNamesEachTextAndLinkFault) {
    struct Case {
        const char* what;
        const char* file;
        std::string body;
        const char* error;  // nullptr: the check passes
    };
    const std::string zh = [] {
        std::ifstream in(fs::path(testConfig().dataDir) / "text" / "zh.txt", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    // Puts a carriage return before each line feed: "a\nb" becomes "a\r\nb".
    auto crlf = [](const std::string& s) {
        std::string out;
        for (char c : s) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
        return out;
    };
    const Case cases[] = {
        {"links with CRLF", "text/links.txt",
         "site=https://soothe.example.com\r\nservice=https://soothe.example.com/support/en.txt", nullptr},
        {"a text table with CRLF", "text/zh.txt", crlf(zh), nullptr},
        {"a text table with a byte-order mark", "text/zh.txt", "\xEF\xBB\xBF" + zh, nullptr},
        {"a file: link", "text/links.txt", "site=file:///etc/passwd\nservice=https://soothe.example.com/s",
         "error\ttext table links: \"site\": \"file:///etc/passwd\" cannot be opened: not an http(s) address"},
        {"a javascript: link", "text/links.txt", "site=https://soothe.example.com\nservice=javascript:alert(1)",
         "error\ttext table links: \"service\": \"javascript:alert(1)\" cannot be opened: not an http(s) address"},
        {"no site line", "text/links.txt", "service=https://soothe.example.com/support/en.txt",
         "error\ttext table links: no \"site\" line (the policy pages)"},
        {"invalid UTF-8", "text/zh.txt", "bad=\xC3\x28\n" + zh, "error\ttext table zh line 1: not valid UTF-8"},
        {"an overlong UTF-8 form", "text/zh.txt", "bad=\xC0\xAF\n" + zh,
         "error\ttext table zh line 1: not valid UTF-8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        write(c.file, c.body);
        const std::string out = check();
        // The newline after the error makes its end match exactly, so a longer message would not
        // pass; other lines may surround it. A case without an error looks for the summary line
        // instead.
        if (c.error)
            EXPECT_NE(out.find(std::string(c.error) + "\n"), std::string::npos) << out.substr(0, 3000);
        else
            EXPECT_NE(out.find("info\tchecked "), std::string::npos) << out.substr(0, 3000);
    }
}

// Scene fields the game acts on are held to the same rules by the check:
// an address field, and the number a binding hands to a pick-the-n-th action.
TEST_F(DataCopyTest, TheDataCheckHoldsSceneFieldsToTheRules) {
    struct Case {
        const char* scene;
        std::function<bool(Json&)> spoil;  // true where it changed the object
        std::string error;
    };
    const Case cases[] = {
        {"SlimePress",
         [](Json& j) {
             // value() throws on anything but an object, and the walk hands arrays, strings and
             // numbers to this function as well, so is_object has to be asked first.
             if (!j.is_object() || j.value("type", "") != "Screen7") return false;
             j["storeHost"] = "file:///etc/passwd#";
             return true;
         },
         ": field \"storeHost\": \"file:///etc/passwd#\" cannot be opened: not an http(s) address"},
        {"DessertStudio",
         [](Json& j) {
             if (!j.is_object() || j.value("action", "") != "ToppinSelect") return false;
             j["arg"] = INT32_MIN;
             return true;
         },
         ": action \"ToppinSelect\" with -2147483648: its entries count from 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        TearDown();
        SetUp();
        const fs::path scene = data / "scenes" / (std::string(c.scene) + ".json");
        std::ifstream in(scene, std::ios::binary);
        Json doc = Json::parse(in);
        in.close();
        bool changed = false;
        // A std::function, because the lambda has to call itself by name to go down through the
        // document.
        std::function<void(Json&)> walk = [&](Json& j) {
            // spoil stands on the left so that it runs on every value. With the operands swapped,
            // the first change would end the spoiling and later matches would keep their old
            // fields.
            changed = c.spoil(j) || changed;
            if (j.is_structured())
                for (auto& v : j) walk(v);
        };
        walk(doc);
        // Without this, a scene that no longer holds the object would look like a fault the check
        // had missed.
        ASSERT_TRUE(changed);
        std::ofstream(scene, std::ios::binary) << doc.dump(1);
        const std::string out = check();
        // The full line is expected: the word error, a tab, the path of the scene in the copy,
        // then the case's text, which therefore starts with a colon.
        EXPECT_NE(out.find("error\t" + scene.string() + c.error + "\n"), std::string::npos) << out.substr(0, 3000);
    }
}

// The addresses must come back without the carriage return. Left on, it would be a control
// character in the address, which the rule refuses.
TEST_F(DataCopyTest, ACrlfLinksTableOpensItsPages) {
    write("text/links.txt", "site=https://soothe.example.com/\r\nservice=https://soothe.example.com/support/\r\n");
    auto game = engine();
    EXPECT_EQ(linkAddress(*game, "site"), "https://soothe.example.com/");
    EXPECT_EQ(linkAddress(*game, "service"), "https://soothe.example.com/support/");
}

TEST_F(EngineTest, AKeyMissingFromATableLogsOnceAndShowsBlank) {
    LocalizationManager* words = LocalizationManager::GetInstance();
    // All three lookups go to the same instance, so a count of one shows that the second and third
    // stayed silent.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(words->GetValue("menu.nothing"), "");
    EXPECT_EQ(log.count("Text key \"menu.nothing\" is not in the " + words->language + " table"), 1);
}

}  // namespace
}  // namespace soothe::test
