// Reads the storyboard's scenes and builds controllers and view trees from them.
// SPDX-License-Identifier: MIT
#include "ui/Storyboard.h"
#include "platform/Log.h"

#include <cstdio>
#include <map>

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QVariant>

#include "ui/View.h"

namespace tarno {

namespace {

// Turns scenes held as JSON into live controllers and view trees. Three maps that last for the
// whole run hold what other code registers: view factories, controller factories and replacement
// words. A storyboard keeps the scenes read from its resource; instantiateControllerWithIdentifier
// finds one and hands it to its controller factory, while buildView walks a view element
// recursively, applies its values and connects outlets and actions to one owner. Classes and words
// must be registered before a scene that uses them is built, because they are looked up at that
// moment.
std::map<QString, Storyboard::ViewFactory>& viewClasses() {
    static std::map<QString, Storyboard::ViewFactory> classes;
    return classes;
}

// The map is a static inside the function, so it is built on first use and even a registration
// made during static initialisation finds it ready.
std::map<QString, Storyboard::ControllerFactory>& controllerClasses() {
    static std::map<QString, Storyboard::ControllerFactory> classes;
    return classes;
}

// Being a std::map, it is walked in sorted order of the words, which fixes the order of
// replacement in expandText.
std::map<QString, Storyboard::WordValue>& words() {
    static std::map<QString, Storyboard::WordValue> registered;
    return registered;
}

// The order is x, y, width, height. A missing value reads as an empty array, so it gives the
// default Rect, as does an array of the wrong length.
Rect rectFrom(const QJsonValue& value) {
    const QJsonArray a = value.toArray();
    if (a.size() != 4) return {};
    return {a[0].toDouble(), a[1].toDouble(), a[2].toDouble(), a[3].toDouble()};
}

// Needs exactly four components, red, green, blue and alpha. Anything else counts as no colour, so
// [1, 0, 0] without its alpha is treated like an absent key and the caller's default applies.
std::optional<Color> colorFrom(const QJsonValue& value) {
    const QJsonArray a = value.toArray();
    if (a.size() != 4) return std::nullopt;
    return Color::calibrated(a[0].toDouble(), a[1].toDouble(), a[2].toDouble(), a[3].toDouble());
}

// "**word**" marks a run drawn in the highlight colour.
AttributedString styledText(const QString& source, const Font& font, const Color& color,
                            const std::optional<Color>& highlight, const std::optional<Font>& highlightFont) {
    // Runs are recorded as positions in the plain text, not in the source, because the markers are
    // not copied. "Press **Esc** now" becomes "Press Esc now" with the run (6, 3).
    QString plain;
    std::vector<std::pair<int, int>> marked;
    int markStart = -1;
    for (int i = 0; i < source.size(); ++i) {
        // Only a pair of asterisks is a marker; a single one is copied as text. An opening marker
        // with no partner is dropped and highlights nothing.
        if (source[i] == QLatin1Char('*') && i + 1 < source.size() && source[i + 1] == QLatin1Char('*')) {
            if (markStart < 0) {
                markStart = static_cast<int>(plain.size());
            } else {
                marked.emplace_back(markStart, static_cast<int>(plain.size()) - markStart);
                markStart = -1;
            }
            ++i;
            continue;
        }
        plain += source[i];
    }
    // The alignment is left unset so that the text field's own alignment decides when the text is
    // laid out.
    AttributedString text(plain, {color, font, std::nullopt});
    for (auto [location, length] : marked)
        text.addAttributes({highlight.value_or(color), highlightFont.value_or(font), std::nullopt}, location, length);
    return text;
}

}  // namespace

// The result is never null: on failure it is a storyboard without scenes, for which isLoaded() is
// false and every scene lookup comes back empty.
std::shared_ptr<Storyboard> Storyboard::storyboardWithName(const QString& name) {
    auto storyboard = std::make_shared<Storyboard>();
    storyboard->name_ = name;
    QFile file(QStringLiteral(":/") + name + QStringLiteral(".json"));
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcTarno, "the storyboard \"%s\" is missing", qPrintable(name));
        return storyboard;
    }
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    // A parse error leaves a null document, so this one test covers both broken JSON and a root
    // that is not an object.
    if (!doc.isObject()) {
        qCWarning(lcTarno, "the storyboard \"%s\" cannot be read: %s", qPrintable(name),
                  qPrintable(error.errorString()));
        return storyboard;
    }
    storyboard->scenes_ = doc.object().value(QLatin1String("scenes")).toObject();
    return storyboard;
}

