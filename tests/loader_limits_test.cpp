// Hostile and broken scene files: each is refused with an error naming the
// file, the scene that was showing stays, and the data check reports it
// without ending.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/DataCheck.h"
#include "platform/posix/PosixGameFiles.h"
#include "support/Fixture.h"

namespace soothe::test {
namespace {

namespace fs = std::filesystem;

// `levels` nodes, each the only child of the one above.
std::string nestedNodes(int levels) {
    // Built as text, with all openings first and then as many closings, so no deep tree is held
    // here. Each node adds two JSON levels, its object and its children list: 70 nodes give about
    // 142, under the limit of 200 for JSON but over the 64 for nodes, which lets one helper reach
    // either refusal.
    std::string s;
    for (int i = 0; i < levels; ++i) s += R"({"name": "N", "children": [)";
    for (int i = 0; i < levels; ++i) s += "]}";
    return R"({"nodes": [)" + s + "]}";
}

// One row per kind of broken input. `make` expects scenes/ and templates/ to exist and to be free
// of another row's files, so the tests call reset() before it.
struct BadFile {
    const char* what;
    // Makes scenes/Bad.json (and any templates it needs) in the data folder.
    std::function<void(const fs::path& data)> make;
    std::string error;  // part of what the refusal says after "Bad.json: "
};

// The temporary stream closes the file at the end of the statement, so the body is written out
// before a loader opens it. Binary mode keeps line ends as given.
void write(const fs::path& file, const std::string& body) { std::ofstream(file, std::ios::binary) << body; }
void writeScene(const fs::path& data, const std::string& body) { write(data / "scenes" / "Bad.json", body); }

const std::vector<BadFile>& badFiles() {
    // Built on the first call and shared by the tests. The lambdas capture nothing, so a row can
    // be made again in each fresh folder.
    static const std::vector<BadFile> rows = {
        {"a number beyond double range",
         [](const fs::path& d) { writeScene(d, R"({"nodes": [{"name": "A", "position": [1e999, 0]}]})"); },
         "not valid JSON: [json.exception.out_of_range.406] number overflow parsing '1e999'"},
        {"a number beyond float range",
         [](const fs::path& d) { writeScene(d, R"({"nodes": [{"name": "A", "position": [1e300, 0]}]})"); },
         "node \"A\": number outside float range: 1e+300"},
        {"an integer that only fits unsigned 64 bits",
         [](const fs::path& d) {
             // 2^64 - 1 is a valid JSON integer but does not fit the component's 32-bit field, so
             // the refusal comes from reading the field, not from the parser.
             writeScene(
                 d, R"({"nodes": [{"name": "A", "components": [{"type": "Probe", "count": 18446744073709551615}]}]})");
         },
         "node \"A\", component Probe, field \"count\": integer out of 32-bit range: 18446744073709551615"},
        {"a syntax error", [](const fs::path& d) { writeScene(d, R"({"nodes": [)"); }, "not valid JSON: "},
        {"a directory", [](const fs::path& d) { fs::create_directory(d / "scenes" / "Bad.json"); },
         "not a regular file"},
        {"a pipe", [](const fs::path& d) { ASSERT_EQ(mkfifo((d / "scenes" / "Bad.json").c_str(), 0600), 0); },
         "not a regular file"},
        {"a file over the size limit",
         [](const fs::path& d) { writeScene(d, R"({"nodes": [])" + std::string(5u << 20, ' ') + "}"); },
         "file is larger than 4 MiB"},
        {"a sparse file of 64 GiB",
         [](const fs::path& d) {
             writeScene(d, R"({"nodes": []})");
             // Grows the small file without writing 64 GiB of data. The cast comes before the
             // shift because 64 << 30 would overflow a 32-bit int.
             fs::resize_file(d / "scenes" / "Bad.json", uintmax_t(64) << 30);
         },
         "file is larger than 4 MiB"},
        {"40,000 nested nodes", [](const fs::path& d) { writeScene(d, nestedNodes(40000)); },
         "nested deeper than 200 levels"},
        {"nodes nested past the node limit", [](const fs::path& d) { writeScene(d, nestedNodes(70)); },
         "nodes nest deeper than 64 levels"},
        {"templates that fan out to 16.7 million nodes",
         [](const fs::path& d) {
             // Fan0 to Fan11 each include the next one four times and Fan12 is a leaf, so 13 tiny
             // files expand to 4^12 = 16,777,216 leaves. The nodes nest only 13 deep, which leaves
             // their number as the limit that is met.
             for (int i = 0; i < 13; ++i) {
                 Json root = {{"name", "T"}};
                 if (i < 12)
                     for (int k = 0; k < 4; ++k)
                         root["children"].push_back({{"template", "Fan" + std::to_string(i + 1)}});
                 write(d / "templates" / ("Fan" + std::to_string(i) + ".json"), Json{{"root", root}}.dump());
             }
             writeScene(d, R"({"nodes": [{"template": "Fan0"}]})");
         },
         "more than 20000 nodes in one load"},
        {"a data-heavy template included many times",
         [](const fs::path& d) {
             // Each pair is a list and two numbers, so the template holds about 300,000 values and
             // the fourth include takes the sum to about 1,200,000. The file stays around 600 KB,
             // under the size limit, and a handful of nodes is far under the node limit.
             Json points = Json::array();
             for (int i = 0; i < 100000; ++i) points.push_back({0, 0});
             const Json root = {{"name", "Heavy"}, {"components", {{{"type", "Probe"}, {"points", points}}}}};
             write(d / "templates" / "Heavy.json", Json{{"root", root}}.dump());
             Json nodes = Json::array();
             for (int i = 0; i < 4; ++i) nodes.push_back({{"template", "Heavy"}});
             writeScene(d, Json{{"nodes", nodes}}.dump());
         },
         "templates copy more than 1000000 values in one load"},
        {"a template that includes itself",
         [](const fs::path& d) {
             write(d / "templates" / "Loop.json", R"({"root": {"name": "L", "children": [{"template": "Loop"}]}})");
             writeScene(d, R"({"nodes": [{"template": "Loop"}]})");
         },
         "templates nest too deep (does \"Loop\" include itself?)"},
        {"a template that is not valid JSON",
         [](const fs::path& d) {
             // The refusal has to name the template file after the scene file. The expected path
             // is built with fs::path so that its separator matches the platform's.
             write(d / "templates" / "Huge.json", R"({"root": {"name": "H", "scale": [1e999, 1]}})");
             writeScene(d, R"({"nodes": [{"template": "Huge"}]})");
         },
         (fs::path("templates") / "Huge.json").string() + ": not valid JSON: "},
        {"a template that is a directory",
         [](const fs::path& d) {
             // A directory in a template's place counts as no template at all, unlike one in the
             // scene's place, which is refused as not a regular file.
             fs::create_directory(d / "templates" / "Dir.json");
             writeScene(d, R"({"nodes": [{"template": "Dir"}]})");
         },
         "top level: no template \"Dir\""},
    };
    return rows;
}

// The line names the file first and says what is wrong.
bool refuses(const std::string& line, const std::string& prefix, const std::string& error) {
    // rfind from position 0 is a starts-with test. The error is searched only after the prefix, so
    // words in the folder's path cannot pass for it.
    return line.rfind(prefix, 0) == 0 && line.find(error, prefix.size()) != std::string::npos;
}

// Gives each test a data folder with one good scene, and a log of its own. An engine made by
// engine() may borrow `files` by pointer, so it must not outlive the fixture; the test keeps its
// engine in a local.
class LoaderLimitsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps two runs at the same time apart; the removal after it clears what
        // an unfinished run with the same id left behind.
        data = fs::temp_directory_path() / ("soothe-limits-" + std::to_string(::getpid()));
        fs::remove_all(data);
        fs::create_directories(data / "scenes");
        fs::create_directories(data / "templates");
        write(data / "build.json", R"({"scenes": ["Good"]})");
        write(data / "scenes" / "Good.json", R"({"nodes": [{"name": "Keep", "children": [{"name": "Child"}]}]})");
    }
    void TearDown() override { fs::remove_all(data); }
    // A fresh folder holding only the good scene and the row's bad file.
    void reset() {
        TearDown();
        SetUp();
    }
    // Reading by itself, or through the desktop's game files.
    std::unique_ptr<Engine> engine(bool throughPlatform) {
        EngineConfig cfg = testConfig();
        cfg.dataDir = data.string();
        if (throughPlatform) cfg.files = &files;
        return std::make_unique<Engine>(cfg);
    }
    PosixGameFiles files{""};
    fs::path data;
    LogCapture log;
};

