// Reads the storyboard's scenes and builds controllers and view trees from them.
// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QJsonObject>
#include <QObject>
#include <QString>

#include "ui/ViewController.h"

namespace tarno {

class View;

// The scenes of TARNO's windows, read from a resource (":/NAME.json"). A scene is a
// controller class with, for a page, its view tree; the tree names each view's class, frame,
// values and the controller outlet it fills.
class Storyboard {
public:
    static std::shared_ptr<Storyboard> storyboardWithName(const QString& name);
    // The storyboard named "Storyboard".
    static const Storyboard& main();

    // A new controller of the scene with that identifier, made through its class's archive
    // constructor; null (with a line on standard error) when there is no such scene or class.
    std::shared_ptr<QObject> instantiateControllerWithIdentifier(const QString& identifier) const;
    template <class T>
    std::shared_ptr<T> instantiate(const QString& identifier) const {
        return std::dynamic_pointer_cast<T>(instantiateControllerWithIdentifier(identifier));
    }

    std::optional<QJsonObject> scene(const QString& identifier) const;
    // The first scene whose controller is of that class.
    std::optional<QJsonObject> sceneForClass(const QString& className) const;
    // Builds a view tree, filling the owner's outlets and pointing actions at it.
    View* buildView(const QJsonObject& element, QObject* owner) const;

    QString name() const { return name_; }
    bool isLoaded() const { return !scenes_.isEmpty(); }

    using ViewFactory = std::function<View*(const Coder&)>;
    using ControllerFactory = std::function<std::shared_ptr<QObject>(const Coder&)>;
    static void registerViewClass(const QString& className, ViewFactory factory);
    static void registerControllerClass(const QString& className, ControllerFactory factory);

    // A word such as "{keys}" that a scene's texts may hold, and what it stands for at the time a
    // view is built.
    using WordValue = std::function<QString()>;
    static void registerWord(const QString& word, WordValue value);
    // The text with every registered word replaced by its value.
    static QString expandText(const QString& text);
    // A text a scene shows (a "text", "title" or "caption"), in the user's language, its words
    // expanded; every scene's texts are translated under the one context "Storyboard".
    static QString sceneText(const QJsonObject& element, const QString& key);

private:
    QString name_;
    QJsonObject scenes_;
};

}  // namespace tarno