// Read once, on the first call, and kept until the program ends, so the reference stays valid. A
// failed first read is kept too.
const Storyboard& Storyboard::main() {
    static std::shared_ptr<Storyboard> storyboard = storyboardWithName(QStringLiteral("Storyboard"));
    return *storyboard;
}

std::optional<QJsonObject> Storyboard::scene(const QString& identifier) const {
    if (!scenes_.contains(identifier)) return std::nullopt;
    return scenes_.value(identifier).toObject();
}

// Scenes store the class without its namespace, so "tarno::MainPage" is compared as "MainPage".
// QJsonObject keeps its keys sorted, so among several matches the first identifier in that order
// wins.
std::optional<QJsonObject> Storyboard::sceneForClass(const QString& className) const {
    const QString bare = className.section(QLatin1String("::"), -1);
    for (auto it = scenes_.begin(); it != scenes_.end(); ++it)
        if (it.value().toObject().value(QLatin1String("class")).toString() == bare) return it.value().toObject();
    return std::nullopt;
}

std::shared_ptr<QObject> Storyboard::instantiateControllerWithIdentifier(const QString& identifier) const {
    const auto found = scene(identifier);
    if (!found) {
        qCWarning(lcTarno, "the storyboard \"%s\" has no scene \"%s\"", qPrintable(name_), qPrintable(identifier));
        return nullptr;
    }
    const QString className = found->value(QLatin1String("class")).toString();
    // The name is matched exactly as the scene writes it; no namespace is stripped here, so it
    // must equal the name given to registerControllerClass.
    auto factory = controllerClasses().find(className);
    if (factory == controllerClasses().end()) {
        qCWarning(lcTarno, "the storyboard scene \"%s\" names the unknown class \"%s\"", qPrintable(identifier),
                  qPrintable(className));
        return nullptr;
    }
    return factory->second(Coder(this, identifier, *found));
}

// Registering a word again replaces its value. The function is kept rather than its result, so
// each expansion asks for the current value.
void Storyboard::registerWord(const QString& word, WordValue value) {
    words()[word] = std::move(value);
}

QString Storyboard::expandText(const QString& text) {
    QString result = text;
    // Each replacement works on the result of the ones before, so a value that itself contains a
    // word sorted later has that word expanded too. The value function is called only when its
    // word occurs.
    for (const auto& [word, value] : words())
        if (result.contains(word)) result.replace(word, value());
    return result;
}

QString Storyboard::sceneText(const QJsonObject& element, const QString& key) {
    const QString text = element.value(key).toString();
    if (text.isEmpty()) return text;
    // Translation comes before expansion because the catalogue is keyed by the source text: "Press
    // {keys}" can be found there, the text with the actual keys filled in could not.
    return expandText(QCoreApplication::translate("Storyboard", text.toUtf8().constData()));
}

