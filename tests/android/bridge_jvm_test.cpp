// The host bridge over JNI against a Java host activity on a real JVM: what
// each call shape sends and answers, the log-then-call order, texts, and a
// host that lacks a method or throws.
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "JvmFixture.h"
#include "platform/android/JavaText.h"
#include "platform/android/JniHaptics.h"

namespace soothe::test {
namespace {

// Every log line with how many calls the host had seen when it was written.
class LogWithCalls {
public:
    // The sink captures `this`, so the object has to stay where it was built. `calls` is copied
    // into the sink and runs inside each log write, so whatever it refers to must outlive this
    // object.
    explicit LogWithCalls(std::function<size_t()> calls)
        : id_(Log::addSink([this, calls](LogLevel, const std::string& text) {
              lines.push_back({text, calls()});
          })) {}
    // Without the removal, the next log line after the scope ends would be pushed into a destroyed
    // vector.
    ~LogWithCalls() { Log::removeSink(id_); }
    struct Line {
        std::string text;
        size_t callsBefore;
    };
    // Declared before `id_`, so the vector already exists when `id_`'s initialiser registers the
    // sink that fills it.
    std::vector<Line> lines;

private:
    int id_;
};

class JniBridgeTest : public JvmEngineTest {};

// Each row asks twice, with a change of the host's answer in between. For getAge the field starts
// at 8: the first call logs 8 and returns 12, the host changes to 18, and the second call logs 12
// and returns 18. The second line can show 12 only if the first answer was stored.
TEST_F(JniBridgeTest, EachGetterLogsTheCachedValueThenStoresTheHostsAnswer) {
    Constant& c = bridge();
    ASSERT_FALSE(c.isTest) << "the JNI host is attached";
    struct Case {
        const char* what;
        std::function<std::string()> ask;     // the getter, its answer as text
        std::function<std::string()> cached;  // the field it stores in
        std::function<void()> hostChanges;    // the host's second answer
        const char* firstLine;                // the scene's value, before the call
        const char* firstAnswer;
        const char* secondLine;  // the first answer, cached
        const char* secondAnswer;
    };
    // In the getReward and getOrder rows the first answer equals the starting value, so there it
    // is the second call, with the opposite answer, that shows the field being written. The texts
    // are compared whole, and the getStatus and getAdProj lines have no colon.
    const Case cases[] = {
        {"getChannel", [&] { return c.getChannel(); }, [&] { return c.sChannel; },
         [&] { setField(activity, "channel", "oppo"); }, "getChannel：xiaomi", "vivo", "getChannel：vivo", "oppo"},
        {"getAge", [&] { return std::to_string(c.getAge()); }, [&] { return std::to_string(c.nAge); },
         [&] { setField(activity, "age", 18); }, "getAge：8", "12", "getAge：12", "18"},
        {"getReward", [&] { return std::string(boolText(c.getReward())); },
         [&] { return std::string(boolText(c.bReward)); }, [&] { setField(activity, "reward", false); },
         "getReward：True", "True", "getReward：True", "False"},
        {"getOrder", [&] { return std::string(boolText(c.getOrder())); },
         [&] { return std::string(boolText(c.bOrder)); }, [&] { setField(activity, "order", true); }, "getOrder：False",
         "False", "getOrder：False", "True"},
        {"getStatus", [&] { return std::to_string(c.getStatus()); }, [&] { return std::to_string(c.nStatus); },
         [&] { setField(activity, "status", -3); }, "getStatus0", "7", "getStatus7", "-3"},
        {"getAdProj", [&] { return std::string(boolText(c.getAdProj())); },
         [&] { return std::string(boolText(c.bAdProj)); }, [&] { setField(activity, "adProj", true); }, "getAdProjTrue",
         "False", "getAdProjFalse", "True"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // One log recorder per row, removed when the row ends, so the expected two lines are those
        // of this row's two calls.
        LogWithCalls lines([&] { return calls().size(); });
        // The record is not cleared between rows, and each earlier row added two calls, so
        // positions are counted from here and not from zero.
        const size_t before = calls().size();
        EXPECT_EQ(k.ask(), k.firstAnswer);
        EXPECT_EQ(k.cached(), k.firstAnswer);
        k.hostChanges();
        EXPECT_EQ(k.ask(), k.secondAnswer);
        EXPECT_EQ(k.cached(), k.secondAnswer);
        // Fatal on purpose: with fewer than two lines the indexing below would run past the end of
        // the vector.
        ASSERT_EQ(lines.lines.size(), 2u);
        EXPECT_EQ(lines.lines[0].text, k.firstLine);
        EXPECT_EQ(lines.lines[1].text, k.secondLine);
        EXPECT_EQ(lines.lines[0].callsBefore, before) << "the line is written before the host is called";
        // The first call is already on record when the second line is written, hence one more than
        // `before`.
        EXPECT_EQ(lines.lines[1].callsBefore, before + 1);
        EXPECT_EQ(calls().size(), before + 2);
        EXPECT_EQ(calls().back(), k.what);
    }
    EXPECT_EQ(host->failures(), 0) << host->lastError();
}

TEST_F(JniBridgeTest, RequestsReachTheHostWithTheirIntAndNoArgumentShapes) {
    Constant& c = bridge();
    int rewards = 0, orders = 0;
    c.rewardEvent.addListener([&] { ++rewards; });
    c.orderEvent.addListener([&] { ++orders; });
    LogWithCalls lines([&] { return calls().size(); });
    // States 1 to 6 give the first six entries of both lists below, so every later request sits at
    // index six or higher.
    for (int state = 1; state <= 6; ++state) c.changeState(state);
    c.openVideo(0);
    c.pay(3);
    c.openNativeIcon(-1);
    c.exit();
    c.clickYS();
    c.moreGame();
    c.closeNativeIcon();
    const std::vector<std::string> expected = {"changeState 1",     "changeState 2", "changeState 3", "changeState 4",
                                               "changeState 5",     "changeState 6", "openVideo 0",   "pay 3",
                                               "openNativeIcon -1", "exit",          "clickYS",       "moreGame",
                                               "closeNativeIcon"};
    EXPECT_EQ(calls(), expected);
    // The log joins name and argument directly, while the host's record puts a space between them:
    // "pay3" here is "pay 3" there.
    const char* const logged[] = {"changeState1", "changeState2", "changeState3",   "changeState4",     "changeState5",
                                  "changeState6", "openVideo0",   "pay3",           "openNativeIcon-1", "exit",
                                  "clickYS",      "moreGame",     "closeNativeIcon"};
    ASSERT_EQ(lines.lines.size(), std::size(logged));
    for (size_t i = 0; i < std::size(logged); ++i) {
        EXPECT_EQ(lines.lines[i].text, logged[i]);
        // Each request adds one line and one call, so line i must have seen exactly i calls.
        // "openVideo0" is at index 6 and sees the six changeState calls. This needs a record that
        // is empty when the requests start, which the comparison with `expected` also demands.
        EXPECT_EQ(lines.lines[i].callsBefore, i) << logged[i] << " is logged before its call";
    }
    EXPECT_EQ(rewards, 0) << "on a host the reward comes back by RewardSuccess";
    EXPECT_EQ(orders, 0);
    EXPECT_FALSE(engine().quitRequested()) << "exit is the host's to do";
    EXPECT_EQ(host->failures(), 0) << host->lastError();
}

// JniHaptics is built directly on the host here, without going through the Constant bridge, and
// its calls end up in the same record.
TEST_F(JniBridgeTest, AVibrationIsTheHostActivitysVibrateCall) {
    android::JniHaptics haptics(*host);
    haptics.vibrate(40);
    haptics.vibrate(15);
    EXPECT_EQ(calls(), (std::vector<std::string>{"vibrate 40", "vibrate 15"}));
    EXPECT_EQ(host->failures(), 0) << host->lastError();
}

TEST_F(JniBridgeTest, ShowTipPassesTheTextThroughAsJavaSeesIt) {
    Constant& c = bridge();
    struct Case {
        const char* what;
        std::string sent;
        std::u16string received;  // as UTF-16, what Java's String holds
    };
    // The NUL row passes an explicit length of 3, because a string built from the bare literal
    // would stop after "a". The emoji is one code point but two UTF-16 units, and modified UTF-8
    // encodes each half separately. In the invalid row, 0xff can start no sequence and 0xc3 lacks
    // its second byte, so each turns into one U+FFFD.
    const Case cases[] = {
        {"Chinese and a full-width colon", "你好：世界", u"你好：世界"},
        {"beyond the BMP (modified UTF-8 differs here)", "奖励🎉", u"奖励🎉"},
        {"an embedded NUL", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
        {"empty", "", u""},
        {"invalid UTF-8", "x\xff\xc3", u"x\uFFFD\uFFFD"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Clearing per row lets the comparison below expect a record of exactly one call.
        callMethod(activity, "clearCalls");
        c.showTip(k.sent);
        // Compared in Java's own units, not through the bridge's converter.
        EXPECT_EQ(unitsOf(activity), std::vector<std::u16string>{u"showTip " + k.received});
    }
    // The first row's text, still found after the loop because the captured log is not cleared
    // between rows.
    EXPECT_TRUE(log.has("showTip：你好：世界"));
    EXPECT_EQ(host->failures(), 0) << host->lastError();
}

TEST_F(JniBridgeTest, AHostWithoutGetOrderGivesOneErrorAndTheGameGoesOn) {
    useActivity("com/soothe/toys/test/HostWithoutOrder");
    Constant& c = bridge();
    EXPECT_FALSE(c.getOrder());
    // Checked before further JNI work, since most JNI functions must not be called while an
    // exception is pending.
    EXPECT_FALSE(jenv()->ExceptionCheck()) << "no exception is left pending";
    EXPECT_EQ(host->failures(), 1);
    EXPECT_TRUE(log.has(LogLevel::Error,
                        "Host call getOrder()Z failed: java.lang.NoSuchMethodError: "
                        "Lcom/soothe/toys/test/HostWithoutOrder;.getOrder()Z"))
        << host->lastError();
    EXPECT_EQ(c.getChannel(), "vivo");
    // The activity used by the other tests answers 12 until told otherwise, so 18 shows that the
    // replacement activity is the one being asked.
    EXPECT_EQ(c.getAge(), 18);
    c.exit();
    // The count is still one after three more calls: the failed lookup of getOrder did not spoil
    // the lookups that followed it.
    EXPECT_EQ(host->failures(), 1) << host->lastError();
}

TEST_F(JniBridgeTest, EachFailureIsThatOneCallsErrorNeverAPendingException) {
    Constant& c = bridge();
    struct Case {
        const char* what;
        std::function<void()> breakIt;
        std::function<void()> call;
        const char* error;
    };
    // The error names the signature that was asked for, built from the call's shape. In the last
    // row callVoid with an int asks for getAge(I)V; Java has a getAge, but it takes nothing and
    // returns an int, and a JNI lookup needs name and signature to match. A getter that throws
    // answers with an empty text, not with the value cached earlier.
    const Case cases[] = {
        {"the host throws", [&] { setField(activity, "failIn", "changeState"); }, [&] { c.changeState(4); },
         "Host call changeState(I)V failed: java.lang.IllegalStateException: the host failed in changeState"},
        {"a getter throws", [&] { setField(activity, "failIn", "getChannel"); }, [&] { EXPECT_EQ(c.getChannel(), ""); },
         "Host call getChannel()Ljava/lang/String; failed: java.lang.IllegalStateException: the host failed in "
         "getChannel"},
        {"no activity", [&] { setActivity(nullptr); }, [&] { c.clickYS(); },
         "Host call clickYS()V failed: no current activity"},
        {"a method of another shape", [] {}, [&] { host->callVoid("getAge", 3); },
         "Host call getAge(I)V failed: java.lang.NoSuchMethodError: "
         "Lcom/soothe/toys/test/RecordingActivity;.getAge(I)V"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Cleared so that an error from an earlier row cannot satisfy this row's check.
        log.clear();
        const int before = host->failures();
        k.breakIt();
        k.call();
        // This has to come before the repairs below, which use JNI themselves and might disturb or
        // hide a pending exception.
        EXPECT_FALSE(jenv()->ExceptionCheck());
        EXPECT_EQ(host->failures(), before + 1);
        EXPECT_TRUE(log.has(LogLevel::Error, k.error)) << host->lastError();
        // The next call works again.
        setField(activity, "failIn", "");
        // Both kinds of damage are undone after every row, whichever one it did, so the rows stay
        // independent of their order.
        setActivity(activity);
        EXPECT_EQ(c.getAge(), 12);
        EXPECT_EQ(host->failures(), before + 1) << host->lastError();
    }
    // A stray exception someone else left pending is cleared before the call.
    jenv()->ThrowNew(javaClass("java/lang/RuntimeException"), "stray");
    EXPECT_EQ(c.getAge(), 12);
    EXPECT_FALSE(jenv()->ExceptionCheck());
    EXPECT_TRUE(log.has(LogLevel::Error,
                        "Java exception left pending before host call getAge()I: java.lang.RuntimeException: stray"));
}

TEST_F(JniBridgeTest, ACallFromANativeThreadAttachesItAndItEndsDetached) {
    // The VM's live threads: a native thread that ended still attached stays among them.
    const auto javaThreads = [] {
        jclass thread = javaClass("java/lang/Thread");
        const jint n = jenv()->CallStaticIntMethod(thread, jenv()->GetStaticMethodID(thread, "activeCount", "()I"));
        EXPECT_FALSE(javaThrew());
        return n;
    };
    // The VM runs threads of its own, so the count is compared with this baseline and not with a
    // fixed number.
    const jint threadsBefore = javaThreads();
    int32_t age = 0;
    // Starts as JNI_OK, the opposite of what is expected, so the check below passes only if GetEnv
    // really ran and reported the thread as detached.
    jint attached = JNI_OK;
    std::thread native([&] {
        JNIEnv* env = nullptr;
        // Asked before the host call, which proves that the thread began unattached and that
        // callInt had to attach it by itself.
        attached = jvm()->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
        age = host->callInt("getAge");
    });
    // The join makes the captured results safe to read here. It also returns only once the thread
    // has fully ended, exit clean-up included, so a detach done at thread exit is finished before
    // the threads are counted.
    native.join();
    EXPECT_EQ(attached, JNI_EDETACHED);
    EXPECT_EQ(age, 12);
    EXPECT_EQ(host->failures(), 0) << host->lastError();
    EXPECT_EQ(javaThreads(), threadsBefore) << "the native thread ended detached";
}

TEST_F(JvmEngineTest, ThePlayerClassAndFieldAreSettingsOfTheBridge) {
    // A second activity with its own channel: the answer "overseas" can only have come through
    // OtherPlayer's field, since the usual activity says "vivo".
    jobject alt = newJava(kRecordingActivity);
    setField(alt, "channel", "overseas");
    struct Case {
        android::JniHostSettings settings;
        const char* answer;
        const char* error;  // nullptr: no error
    };
    // Members left out of a row keep their defaults. The third row changes the class alone and
    // fails at the class lookup; the fourth keeps the default class and misspells the field, so it
    // fails one step later, at the field.
    const Case cases[] = {
        {{}, "vivo", nullptr},
        {{"com/soothe/toys/test/OtherPlayer", "activity", "Lcom/soothe/toys/GameHost;"}, "overseas", nullptr},
        {{"com/soothe/toys/NoSuchPlayer"},
         "",
         "Host call getChannel()Ljava/lang/String; failed: java.lang.NoClassDefFoundError: "
         "com/soothe/toys/NoSuchPlayer"},
        {{android::JniHostSettings{}.playerClass, "currentActivty"},
         "",
         "Host call getChannel()Ljava/lang/String; failed: java.lang.NoSuchFieldError: currentActivty"},
    };
    jclass other = javaClass("com/soothe/toys/test/OtherPlayer");
    jenv()->SetStaticObjectField(other, jenv()->GetStaticFieldID(other, "activity", "Lcom/soothe/toys/GameHost;"), alt);
    for (const Case& k : cases) {
        // A new host per row starts its own failure count, so the expected value is 0 or 1 and not
        // a running total.
        android::JniHost h(jvm(), k.settings);
        log.clear();
        EXPECT_EQ(h.callText("getChannel"), k.answer) << k.settings.playerClass;
        EXPECT_FALSE(jenv()->ExceptionCheck());
        EXPECT_EQ(h.failures(), k.error ? 1 : 0) << h.lastError();
        if (k.error) {
            EXPECT_TRUE(log.has(LogLevel::Error, k.error)) << h.lastError();
        }
    }
    // A static field lives as long as its class in the one JVM of this process, so it is emptied
    // here; otherwise `alt` would stay reachable for later tests.
    jenv()->SetStaticObjectField(other, jenv()->GetStaticFieldID(other, "activity", "Lcom/soothe/toys/GameHost;"),
                                 nullptr);
    dropJava(alt);
}

// A plain TEST without the fixture, because these conversions work on C++ strings and need no JVM.
TEST(JavaTextTest, MalformedUtf8BecomesOneReplacementPerBadByte) {
    struct Case {
        const char* what;
        std::string in;
        std::u16string out;
    };
    // A rejected sequence is replaced byte by byte, not as a whole. E4 BD is two bytes of a
    // three-byte form, giving two replacements. ED A0 80 would decode to U+D800, giving three. F4
    // 90 80 80 would be 0x110000, one past the limit, giving four, while F4 8F BF BF is exactly
    // U+10FFFF and is kept.
    const Case cases[] = {
        {"cut short", "a\xe4\xbd", u"a\uFFFD\uFFFD"},
        {"overlong", "\xc0\xaf", u"\uFFFD\uFFFD"},
        {"a surrogate written as UTF-8", "\xed\xa0\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"beyond U+10FFFF", "\xf4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"a stray continuation byte", "\x80z", u"\uFFFDz"},
        {"the largest code point", "\xf4\x8f\xbf\xbf", u"\U0010FFFF"},
    };
    for (const Case& k : cases) EXPECT_EQ(android::utf16FromUtf8(k.in), k.out) << k.what;
    // U+D800 needs a low half after it but meets "x". The half becomes EF BF BD, the UTF-8 form of
    // U+FFFD, and the "x" survives.
    EXPECT_EQ(android::utf8FromUtf16(u"\xD800x"), "\xEF\xBF\xBDx") << "a lone half of a pair";
    EXPECT_EQ(android::utf8FromUtf16(u"🎉你"), "🎉你");
}

}  // namespace
}  // namespace soothe::test