TEST_F(LoaderLimitsTest, EachBadFileIsRefusedByNameAndTheSceneShowingStays) {
    for (const BadFile& row : badFiles())
        for (bool throughPlatform : {false, true}) {
            SCOPED_TRACE(std::string(row.what) + (throughPlatform ? ", through the platform's files" : ""));
            reset();
            row.make(data);
            auto game = engine(throughPlatform);
            ASSERT_TRUE(game->loadSceneNow("Good"));
            // Drops what loading the good scene logged, so that the refusal has to be the one line
            // left.
            log.clear();
            EXPECT_FALSE(game->loadSceneNow("Bad"));
            const std::string file = (data / "scenes" / "Bad.json").string();
            ASSERT_EQ(log.lines().size(), 1u);
            EXPECT_TRUE(refuses(log.lines()[0].text, "Scene \"Bad\" cannot be loaded: " + file + ": ", row.error))
                << log.lines()[0].text;
            EXPECT_EQ(game->activeSceneName(), "Good");
            EXPECT_NE(game->find("Keep/Child"), nullptr);
            game->step(1.0f / 60.0f);  // the game goes on
        }
}

TEST_F(LoaderLimitsTest, TheDataCheckReportsEachBadFileAndGoesOn) {
    for (const BadFile& row : badFiles()) {
        SCOPED_TRACE(row.what);
        reset();
        row.make(data);
        Options o;
        o.dataDir = data.string();
        o.assetDir = testConfig().assetDir;
        std::ostringstream out;
        EXPECT_EQ(checkData(o, out), 1);
        const std::string prefix = "error\t" + (data / "scenes" / "Bad.json").string() + ": ";
        std::istringstream lines(out.str());
        bool found = false;
        // Other lines are allowed: once a match is seen, `found` stays true through the rest of
        // the report.
        for (std::string line; std::getline(lines, line);) found = found || refuses(line, prefix, row.error);
        EXPECT_TRUE(found) << out.str().substr(0, 2000);
    }
}

}  // namespace
}  // namespace soothe::test
