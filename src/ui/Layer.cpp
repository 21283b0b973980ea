// Layers and their animations: what a view draws beneath its content and how it fades.
// SPDX-License-Identifier: MIT
#include "ui/Layer.h"

#include <algorithm>

#include <QTimer>
#include <QVariantAnimation>

#include "ui/View.h"

namespace tarno {

// Holds the values a view's layer is drawn with and runs timed animations over them without
// altering those values. Adding an animation to a layer hands it to one shared clock, which drives
// it through Qt, asks the layer's owner to redraw on each step and drops it at the end. Animations
// added while a transaction is open share its group, and the group's completion is queued once the
// transaction is committed and the last of them has ended. Transactions nest, and an animation
// joins only the innermost one.
std::shared_ptr<BasicAnimation> BasicAnimation::animationWithKeyPath(const QString& keyPath) {
    auto animation = std::make_shared<BasicAnimation>();
    animation->keyPath_ = keyPath;
    return animation;
}

// Drives the animations in real time through Qt, and lets `settleAnimations` end them all at once.
class AnimationClock {
public:
    // The completion becomes due when pending is zero and committed is true, whichever happens
    // last. Fired keeps it from being queued twice, and cancelled rules it out for good.
    struct Group {
        int pending = 0;
        bool committed = false;
        bool fired = false;
        bool cancelled = false;
        std::function<void()> completion;
    };
    struct Running {
        // Not owned. The layer's destructor calls abandon, which drops the run before this pointer
        // could dangle.
        Layer* layer;
        QString key;
        std::shared_ptr<BasicAnimation> animation;
        std::shared_ptr<Group> group;
        QVariantAnimation* driver;
        // Begins at the start value, so the opacity on screen is right even before the driver's
        // first step.
        double current;
    };

    static AnimationClock& shared() {
        static AnimationClock clock;
        return clock;
    }

    void start(Layer* layer, const QString& key, const std::shared_ptr<BasicAnimation>& animation) {
        // Outside a transaction the animation gets a group of its own, committed at once because
        // no commit will follow. That group has no completion.
        auto group = groups_.empty() ? std::make_shared<Group>() : groups_.back();
        if (groups_.empty()) group->committed = true;
        ++group->pending;
        // An end that was not given falls back to the layer's opacity at this moment, so a fade
        // with only a target of 0 on a layer at 1 runs from 1 to 0.
        const double from = animation->fromValue().value_or(layer->opacity());
        const double to = animation->toValue().value_or(layer->opacity());
        auto* driver = new QVariantAnimation;
        auto run = std::make_shared<Running>(Running{layer, key, animation, group, driver, from});
        running_.push_back(run);
        driver->setStartValue(from);
        driver->setEndValue(to);
        // Seconds become whole milliseconds, 0.25 giving 250, with at least 1.
        driver->setDuration(std::max(1, static_cast<int>(animation->duration() * 1000)));
        // Rounds to the nearest whole count, 2.5 giving 3, and keeps it at 1 or more, since Qt
        // takes -1 as looping for ever.
        driver->setLoopCount(std::max(1, static_cast<int>(animation->repeatCount() + 0.5)));
        // The callbacks hold the run weakly, so a late signal finds nothing instead of keeping a
        // finished run alive.
        std::weak_ptr<Running> weak = run;
        QObject::connect(driver, &QVariantAnimation::valueChanged, driver, [weak](const QVariant& value) {
            if (auto r = weak.lock()) {
                r->current = value.toDouble();
                r->layer->changed();
            }
        });
        QObject::connect(driver, &QVariantAnimation::finished, driver, [this, weak] {
            if (auto r = weak.lock()) finish(r);
        });
        driver->start();
    }

    // Takes the pointer by value, because erasing the entry from the list may drop the only other
    // reference while the run is still needed. A run that is no longer listed is ignored, so
    // ending it twice counts it down once.
    void finish(std::shared_ptr<Running> run) {
        auto it = std::find(running_.begin(), running_.end(), run);
        if (it == running_.end()) return;
        running_.erase(it);
        // Disconnected before it is stopped, so that stopping cannot call back in here. Deletion
        // is deferred because this may be running inside the driver's own finished signal.
        run->driver->disconnect();
        run->driver->stop();
        run->driver->deleteLater();
        auto found = run->layer->animations_.find(run->key);
        // Only this run's own animation is taken out; another one stored under the same key stays.
        if (found != run->layer->animations_.end() && found->second == run->animation)
            run->layer->animations_.erase(found);
        run->layer->changed();
        --run->group->pending;
        fireIfDone(run->group);
    }

    void finishFor(Layer* layer, const std::optional<QString>& key) {
        // Collected first, since finish erases from the running list and would invalidate a loop
        // over it.
        std::vector<std::shared_ptr<Running>> matching;
        for (const auto& r : running_)
            if (r->layer == layer && (!key || r->key == *key)) matching.push_back(r);
        for (const auto& r : matching) finish(r);
    }

    // A layer that goes away takes its animations along; their completions would reach a view
    // that no longer exists, so they never run.
    void abandon(Layer* layer) {
        std::vector<std::shared_ptr<Running>> matching;
        for (const auto& r : running_)
            if (r->layer == layer) matching.push_back(r);
        for (const auto& r : matching) {
            // Cancels the whole group: animations of other layers in the same transaction run on,
            // but its completion is never queued. The layer itself is not touched, as it is being
            // destroyed.
            r->group->cancelled = true;
            running_.erase(std::find(running_.begin(), running_.end(), r));
            r->driver->disconnect();
            r->driver->stop();
            r->driver->deleteLater();
        }
    }