// An unknown class, or a factory returning null, drops the element with its whole subtree, since
// the children are built further down; its siblings are still built. The root comes back without
// being added to any superview.
View* Storyboard::buildView(const QJsonObject& element, QObject* owner) const {
    const QString className = element.value(QLatin1String("class")).toString(QStringLiteral("View"));
    auto factory = viewClasses().find(className);
    if (factory == viewClasses().end()) {
        qCWarning(lcTarno, "the storyboard names the unknown view class \"%s\"", qPrintable(className));
        return nullptr;
    }
    View* view = factory->second(Coder(this, element.value(QLatin1String("identifier")).toString(), element));
    if (!view) return nullptr;
    view->setIdentifier(element.value(QLatin1String("identifier")).toString());
    if (element.contains(QLatin1String("frame"))) view->setFrame(rectFrom(element.value(QLatin1String("frame"))));
    if (element.value(QLatin1String("wantsLayer")).toBool()) view->setWantsLayer(true);
    if (auto color = colorFrom(element.value(QLatin1String("backgroundColor")))) {
        // setWantsLayer creates the layer that the next line writes to, and keeps an existing one,
        // so the repeated calls below lose nothing.
        view->setWantsLayer(true);
        view->layer()->setBackgroundColor(color);
    }
    if (element.contains(QLatin1String("cornerRadius"))) {
        view->setWantsLayer(true);
        view->layer()->setCornerRadius(element.value(QLatin1String("cornerRadius")).toDouble());
    }
    // The border hangs on its colour: a borderWidth alone is not read here, and a colour alone
    // gets a width of 1.
    if (auto color = colorFrom(element.value(QLatin1String("borderColor")))) {
        view->setWantsLayer(true);
        view->layer()->setBorderColor(color);
        view->layer()->setBorderWidth(element.value(QLatin1String("borderWidth")).toDouble(1));
    }
    if (element.value(QLatin1String("hidden")).toBool()) view->setHidden(true);

    const Font font = Font::systemFontOfSize(element.value(QLatin1String("fontSize")).toDouble(13));
    const Color color = colorFrom(element.value(QLatin1String("color"))).value_or(Color::gray());
    const auto highlight = colorFrom(element.value(QLatin1String("highlightColor")));
    std::optional<Font> highlightFont;
    if (element.contains(QLatin1String("highlightFontSize")))
        highlightFont = Font::systemFontOfSize(element.value(QLatin1String("highlightFontSize")).toDouble());

    // The cast goes by the built object's type, not the name in the scene, so a registered
    // subclass of Button also receives these values.
    if (auto* button = qobject_cast<Button*>(view)) {
        // Keys guarded by contains() leave what the factory set when they are absent; the
        // unguarded ones below are always written, with a default.
        if (element.contains(QLatin1String("buttonType")))
            button->setButtonType(static_cast<ButtonType>(element.value(QLatin1String("buttonType")).toInt()));
        if (element.contains(QLatin1String("bezelStyle")))
            button->setBezelStyle(static_cast<BezelStyle>(element.value(QLatin1String("bezelStyle")).toInt()));
        if (element.contains(QLatin1String("bordered")))
            button->setBordered(element.value(QLatin1String("bordered")).toBool());
        button->setFont(font);
        if (element.contains(QLatin1String("title"))) {
            AttributedString title(sceneText(element, QStringLiteral("title")), {color, font, TextAlignment::Center});
            button->setAttributedTitle(title);
        }
        if (element.contains(QLatin1String("image")))
            button->setImage(imageNamed(element.value(QLatin1String("image")).toString()));
        // setState sends no action, so giving the initial state does not call the owner.
        button->setState(element.value(QLatin1String("state")).toInt(0));
        if (element.contains(QLatin1String("action"))) {
            button->setTarget(owner);
            // Only the bare method name is stored; sendAction adds the parameter list when it
            // looks the method up.
            button->setAction(element.value(QLatin1String("action")).toString().toLatin1());
        }
    } else if (auto* field = qobject_cast<TextField*>(view)) {
        field->setFont(font);
        field->setTextColor(color);
        field->setAlignment(static_cast<TextAlignment>(element.value(QLatin1String("alignment")).toInt(4)));
        if (element.contains(QLatin1String("lineSpacing")))
            field->setLineSpacing(element.value(QLatin1String("lineSpacing")).toDouble());
        field->setVerticallyCentered(element.value(QLatin1String("verticallyCentered")).toBool());
        if (element.contains(QLatin1String("text")))
            field->setAttributedStringValue(
                styledText(sceneText(element, QStringLiteral("text")), font, color, highlight, highlightFont));
    } else if (auto* imageView = qobject_cast<ImageView*>(view)) {
        if (element.contains(QLatin1String("image")))
            imageView->setImage(imageNamed(element.value(QLatin1String("image")).toString()));
        if (element.contains(QLatin1String("imageScaling")))
            imageView->setImageScaling(static_cast<ImageScaling>(element.value(QLatin1String("imageScaling")).toInt()));
        if (element.contains(QLatin1String("imageAlignment")))
            imageView->setImageAlignment(
                static_cast<ImageAlignment>(element.value(QLatin1String("imageAlignment")).toInt()));
    }

    // The same owner goes down the tree, so an outlet or action at any depth lands on it, and
    // children fill their outlets before their parent does.
    for (const QJsonValue& child : element.value(QLatin1String("subviews")).toArray())
        if (View* sub = buildView(child.toObject(), owner)) view->addSubview(sub);

    const QString outlet = element.value(QLatin1String("outlet")).toString();
    if (!outlet.isEmpty() && owner) {
        // setProperty returns false when the owner declares no such property or the value cannot
        // be converted to its type, so the warning stands for both cases.
        if (!owner->setProperty(outlet.toLatin1().constData(), QVariant::fromValue(static_cast<QObject*>(view))))
            qCWarning(lcTarno, "%s has no outlet \"%s\"", owner->metaObject()->className(), qPrintable(outlet));
    }
    return view;
}

// A later registration under the same name replaces the earlier one; views already built are
// unaffected.
void Storyboard::registerViewClass(const QString& className, ViewFactory factory) {
    viewClasses()[className] = std::move(factory);
}

void Storyboard::registerControllerClass(const QString& className, ControllerFactory factory) {
    controllerClasses()[className] = std::move(factory);
}

}  // namespace tarno
