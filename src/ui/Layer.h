// Layers and their animations: what a view draws beneath its content and how it fades.
// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <QString>

#include "platform/Text.h"

namespace tarno {

class View;

// A change of one layer value over time. Only "opacity" is ever animated here.
class BasicAnimation {
public:
    static std::shared_ptr<BasicAnimation> animationWithKeyPath(const QString& keyPath);

    QString keyPath() const { return keyPath_; }
    std::optional<double> fromValue() const { return from_; }
    void setFromValue(double value) { from_ = value; }
    std::optional<double> toValue() const { return to_; }
    void setToValue(double value) { to_ = value; }
    // Seconds; a quarter of a second unless set.
    double duration() const { return duration_; }
    void setDuration(double seconds) { duration_ = seconds; }
    double repeatCount() const { return repeatCount_; }
    void setRepeatCount(double count) { repeatCount_ = count; }

    static constexpr double defaultDuration = 0.25;

private:
    QString keyPath_;
    std::optional<double> from_;
    std::optional<double> to_;
    double duration_ = defaultDuration;
    double repeatCount_ = 1;
};

// What a view draws beneath its content: the model values set on it, and the animations
// that show the way from one value to the next.
class Layer {
public:
    explicit Layer(View* owner) : owner_(owner) {}
    ~Layer();
    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;

    double opacity() const { return opacity_; }
    void setOpacity(double opacity);
    // The opacity on screen right now: the running animation's value, else the model value.
    double presentationOpacity() const;

    double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double radius);
    bool masksToBounds() const { return masksToBounds_; }
    void setMasksToBounds(bool flag);
    std::optional<Color> backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(const std::optional<Color>& color);
    std::optional<Color> borderColor() const { return borderColor_; }
    void setBorderColor(const std::optional<Color>& color);
    double borderWidth() const { return borderWidth_; }
    void setBorderWidth(double width);
    std::optional<Color> shadowColor() const { return shadowColor_; }
    void setShadowColor(const std::optional<Color>& color);

    // An animation under a key replaces the one already there, which then counts as finished.
    void addAnimation(const std::shared_ptr<BasicAnimation>& animation, const QString& key);
    std::shared_ptr<BasicAnimation> animationForKey(const QString& key) const;
    std::vector<QString> animationKeys() const;
    void removeAnimationForKey(const QString& key);
    void removeAllAnimations();

    View* owner() const { return owner_; }
    void detachOwner() { owner_ = nullptr; }

private:
    friend class AnimationClock;
    void changed();

    View* owner_;
    double opacity_ = 1;
    double cornerRadius_ = 0;
    bool masksToBounds_ = false;
    std::optional<Color> backgroundColor_;
    std::optional<Color> borderColor_;
    double borderWidth_ = 0;
    std::optional<Color> shadowColor_;
    std::map<QString, std::shared_ptr<BasicAnimation>> animations_;
};

// Groups the animations added between begin and commit; the completion runs once all of them ended.
class Transaction {
public:
    static void begin();
    static void setCompletionBlock(std::function<void()> block);
    static void commit();
};

// Runs every pending animation to its end at once, with the completions they trigger and whatever
// those start in turn.
void settleAnimations();
// How many animations are running now.
int runningAnimationCount();

}  // namespace tarno