    std::optional<double> presentationOpacity(const Layer* layer) const {
        // Searched from the newest, so when two keys animate the opacity of one layer, the one
        // started last is shown.
        for (auto it = running_.rbegin(); it != running_.rend(); ++it)
            if ((*it)->layer == layer && (*it)->animation->keyPath() == QLatin1String("opacity")) return (*it)->current;
        return std::nullopt;
    }

    void begin() { groups_.push_back(std::make_shared<Group>()); }
    void setCompletion(std::function<void()> block) {
        // Without an open transaction the block is dropped; a second block replaces the first.
        if (!groups_.empty()) groups_.back()->completion = std::move(block);
    }
    void commit() {
        if (groups_.empty()) return;
        auto group = groups_.back();
        groups_.pop_back();
        // A transaction with no running animations left, or none added, makes its completion due
        // right here.
        group->committed = true;
        fireIfDone(group);
    }

    void settle() {
        // Completions may start new animations; keep going until nothing runs or waits.
        for (int round = 0; (!running_.empty() || !ready_.empty()) && round < 10000; ++round) {
            while (!running_.empty()) finish(running_.front());
            flush();
        }
    }

    // Runs the completions that are due, in the order they became due.
    void flush() {
        while (!ready_.empty()) {
            // Moved out and erased before the call, because the block may queue further
            // completions and so change the list under it.
            auto block = std::move(ready_.front());
            ready_.erase(ready_.begin());
            block();
        }
    }

    int count() const { return static_cast<int>(running_.size()); }

private:
    void fireIfDone(const std::shared_ptr<Group>& group) {
        if (group->pending > 0 || !group->committed || group->fired || group->cancelled) return;
        group->fired = true;
        if (!group->completion) return;
        // As on every desktop, a completion runs after the call that ended its animations has
        // returned, from the event loop, never inside it.
        ready_.push_back(std::move(group->completion));
        // One timer serves all completions queued before it fires. If settle has emptied the queue
        // by then, the flush finds nothing to do.
        if (!flushScheduled_) {
            flushScheduled_ = true;
            QTimer::singleShot(0, [this] {
                flushScheduled_ = false;
                flush();
            });
        }
    }

    std::vector<std::shared_ptr<Group>> groups_;
    std::vector<std::shared_ptr<Running>> running_;
    std::vector<std::function<void()>> ready_;
    bool flushScheduled_ = false;
};

Layer::~Layer() {
    AnimationClock::shared().abandon(this);
}

// Only a change asks for a drawing: a value set to what it already is (as a drawing may do) asks for
// none, so that a window at rest is drawn no more.
void Layer::changed() {
    // The owner is null after detachOwner; animations then still run but ask for no drawing.
    if (owner_) owner_->layerChanged();
}

void Layer::setOpacity(double opacity) {
    if (opacity_ == opacity) return;
    opacity_ = opacity;
    changed();
}

double Layer::presentationOpacity() const {
    // Once the animation ends, the model value shows again. A fade from 0 to 1 on a layer whose
    // opacity is still 0 therefore drops back to 0, so set the final opacity as well.
    return AnimationClock::shared().presentationOpacity(this).value_or(opacity_);
}

void Layer::setCornerRadius(double radius) {
    if (cornerRadius_ == radius) return;
    cornerRadius_ = radius;
    changed();
}

void Layer::setMasksToBounds(bool flag) {
    if (masksToBounds_ == flag) return;
    masksToBounds_ = flag;
    changed();
}

void Layer::setBackgroundColor(const std::optional<Color>& color) {
    if (backgroundColor_ == color) return;
    backgroundColor_ = color;
    changed();
}

void Layer::setBorderColor(const std::optional<Color>& color) {
    if (borderColor_ == color) return;
    borderColor_ = color;
    changed();
}

void Layer::setBorderWidth(double width) {
    if (borderWidth_ == width) return;
    borderWidth_ = width;
    changed();
}

void Layer::setShadowColor(const std::optional<Color>& color) {
    // Kept for what reads it; the layer draws no shadow, so nothing on screen changes.
    shadowColor_ = color;
}

void Layer::addAnimation(const std::shared_ptr<BasicAnimation>& animation, const QString& key) {
    if (!animation) return;
    // The old animation must end before the new one is stored and started, since finishFor ends
    // whatever runs under this key.
    AnimationClock::shared().finishFor(this, key);
    animations_[key] = animation;
    AnimationClock::shared().start(this, key, animation);
}

std::shared_ptr<BasicAnimation> Layer::animationForKey(const QString& key) const {
    auto it = animations_.find(key);
    return it == animations_.end() ? nullptr : it->second;
}

// The keys come in sorted order, not in the order they were added, and finished animations are no
// longer among them.
std::vector<QString> Layer::animationKeys() const {
    std::vector<QString> keys;
    for (const auto& [key, animation] : animations_) keys.push_back(key);
    return keys;
}

// Ends the animation as finished instead of cancelling it, so it still counts towards its
// transaction's completion.
void Layer::removeAnimationForKey(const QString& key) {
    AnimationClock::shared().finishFor(this, key);
}

void Layer::removeAllAnimations() {
    AnimationClock::shared().finishFor(this, std::nullopt);
}

void Transaction::begin() {
    AnimationClock::shared().begin();
}

void Transaction::setCompletionBlock(std::function<void()> block) {
    AnimationClock::shared().setCompletion(std::move(block));
}

void Transaction::commit() {
    AnimationClock::shared().commit();
}

void settleAnimations() {
    AnimationClock::shared().settle();
}

int runningAnimationCount() {
    return AnimationClock::shared().count();
}

}  // namespace tarno
