// Timed sequences: scaled, real-time and frame waits, nesting, and ending
// with their behaviour or its node.
#include "support/Fixture.h"
#include "support/Probe.h"

namespace soothe::test {
namespace {

class SequenceTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        owner = engine().createNode("Owner")->addComponent<Probe>();
    }
    // Points at a component on the node created in SetUp. The sequences are started on it, so they
    // end when this node is deactivated or destroyed.
    Probe* owner = nullptr;
    // The coroutines take this list by reference, and a suspended coroutine keeps just that
    // reference. The list must outlive any sequence that may still resume, which is why it belongs
    // to the fixture and not to a test's block.
    std::vector<std::string> steps;
};

Sequence waitScaled(std::vector<std::string>& steps, float s) {
    steps.push_back("begin");
    co_await wait(s);
    steps.push_back("after");
}

// Records nothing before its wait, so in the paused test the list holds one entry from each
// sequence.
Sequence waitReal(std::vector<std::string>& steps, float s) {
    co_await waitRealtime(s);
    steps.push_back("real");
}

Sequence inner(std::vector<std::string>& steps) {
    steps.push_back("inner");
    co_await nextFrame();
    steps.push_back("inner done");
}

Sequence outer(std::vector<std::string>& steps) {
    // The awaited sequence starts at once, so "inner" is recorded before anything of outer. Outer
    // goes on after inner has returned.
    co_await inner(steps);
    steps.push_back("outer");
    co_await wait(0.5f);
    steps.push_back("outer done");
}

TEST_F(SequenceTest, RunsToFirstWaitAtOnceAndResumesAfterScaledSeconds) {
    engine().startSequence(owner, waitScaled(steps, 1.5f));
    EXPECT_EQ(steps, (std::vector<std::string>{"begin"}));
    // 1.45 s is still short of the 1.5 s wait; the next 0.06 s brings the total to 1.51 s. A
    // finished sequence also has to leave the running count.
    seconds(1.45f);
    EXPECT_EQ(steps.size(), 1u);
    seconds(0.06f);
    EXPECT_EQ(steps.size(), 2u);
    EXPECT_EQ(engine().sequences().running(), 0u);
}

TEST_F(SequenceTest, ScaledWaitHoldsWhilePausedButRealtimeWaitGoesOn) {
    engine().time().timeScale = 0;
    engine().startSequence(owner, waitScaled(steps, 0.5f));
    engine().startSequence(owner, waitReal(steps, 0.5f));
    // With the time scale at 0 the scaled wait gets no time from this second, while the real-time
    // wait of 0.5 s ends. Once the scale is 1 again, the scaled wait still needs its full 0.5 s.
    seconds(1.0f);
    EXPECT_EQ(steps, (std::vector<std::string>{"begin", "real"}));
    engine().time().timeScale = 1;
    seconds(0.55f);
    EXPECT_EQ(steps.back(), "after");
}

TEST_F(SequenceTest, AwaitingASequenceRunsItToItsEndFirst) {
    engine().startSequence(owner, outer(steps));
    EXPECT_EQ(steps, (std::vector<std::string>{"inner"}));
    // One frame resumes inner, finishes it and carries outer on to its own wait. The return from a
    // nested sequence costs no extra frame.
    frames(1);
    EXPECT_EQ(steps, (std::vector<std::string>{"inner", "inner done", "outer"}));
    seconds(0.5f);
    EXPECT_EQ(steps.back(), "outer done");
}

TEST_F(SequenceTest, EndsWhenItsNodeIsDeactivatedOrDestroyed) {
    engine().startSequence(owner, waitScaled(steps, 0.2f));
    owner->node()->setActive(false);
    EXPECT_EQ(engine().sequences().running(), 0u);
    // Switching the node back on must not revive the cancelled sequence, so a second later "after"
    // is still absent.
    owner->node()->setActive(true);
    seconds(1);
    EXPECT_EQ(steps, (std::vector<std::string>{"begin"}));

    engine().startSequence(owner, waitScaled(steps, 0.2f));
    engine().destroy(owner->node());
    seconds(1);
    EXPECT_EQ(steps, (std::vector<std::string>{"begin", "begin"}));
    EXPECT_EQ(engine().sequences().running(), 0u);
}

Sequence deactivateSelf(SceneNode* n, std::vector<std::string>& steps) {
    co_await nextFrame();
    n->setActive(false);  // cancels this very sequence
    // Cancelling does not cut off the step that is running: the coroutine goes on to its next
    // co_await and is dropped there.
    steps.push_back("still here");
    co_await nextFrame();
    steps.push_back("never");
}

TEST_F(SequenceTest, DeactivatingItsOwnNodeFromInsideAStepEndsItSafely) {
    engine().startSequence(owner, deactivateSelf(owner->node(), steps));
    // The first frame resumes the sequence, and the others would reach "never" if it were still
    // scheduled.
    frames(3);
    EXPECT_EQ(steps, (std::vector<std::string>{"still here"}));
    EXPECT_EQ(engine().sequences().running(), 0u);
}

}  // namespace
}  // namespace soothe::test
