// The prefs file on disk: bad stores at start, concurrent runs, and writers
// killed at random moments.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <random>
#include <sstream>

#include "core/Log.h"
#include "core/MemoryPrefsStorage.h"
#include "core/Prefs.h"
#include "platform/posix/PosixPrefsStorage.h"

namespace fs = std::filesystem;

namespace soothe::test {
namespace {

// A file that cannot be opened gives an empty string, the same as an empty file, so callers check
// for existence separately where it matters.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// A fresh folder per test.
class PrefsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together keep the folders of parallel runs and of different
        // tests apart.
        dir = fs::temp_directory_path() / ("soothe-store-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = (dir / "prefs.json").string();
    }
    // A test may leave the store without any permissions, so the owner's rights are restored
    // before removal. The error_code overloads keep a store that was never created from throwing
    // here.
    void TearDown() override {
        std::error_code ec;
        fs::permissions(file, fs::perms::owner_all, ec);
        fs::remove_all(dir, ec);
    }
    std::vector<std::string> leftovers() const {
        std::vector<std::string> out;
        for (auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().find(".tmp") != std::string::npos)
                out.push_back(e.path().filename().string());
        return out;
    }
    fs::path dir;
    std::string file;
};

// Runs `body` in a child process (as an ordinary user when `dropRoot`) and
// returns what it reports: empty when all was well.
std::string inChild(bool dropRoot, const std::function<std::string()>& body) {
    int pipeFd[2];
    if (::pipe(pipeFd) != 0) return "no pipe";
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipeFd[0]);
        std::string result;
        // The group must go first: once the user id has left root, the process may no longer
        // change its group.
        if (dropRoot && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            result = "cannot leave root";
        else
            result = body();
        if (::write(pipeFd[1], result.data(), result.size()) < 0) _exit(2);
        // Leaves without running exit handlers or flushing stdio buffers copied from the parent,
        // which would otherwise act a second time in the child.
        _exit(0);
    }
    ::close(pipeFd[1]);
    // The parent has closed its own copy of the write end by now; otherwise read() would never
    // report the end of the data and this loop would hang. Reading before waitpid also lets a long
    // report drain instead of blocking the child on a full pipe.
    std::string out;
    char buf[512];
    ssize_t n;
    while ((n = ::read(pipeFd[0], buf, sizeof buf)) > 0) out.append(buf, size_t(n));
    ::close(pipeFd[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child that crashes before writing would otherwise look like success, since an empty report
    // means all was well.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) out += " (child died)";
    return out;
}

// '*' in `pattern` stands for any text.
bool matches(const std::string& text, const std::string& pattern) {
    // `at` is where unmatched text begins and `from` is where the next piece of the pattern
    // begins. For text "abbc" and pattern "a*c", the piece "a" is found at 0, giving at = 1 and
    // from = 2; the last piece "c" is then compared with the end of the text.
    size_t at = 0, from = 0;
    for (;;) {
        const size_t star = pattern.find('*', from);
        const std::string part = pattern.substr(from, star == std::string::npos ? std::string::npos : star - from);
        // Only the first piece is tied to the start of the text; later ones may begin anywhere
        // after `at`.
        if (from == 0 && text.compare(0, part.size(), part) != 0) return false;
        // No star remains, so this piece must end the text. The size test stops it from reusing
        // characters already matched: "ab*b" does not match "ab", because 2 is less than 1 + 2.
        if (star == std::string::npos)
            return text.size() >= part.size() + at && text.compare(text.size() - part.size(), part.size(), part) == 0;
        // Taking the earliest match leaves the most text for the pieces still to come, so no
        // backtracking is needed.
        const size_t found = text.find(part, at);
        if (found == std::string::npos) return false;
        at = found + part.size();
        from = star + 1;
    }
}

enum class Outcome {
    LeftInPlace,  // reported, never written over; this run's changes live in memory
    MovedAside,   // bad contents kept beside it, the game starts on defaults
    Clamped,      // loaded, the out-of-range integer at its nearest end
    GoodKept,     // the odd value left out, the store as it was kept aside, the others kept
};

struct BadStore {
    const char* name;
    // Called with the store's path after the folder has been emptied, and before any storage
    // object opens it.
    std::function<void(const std::string& file)> make;
    std::string line;  // the one error line; {F} is the store, '*' any text
    Outcome outcome;
    int32_t coins = 0;  // "TotalCoin" as read at start
    // Set when the contents cannot be read back while the run lasts; the comparison then waits
    // until the test has restored permissions.
    bool unreadableByOwner = false;
};

void writeFile(const std::string& file, const std::string& body) { std::ofstream(file, std::ios::binary) << body; }

// Replaces every {F}, since some expected lines name the store twice. The path itself must not
// contain {F}, or the loop would never end.
std::string replaceF(std::string s, const std::string& file) {
    for (size_t at; (at = s.find("{F}")) != std::string::npos;) s.replace(at, 3, file);
    return s;
}

// Starts a run on the store, changes the coins, and says what went wrong.
std::string checkBadStore(const BadStore& row, const std::string& file, const std::string& before) {
    std::ostringstream fail;
    LogCapture log;
    PosixPrefsStorage storage(file);
    Prefs p(&storage);
    if (log.lines().size() != 1 || log.lines()[0].level != LogLevel::Error ||
        !matches(log.lines()[0].text, replaceF(row.line, file))) {
        fail << "log:";
        for (auto& l : log.lines()) fail << " [" << l.text << "]";
        fail << " expected [" << replaceF(row.line, file) << "]; ";
    }
    if (p.getInt("TotalCoin") != row.coins) fail << "coins at start " << p.getInt("TotalCoin") << "; ";
    p.setInt("TotalCoin", 7);
    if (p.getInt("TotalCoin") != 7) fail << "the change is not kept in memory; ";
    std::error_code ec;
    switch (row.outcome) {
        case Outcome::LeftInPlace:
            if (!p.detached() || p.lastError().empty()) fail << "not reported as unsaved; ";
            if (fs::is_regular_file(file, ec) && !row.unreadableByOwner && slurp(file) != before)
                fail << "store written over; ";
            if (fs::status(file, ec).type() == fs::file_type::not_found) fail << "store gone; ";
            break;
        case Outcome::MovedAside: {
            int aside = 0;
            for (auto& e : fs::directory_iterator(fs::path(file).parent_path()))
                if (e.path().filename().string().find("unreadable") != std::string::npos && slurp(e.path()) == before)
                    ++aside;
            if (aside != 1) fail << aside << " copies kept aside; ";
            if (Prefs(&storage).getInt("TotalCoin") != 7) fail << "the new store does not hold the change; ";
            break;
        }
        case Outcome::GoodKept: {
            int aside = 0;
            for (auto& e : fs::directory_iterator(fs::path(file).parent_path()))
                if (e.path().filename().string().find("unreadable") != std::string::npos && slurp(e.path()) == before)
                    ++aside;
            if (aside != 1) fail << aside << " copies of the store as it was kept aside; ";
            if (p.writesDone() != 2) fail << p.writesDone() << " writes, not the clean store and the change; ";
            const auto kept = Prefs(&storage).entries();
            if (kept != std::vector<std::pair<std::string, std::string>>{{"GDPR", "1"}, {"TotalCoin", "7"}})
                fail << "the new store holds " << kept.size() << " values, not consent and the change; ";
            break;
        }
        case Outcome::Clamped: {
            Prefs again(&storage);
            if (again.getInt("TotalCoin") != 7 || again.getString("lang") != "zh")
                fail << "the store did not keep its other values; ";
            break;
        }
    }
    return fail.str();
}

TEST_F(PrefsStoreTest, BadStoresAtStartAreReportedAndNothingIsLost) {
    const std::string opened = "Prefs store {F} cannot be opened (";
    const std::string inPlace = "); left in place, and changes this run are not saved";
    const std::string clamped = "Prefs store {F}: \"TotalCoin\" holds ";
    auto withCoins = [](const std::string& coins) {
        return [coins](const std::string& f) { writeFile(f, "{\"TotalCoin\": " + coins + ", \"lang\": \"zh\"}"); };
    };
    auto withOdd = [](const std::string& odd) {
        return [odd](const std::string& f) { writeFile(f, "{\"TotalCoin\": 500, \"GDPR\": 1, \"odd\": " + odd + "}"); };
    };
    auto oddLine = [](const std::string& shown) {
        return "Prefs store {F}: \"odd\" holds " + shown +
               ", neither an integer nor a text; left out, the store as it was kept in {F}.unreadable-*, the other "
               "values kept";
    };
    const std::vector<BadStore> rows = {
        {"a folder", [](const std::string& f) { fs::create_directories(f + "/inside"); },
         opened + "it is a folder" + inPlace, Outcome::LeftInPlace},
        {"a FIFO", [](const std::string& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); },
         opened + "it is not a regular file" + inPlace, Outcome::LeftInPlace},
        {"no permission",
         [](const std::string& f) {
             writeFile(f, "{\"TotalCoin\": 500, \"GDPR\": 1}");
             fs::permissions(f, fs::perms::none);
         },
         opened + "Permission denied" + inPlace, Outcome::LeftInPlace, 0, true},
        {"not JSON", [](const std::string& f) { writeFile(f, "{\"TotalCoin\": 5"); },
         "Prefs store {F} cannot be read (*); moved to {F}.unreadable-* and starting on defaults", Outcome::MovedAside},
        {"a flag", withOdd("true"), oddLine("true"), Outcome::GoodKept, 500},
        {"a fraction", withOdd("250.5"), oddLine("250.5"), Outcome::GoodKept, 500},
        {"a nested object", withOdd(R"({"a": [1, 2]})"), oddLine(R"({"a":[1,2]})"), Outcome::GoodKept, 500},
        {"null", withOdd("null"), oddLine("null"), Outcome::GoodKept, 500},
        {"a long list, shown cut short", withOdd("[\"" + std::string(60, 'x') + "\"]"),
         oddLine("[\"" + std::string(38, 'x') + "..."), Outcome::GoodKept, 500},
        {"beyond 32 bits", withCoins("9999999999"), clamped + "9999999999, outside 32 bits; read as 2147483647",
         Outcome::Clamped, 2147483647},
        {"2^64-1", withCoins("18446744073709551615"),
         clamped + "18446744073709551615, outside 32 bits; read as 2147483647", Outcome::Clamped, 2147483647},
        {"below 32 bits", withCoins("-9999999999"), clamped + "-9999999999, outside 32 bits; read as -2147483648",
         Outcome::Clamped, -2147483647 - 1},
        {"beyond 64 bits", withCoins("100000000000000000000"), clamped + "1e+20, outside 32 bits; read as 2147483647",
         Outcome::Clamped, 2147483647},
        // Past what a double holds, the number cannot be read at all.
        {"beyond the largest double", withCoins(std::string(400, '4')),
         "Prefs store {F} cannot be read (*number overflow*); moved to {F}.unreadable-* and starting on defaults",
         Outcome::MovedAside},
        {"larger than the store's limit",
         [](const std::string& f) {
             writeFile(f, "{\"TotalCoin\": 5, \"pad\": \"" + std::string(PrefsStorage::kMaxBytes, 'x') + "\"}");
         },
         "Prefs store {F} cannot be read (larger than 1048576 bytes); moved to {F}.unreadable-* and starting on "
         "defaults",
         Outcome::MovedAside},
    };
    for (const BadStore& row : rows) {
        SCOPED_TRACE(row.name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::permissions(dir, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
        row.make(file);
        std::error_code ec;
        const std::string before = fs::is_regular_file(file, ec) && !row.unreadableByOwner ? slurp(file) : "";
        const fs::file_type type = fs::symlink_status(file, ec).type();
        // Root reads any file: the unreadable row runs as an ordinary user.
        const bool asUser = row.unreadableByOwner && ::geteuid() == 0;
        const std::string failure =
            asUser ? inChild(true, [&] { return checkBadStore(row, file, before); }) : checkBadStore(row, file, before);
        EXPECT_EQ(failure, "");
        EXPECT_EQ(fs::symlink_status(file, ec).type(), type) << "the store changed kind";
        if (row.unreadableByOwner) {
            fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
            EXPECT_EQ(slurp(file), "{\"TotalCoin\": 500, \"GDPR\": 1}") << "coins and consent must survive";
        }
    }
}

// Two runs on one store, both loaded before either saves: each save lands
// on what the other saved, and no key is written back from a stale copy.
TEST_F(PrefsStoreTest, TwoRunsOnOneStoreKeepEachOthersSaves) {
    using Change = std::function<void(Prefs&)>;
    struct Case {
        const char* what;
        Change first, second;  // the early run saves second
        std::vector<std::pair<std::string, std::string>> expected;
    };
    const Case cases[] = {
        {"language then music",
         [](Prefs& p) { p.setString("lang", "en"); },
         [](Prefs& p) { p.setInt("music", 0); },
         {{"TotalCoin", "10"}, {"lang", "en"}, {"music", "0"}}},
        {"one key both ways: the later save wins",
         [](Prefs& p) { p.setInt("TotalCoin", 300); },
         [](Prefs& p) { p.setInt("TotalCoin", 20); },
         {{"TotalCoin", "20"}, {"lang", "zh"}}},
        {"a delete then a save of another key",
         [](Prefs& p) { p.deleteKey("lang"); },
         [](Prefs& p) { p.setInt("GDPR", 1); },
         {{"GDPR", "1"}, {"TotalCoin", "10"}}},
        {"a save then a delete of all", [](Prefs& p) { p.setInt("music", 1); }, [](Prefs& p) { p.deleteAll(); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile(file, R"({"TotalCoin": 10, "lang": "zh"})");
        PosixPrefsStorage early(file), late(file);
        Prefs b(&early), a(&late);
        c.first(a);
        c.second(b);
        EXPECT_EQ(a.lastError() + b.lastError(), "");
        PosixPrefsStorage again(file);
        EXPECT_EQ(Prefs(&again).entries(), c.expected);
        EXPECT_EQ(b.entries(), c.expected) << "the saving run sees the store it wrote";
    }
}

// Each start that meets a bad store keeps its own copy: a later one never
// replaces an earlier, and the clean store written back is not moved again.
TEST_F(PrefsStoreTest, EachBadStoreIsKeptBesideTheOlderOnes) {
    const std::vector<std::string> bad = {R"({"TotalCoin": 500, "odd": true})", R"({"TotalCoin": 600, "odd": 1.5})"};
    for (const std::string& body : bad) {
        writeFile(file, body);
        PosixPrefsStorage storage(file);
        LogCapture log;
        EXPECT_EQ(Prefs(&storage).entries().size(), 1u);
        EXPECT_EQ(log.lines().size(), 1u);
    }
    PosixPrefsStorage storage(file);
    LogCapture log;
    EXPECT_EQ(Prefs(&storage).getInt("TotalCoin"), 600);
    EXPECT_EQ(log.lines().size(), 0u) << "the store written back is clean";
    std::vector<std::string> kept;
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().find("unreadable") != std::string::npos) kept.push_back(slurp(e.path()));
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, bad);
}

TEST(PrefsMemoryStore, HeldWritesGoOutAsOneWriteAtTheFlush) {
    MemoryPrefsStorage store;
    Prefs p(&store);
    p.holdWrites();
    p.setString("lang", "en");
    p.setString("lang", "zh");
    p.setInt("music", 0);
    p.deleteKey("music");
    EXPECT_EQ(store.writes, 0);
    p.flush();
    EXPECT_EQ(store.writes, 1);
    EXPECT_EQ(Prefs(&store).entries(), (std::vector<std::pair<std::string, std::string>>{{"lang", "zh"}}));
    p.flush();
    EXPECT_EQ(store.writes, 1) << "nothing waits";
    p.setInt("music", 1);
    EXPECT_EQ(store.writes, 2) << "after the flush, writes are immediate again";
    EXPECT_EQ(p.writesDone(), 2);
}

// Values too big for the store are refused where they are set, and a store
// that would outgrow its limit is not written (it would be moved aside at
// the next start).
TEST(PrefsMemoryStore, SizeLimitsRefuseAtTheSetAndAtTheWrite) {
    LogCapture log;
    MemoryPrefsStorage store;
    Prefs p(&store);
    p.setString("name", std::string(Prefs::kMaxValueBytes, 'n'));
    EXPECT_FALSE(p.hasKey("name"));
    EXPECT_EQ(p.lastError(), "\"name\" not set: 65540 bytes, more than 65536");
    EXPECT_EQ(store.writes, 0);
    p.setInt(std::string(Prefs::kMaxValueBytes + 1, 'k'), 1);
    EXPECT_TRUE(p.entries().empty());
    EXPECT_EQ(log.count("Prefs store memory: \"name\" not set: 65540 bytes, more than 65536"), 1);

    const std::string big(Prefs::kMaxValueBytes - 8, 'v');
    int written = 0;
    for (; written < 20; ++written) {
        p.setString("big" + std::to_string(written), big);
        if (!p.lastError().empty()) break;
    }
    EXPECT_EQ(written, 15) << "sixteen values of 64 KiB are more than 1 MiB";
    EXPECT_EQ(p.lastError(), "cannot write memory: the store would be larger than 1048576 bytes");
    EXPECT_EQ(p.writesFailed(), 1);
    EXPECT_LT(store.body->size(), PrefsStorage::kMaxBytes);
    EXPECT_EQ(Prefs(&store).entries().size(), size_t(written)) << "the last value stays in memory only";
    EXPECT_EQ(p.entries().size(), size_t(written + 1));
}

// The only copy of a store with an odd value is never written over: when it
// cannot be kept aside, the good values play for this run only.
TEST(PrefsMemoryStore, AnOddValueThatCannotBeKeptAsideLeavesTheStoreAsItWas) {
    struct NoAside : MemoryPrefsStorage {
        bool moveAside(const std::string&, std::string&, std::string& error) override {
            error = "quota exceeded";
            return false;
        }
    } store;
    const std::string body = R"({"TotalCoin": 500, "GDPR": 1, "odd": false})";
    store.body = body;
    LogCapture log;
    Prefs p(&store);
    EXPECT_EQ(p.getInt("TotalCoin"), 500);
    EXPECT_EQ(p.getInt("GDPR"), 1);
    EXPECT_TRUE(p.detached());
    p.setInt("TotalCoin", 700);
    p.flush();
    EXPECT_EQ(*store.body, body);
    EXPECT_EQ(store.writes, 0);
    EXPECT_TRUE(p.unsaved());
    EXPECT_TRUE(log.contains("could not be kept aside (quota exceeded); left in place"));
}

// Another run's save is taken in before this run's next change, so a total
// both change is never written back from a stale copy; this run's unsaved
// changes stay on top.
TEST(PrefsMemoryStore, WhatAnotherRunSavedIsTakenInAtTheNextFrame) {
    MemoryPrefsStorage store;
    store.body = R"({"TotalCoin": 100, "lang": "zh"})";
    Prefs here(&store), there(&store);
    there.setInt("TotalCoin", there.getInt("TotalCoin") + 400);
    here.refresh();
    EXPECT_EQ(here.getInt("TotalCoin"), 100) << "nothing told this run that the store changed";
    here.holdWrites();
    here.setString("lang", "en");
    store.otherWrote = true;
    here.refresh();
    EXPECT_EQ(here.getInt("TotalCoin"), 500);
    EXPECT_EQ(here.getString("lang"), "en") << "the held change stays on top";
    here.setInt("TotalCoin", here.getInt("TotalCoin") + 100);
    here.flush();
    EXPECT_EQ(Prefs(&store).entries(),
              (std::vector<std::pair<std::string, std::string>>{{"TotalCoin", "600"}, {"lang", "en"}}));

    // A store gone bad meanwhile leaves this run's values as they were.
    store.body = "{\"TotalCoin\": ";
    store.otherWrote = true;
    here.refresh();
    EXPECT_EQ(here.getInt("TotalCoin"), 600);
}

TEST(PrefsMemoryStore, AStoreThatCannotBeOpenedIsNeverWrittenAndAFailedWriteIsReported) {
    LogCapture log;
    MemoryPrefsStorage store;
    store.body = "{\"TotalCoin\": 300}";
    store.unreadable = "device not ready";
    Prefs p(&store);
    p.setInt("TotalCoin", 1);
    // Not one write may be attempted: the in-memory change to 1 would otherwise replace the 300
    // coins that merely could not be read this time.
    EXPECT_EQ(store.writes, 0);
    EXPECT_EQ(*store.body, "{\"TotalCoin\": 300}");
    EXPECT_TRUE(log.contains("cannot be opened (device not ready)"));

    MemoryPrefsStorage full;
    full.failWrites = "no space left";
    Prefs q(&full);
    q.setInt("TotalCoin", 4);
    EXPECT_EQ(q.getInt("TotalCoin"), 4);
    EXPECT_EQ(q.lastError(), "cannot write memory: no space left");
    // The failure is not permanent: the next change is saved once writing works, and that success
    // clears the earlier error.
    full.failWrites.clear();
    q.setInt("TotalCoin", 5);
    EXPECT_EQ(q.lastError(), "");
    EXPECT_EQ(Prefs(&full).getInt("TotalCoin"), 5);
}

constexpr int kMaxWriters = 4;

// Counters the writer processes share with the test, and each writer's last
// save that reported success (its counter and key): the store must hold it.
struct Shared {
    std::atomic<long> saves{0};
    std::atomic<long> failures{0};
    std::atomic<int64_t> lastSaved[kMaxWriters];
};

int64_t packSave(int32_t n, int k) { return int64_t(n) * 8 + k; }

Shared* sharedCounters() {
    void* m = ::mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (m == MAP_FAILED) return nullptr;
    Shared* s = new (m) Shared;
    for (auto& l : s->lastSaved) l = -1;
    return s;
}

constexpr int kKeys = 4;
const std::string kPad(3000, 'p');  // a store of a few pages, so a torn write shows

// One save step writes the next counter under key 0, then 1, 2, 3: a
// complete store has them equal, or a prefix one ahead. A writer goes on
// where the store it loaded left off.
[[noreturn]] void writer(const std::string& file, char id, long saves, Shared* shared, pid_t parent) {
    PosixPrefsStorage storage(file);
    Prefs p(&storage);
    if (p.getString("pad") != kPad) p.setString("pad", kPad);
    auto key = [id](int k) { return std::string(1, id) + std::to_string(k); };
    int32_t n = p.getInt(key(0));
    int k = 0;
    while (k < kKeys && p.getInt(key(k)) == n) ++k;
    for (long done = 0; saves < 0 || done < saves; ++done, ++k) {
        if (k == kKeys) k = 0;
        if (k == 0) ++n;
        p.setInt(key(k), n);
        if (p.lastError().empty()) shared->lastSaved[id - 'A'] = packSave(n, k);
        (p.lastError().empty() ? shared->saves : shared->failures)++;
        if (done % 64 == 0 && ::getppid() != parent) break;  // the test is gone
    }
    _exit(0);
}

pid_t startWriter(const std::string& file, char id, long saves, Shared* shared) {
    // Taken before the fork: if the child asked for its parent's id itself, a parent that had
    // already died would go unnoticed.
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) writer(file, id, saves, shared, parent);
    return pid;
}

// Writers A, B, ... as many as SOOTHE_PREFS_WRITERS says (2 by default).
int writerCount() {
    const char* env = std::getenv("SOOTHE_PREFS_WRITERS");
    const int n = env ? std::atoi(env) : 2;
    return n >= 2 && n <= kMaxWriters ? n : 2;
}

// Empty when the store holds complete saves of every writer; `lost` counts
// the saves reported done that the store no longer holds.
std::string checkStore(const std::string& file, int writers, const Shared& shared, long& lost) {
    LogCapture log;
    PosixPrefsStorage storage(file);
    Prefs p(&storage);
    std::ostringstream fail;
    for (auto& l : log.lines()) fail << "[" << l.text << "] ";
    if (!fs::exists(file)) return fail.str();  // killed before the first save
    if (p.getString("pad") != kPad) fail << "pad lost; ";
    for (int w = 0; w < writers; ++w) {
        const char id = char('A' + w);
        std::vector<int32_t> v;
        for (int k = 0; k < kKeys; ++k) v.push_back(p.getInt(std::string(1, id) + std::to_string(k)));
        for (int k = 1; k < kKeys; ++k)
            if (v[k] > v[k - 1] || v[0] - v[k] > 1) fail << id << " keys " << v[0] << "," << v[k] << " torn; ";
        if (const int64_t last = shared.lastSaved[w]; last >= 0) {
            const int32_t n = int32_t(last / 8);
            const int k = int(last % 8);
            if (v[size_t(k)] < n) {
                ++lost;
                fail << id << k << " holds " << v[size_t(k)] << ", saved " << n << "; ";
            }
        }
    }
    return fail.str();
}

TEST_F(PrefsStoreTest, TwoRunsSavingAtOnceLoseNoSave) {
    Shared* shared = sharedCounters();
    ASSERT_NE(shared, nullptr);
    const pid_t a = startWriter(file, 'A', 100, shared), b = startWriter(file, 'B', 100, shared);
    int sa = 0, sb = 0;
    ::waitpid(a, &sa, 0);
    ::waitpid(b, &sb, 0);
    EXPECT_TRUE(WIFEXITED(sa) && WIFEXITED(sb));
    EXPECT_EQ(shared->failures.load(), 0);
    EXPECT_EQ(shared->saves.load(), 2 * 100);
    long lost = 0;
    EXPECT_EQ(checkStore(file, 2, *shared, lost), "");
    // 100 saves over four keys from nothing: 25 rounds, each writer's own.
    PosixPrefsStorage storage(file);
    Prefs p(&storage);
    for (const char* k : {"A0", "A1", "A2", "A3", "B0", "B1", "B2", "B3"}) EXPECT_EQ(p.getInt(k), 25) << k;
    EXPECT_EQ(leftovers(), std::vector<std::string>{});
    ::munmap(shared, sizeof(Shared));
}

// SOOTHE_PREFS_KILLS=N sets the rounds (a kill per writer each); 200 by
// default. SOOTHE_PREFS_WRITERS=2..4 the writers.
TEST_F(PrefsStoreTest, WritersKilledAtRandomMomentsLeaveACompleteStore) {
    const char* env = std::getenv("SOOTHE_PREFS_KILLS");
    const int rounds = env && std::atoi(env) > 0 ? std::atoi(env) : 200;
    Shared* shared = sharedCounters();
    ASSERT_NE(shared, nullptr);
    std::mt19937 rng(::testing::UnitTest::GetInstance()->random_seed());
    std::uniform_int_distribution<int> delay(0, 1500);  // microseconds, about one save
    std::uniform_int_distribution<int> ahead(1, 6);
    const int writers = writerCount();
    int kills = 0, bad = 0;
    long lost = 0;
    for (int r = 0; r < rounds && bad < 5; ++r) {
        std::vector<pid_t> pids;
        for (int w = 0; w < writers; ++w) pids.push_back(startWriter(file, char('A' + w), -1, shared));
        // Kill once the writers are saving, however slow the build: then at
        // a random moment of a save.
        const long target = shared->saves.load() + ahead(rng);
        for (int waited = 0; shared->saves.load() < target && waited < 10000; ++waited) ::usleep(1000);
        ::usleep(useconds_t(delay(rng)));
        for (pid_t pid : pids) {
            ::kill(pid, SIGKILL);
            ::usleep(useconds_t(delay(rng) / 3));
        }
        for (pid_t pid : pids) {
            int status = 0;
            ::waitpid(pid, &status, 0);
            kills += WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        }
        const std::string failure = checkStore(file, writers, *shared, lost);
        if (!failure.empty()) ++bad;
        EXPECT_EQ(failure, "") << "after round " << r;
    }
    EXPECT_EQ(lost, 0);
    if (bad == 0) {
        EXPECT_EQ(kills, writers * rounds);
    }
    EXPECT_EQ(leftovers(), std::vector<std::string>{});  // the last load cleared what the kills left
    EXPECT_EQ(shared->failures.load(), 0);
    EXPECT_GE(shared->saves.load(), long(rounds));  // every round saved before its kills
    std::cout << "[ prefs   ] " << writers << " writers, " << kills << " kills, " << shared->saves.load() << " saves, "
              << shared->failures.load() << " failed saves, " << lost << " values lost, " << bad << " bad stores\n";
    ::munmap(shared, sizeof(Shared));
}

}  // namespace
}  // namespace soothe::test
