// The view layer under the pages: flipped frames, subview order, buttons that call by name, and
// animations whose completions run after the call that ended them.
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QPointer>

#include "ui/Layer.h"
#include "ui/View.h"
#include "ui/ViewController.h"

namespace tarno {
namespace {

// Rects here have their origin at the bottom left, while Qt's geometry() counts from the top left,
// so the same child is checked in both systems.
TEST(ViewTest, FramesGrowUpwardsFromTheBottomOfTheSuperview) {
    View parent({0, 0, 200, 100});
    auto* child = new View({10, 20, 30, 40});
    parent.addSubview(child);
    // The parent's height less the child's y and height gives Qt's y: 100 - 20 - 40 = 40.
    EXPECT_EQ(child->geometry(), QRect(10, 40, 30, 40));
    EXPECT_EQ(child->frame(), (Rect{10, 20, 30, 40}));
    // A taller superview keeps the child at the same distance from its bottom edge.
    parent.setFrame({0, 0, 200, 300});
    // The same sum with the new height gives 300 - 20 - 40 = 240. The child's own frame is never
    // touched, so the geometry has to be worked out again when the superview is resized.
    EXPECT_EQ(child->geometry(), QRect(10, 240, 30, 40));
    EXPECT_EQ(child->superview(), &parent);
}

TEST(ViewTest, SubviewsGoBelowOrAboveTheirReference) {
    struct Case {
        WindowOrderingMode place;
        // False passes a reference that is not a subview of the parent. The new view then goes to
        // the very bottom for Below and to the very top for Above.
        bool relativeToSubview;
        std::vector<int> order;  // the new view is 9
    };
    const Case cases[] = {
        {WindowOrderingMode::Below, true, {1, 9, 2, 3}},
        {WindowOrderingMode::Above, true, {1, 2, 9, 3}},
        {WindowOrderingMode::Below, false, {9, 1, 2, 3}},
        {WindowOrderingMode::Above, false, {1, 2, 3, 9}},
    };
    for (const Case& c : cases) {
        View parent({0, 0, 100, 100});
        View outsider;
        // Gives views numbers so that orders compare as plain lists. A view missing from the map
        // would read as 0 and fail the comparison.
        std::map<View*, int> names;
        std::vector<View*> views;
        for (int n : {1, 2, 3}) {
            auto* v = new View;
            names[v] = n;
            views.push_back(v);
            parent.addSubview(v);
        }
        auto* added = new View;
        names[added] = 9;
        // views[1] is the view numbered 2, in the middle of three, so both neighbours show where 9
        // landed: Below gives 1, 9, 2, 3 and Above gives 1, 2, 9, 3.
        parent.addSubview(added, c.place, c.relativeToSubview ? views[1] : &outsider);
        std::vector<int> order;
        for (View* v : parent.subviews()) order.push_back(names[v]);
        EXPECT_EQ(order, c.order);
        // Qt draws them in the same order.
        std::vector<int> stacked;
        // The subview list and Qt's child list are separate records of the same order and must
        // agree. The cast skips children that are not views.
        for (QObject* child : parent.children())
            if (auto* v = qobject_cast<View*>(child)) stacked.push_back(names[v]);
        EXPECT_EQ(stacked, c.order);
    }
}

TEST(ViewTest, ReplacingSubviewsReleasesOnlyViewsNobodyHolds) {
    View parent({0, 0, 100, 100});
    ViewController controller;
    // A QPointer turns null when its object is deleted, which lets the test ask about a view that
    // may be gone.
    QPointer<View> loose = new View;
    QPointer<View> held = new View;
    // Being a controller's view is the one difference between the two, and it is what keeps this
    // view alive when the parent lets go of it.
    controller.setView(held);
    parent.addSubview(loose);
    parent.addSubview(held);
    parent.setSubviews({});
    EXPECT_TRUE(parent.subviews().empty());
    EXPECT_TRUE(loose.isNull());
    ASSERT_FALSE(held.isNull());
    // A view that survives must still be detached, or it would point at a parent that no longer
    // lists it.
    EXPECT_EQ(held->superview(), nullptr);
}

// Writes down which slot ran and what it saw. The slots are looked up by name at run time, so the
// class needs Q_OBJECT, and the moc output has to be included at the end of this source file.
class Target : public QObject {
    Q_OBJECT
public:
    std::vector<std::pair<QString, int>> calls;
public slots:
    void withSender(QObject* sender) {
        // The state is read while the action runs, which shows whether the button flipped before
        // the call. The sender has to be a Button, since the cast result is used directly.
        calls.emplace_back(QStringLiteral("withSender"), qobject_cast<Button*>(sender)->state());
    }
    // No sender means no state to read; -1 cannot be mistaken for the 0 or 1 of a button.
    void plain() { calls.emplace_back(QStringLiteral("plain"), -1); }
};

// A new button starts at state 0. The two-state types must already show 1 inside the action, while
// the momentary ones still show 0.
TEST(ButtonTest, AClickFlipsATwoStateButtonBeforeItsActionRuns) {
    struct Case {
        ButtonType type;
        int stateSeen;
    };
    for (const Case& c : {Case{ButtonType::PushOnPushOff, 1}, Case{ButtonType::Toggle, 1},
                          Case{ButtonType::MomentaryPushIn, 0}, Case{ButtonType::MomentaryLight, 0}}) {
        Target target;
        Button button;
        button.setButtonType(c.type);
        button.setTarget(&target);
        button.setAction("withSender");
        button.performClick();
        // Stops the test here if the action did not run exactly once, as the next check reads the
        // first entry.
        ASSERT_EQ(target.calls.size(), 1u);
        EXPECT_EQ(target.calls[0].second, c.stateSeen) << static_cast<int>(c.type);
    }
}

TEST(ButtonTest, ActionsAreFoundByNameWithOrWithoutASender) {
    Target target;
    Button button;
    button.setTarget(&target);
    // The action is a bare name without a parameter list, so sending it has to find the slot
    // whether or not it takes a sender.
    button.setAction("plain");
    EXPECT_TRUE(button.sendAction());
    button.setAction("withSender");
    EXPECT_TRUE(button.sendAction());
    EXPECT_EQ(target.calls.size(), 2u);
    button.setAction("missing");
    // Capturing has to start before the action is sent, since the complaint about an unknown name
    // goes to stderr. Reading the captured text also ends the capture.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(button.sendAction());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("missing"), std::string::npos);
    Button lonely;
    lonely.setAction("plain");
    EXPECT_FALSE(lonely.sendAction()) << "no target, no call";
}

TEST(ButtonTest, SetNextStateAlternates) {
    Button button;
    button.setNextState();
    EXPECT_EQ(button.state(), 1);
    button.setNextState();
    EXPECT_EQ(button.state(), 0);
}

class AnimationTest : public ::testing::Test {
protected:
    // The count of running animations is not tied to a fixture object, so whatever a test leaves
    // behind is settled before the next one starts counting.
    void TearDown() override { settleAnimations(); }
    static std::shared_ptr<BasicAnimation> fade(double from, double to) {
        auto a = BasicAnimation::animationWithKeyPath(QStringLiteral("opacity"));
        a->setFromValue(from);
        a->setToValue(to);
        return a;
    }
};

TEST_F(AnimationTest, ACompletionRunsOnceAllItsAnimationsEndedAndNeverInsideTheCall) {
    View a, b;
    // The layer is asked for before layer() is used, as the animations are added to it.
    a.setWantsLayer(true);
    b.setWantsLayer(true);
    int ran = 0;
    Transaction::begin();
    // The block is set before the animations are added, and it waits for both of those added up to
    // the commit.
    Transaction::setCompletionBlock([&] { ++ran; });
    a.layer()->addAnimation(fade(1, 0), QStringLiteral("opacity"));
    b.layer()->addAnimation(fade(1, 0), QStringLiteral("opacity"));
    Transaction::commit();
    EXPECT_EQ(runningAnimationCount(), 2);
    // Replacing one animation ends it, yet the completion waits for the other.
    a.layer()->addAnimation(fade(0, 1), QStringLiteral("opacity"));
    // The replacement uses the same key, so it ends the first fade on this layer. The fade on the
    // other layer is still running, and the count stays 0 until settling ends that one too.
    EXPECT_EQ(ran, 0);
    settleAnimations();
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(runningAnimationCount(), 0);
    EXPECT_TRUE(a.layer()->animationKeys().empty());
}

TEST_F(AnimationTest, SettlingRunsWhatCompletionsStartInTurn) {
    View v;
    v.setWantsLayer(true);
    std::vector<int> order;
    Transaction::begin();
    Transaction::setCompletionBlock([&] {
        order.push_back(1);
        // A completion may open a transaction of its own. The single settleAnimations() below must
        // go on until this inner fade has ended and its completion has run, which gives 1 and then
        // 2.
        Transaction::begin();
        Transaction::setCompletionBlock([&] { order.push_back(2); });
        v.layer()->addAnimation(fade(0, 1), QStringLiteral("opacity"));
        Transaction::commit();
    });
    v.layer()->addAnimation(fade(1, 0), QStringLiteral("opacity"));
    Transaction::commit();
    settleAnimations();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST_F(AnimationTest, AViewThatGoesAwayTakesItsCompletionsAlong) {
    int ran = 0;
    {
        View v;
        v.setWantsLayer(true);
        Transaction::begin();
        Transaction::setCompletionBlock([&] { ++ran; });
        v.layer()->addAnimation(fade(1, 0), QStringLiteral("opacity"));
        Transaction::commit();
    }
    // The view died at the end of the block above, taking its layer's animation with it, so the
    // count is 0 before anything is settled. Settling afterwards must not bring the completion
    // back.
    EXPECT_EQ(runningAnimationCount(), 0);
    settleAnimations();
    EXPECT_EQ(ran, 0);
}

TEST_F(AnimationTest, AnEmptyTransactionCompletesToo) {
    int ran = 0;
    Transaction::begin();
    Transaction::setCompletionBlock([&] { ++ran; });
    // With no animation to wait for, the completion still has to run, or code that does its next
    // step there would stall.
    Transaction::commit();
    settleAnimations();
    EXPECT_EQ(ran, 1);
}

}  // namespace
}  // namespace tarno

#include "ViewLayerTest.moc"
