// Every picture TARNO names is compiled in, has the size its place needs, and draws a real picture
// at 1x and at 2x. Names given in the JSON resources (the storyboard's image values) are held to the same.
// SPDX-License-Identifier: MIT

#include <ostream>
#include <set>

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QSvgRenderer>

#include "platform/StatusItem.h"

namespace {

struct NamedImage {
    const char* name;
    QSize size;  // in points, as the page or the tray places it
};

// What a failing case reports.
void PrintTo(const NamedImage& image, std::ostream* os) {
    *os << image.name;
}

// The names of the code and the sizes of the places they fill.
const NamedImage kNamedImages[] = {
    {"Menulet_deactivated", {22, 22}}, {"Menulet_activated", {22, 22}}, {"PreferencesBg", {310, 459}},
    {"launchAtStartOn", {60, 28}},     {"launchAtStartOff", {60, 28}},  {"AboutBg", {280, 245}},
    {"StartButtonOff", {140, 36}},     {"WelcomePage1", {310, 300}},    {"WelcomePage2", {310, 300}},
    {"WelcomePage3", {310, 300}},      {"WelcomePage4", {310, 300}},
};

// Draws the image at the given scale onto a transparent canvas; a null image when it cannot be read.
QImage render(const QString& path, double scale, QSize points) {
    const QSize pixels = points * scale;
    QImage canvas(pixels, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    if (path.endsWith(QLatin1String(".svg"))) {
        QSvgRenderer renderer(path);
        if (!renderer.isValid()) return {};
        QPainter painter(&canvas);
        renderer.render(&painter);
        return canvas;
    }
    QImage image(path);
    if (image.isNull()) return {};
    QPainter painter(&canvas);
    painter.drawImage(QRect(QPoint(0, 0), pixels), image);
    return canvas;
}

struct Coverage {
    double opaqueShare = 0;  // share of pixels that are not transparent
    int colours = 0;         // distinct colours, counted up to a few hundred
};

Coverage measure(const QImage& image) {
    Coverage result;
    std::set<QRgb> colours;
    qint64 opaque = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) > 0) ++opaque;
            if (colours.size() < 400) colours.insert(line[x]);
        }
    }
    result.opaqueShare = double(opaque) / (double(image.width()) * image.height());
    result.colours = int(colours.size());
    return result;
}

// The string values of every key that names an image, anywhere in one JSON document.
void collectImageNames(const QJsonValue& value, const QString& key, QStringList& names) {
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) collectImageNames(it.value(), it.key(), names);
    } else if (value.isArray()) {
        for (const QJsonValue& element : value.toArray()) collectImageNames(element, key, names);
    } else if (value.isString() && key.contains(QLatin1String("image"), Qt::CaseInsensitive) &&
               !value.toString().isEmpty()) {
        names << value.toString();
    }
}

// What the SVG renderer says while a test runs: it warns of elements and attributes it does not draw.
QStringList svgWarnings;
QtMessageHandler previousHandler = nullptr;
void collectSvgWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (context.category && QByteArray(context.category).startsWith("qt.svg"))
        svgWarnings << message;
    else if (previousHandler)
        previousHandler(type, context, message);
}

class NamedImageTest : public ::testing::TestWithParam<NamedImage> {
protected:
    void SetUp() override {
        svgWarnings.clear();
        previousHandler = qInstallMessageHandler(collectSvgWarnings);
    }
    void TearDown() override {
        qInstallMessageHandler(previousHandler);
        EXPECT_TRUE(svgWarnings.isEmpty()) << GetParam().name << " draws only in part:\n"
                                           << qPrintable(svgWarnings.join(QLatin1Char('\n')));
    }
};

TEST_P(NamedImageTest, IsCompiledInAtItsSizeAndDrawsAtOneAndTwoTimes) {
    const NamedImage& named = GetParam();
    const QString name = QString::fromLatin1(named.name);
    ASSERT_TRUE(tarno::imageNamed(name).has_value()) << named.name << " is not among the image resources";
    const QString path = tarno::imageResourcePath(name);

    if (path.endsWith(QLatin1String(".svg"))) {
        QSvgRenderer renderer(path);
        ASSERT_TRUE(renderer.isValid()) << qPrintable(path) << " does not parse";
        EXPECT_EQ(renderer.defaultSize(), named.size) << named.name << " does not fit its place";
        EXPECT_EQ(renderer.viewBoxF().size(), QSizeF(named.size)) << named.name << " has a stretched view box";
    } else {
        const QImage image(path);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size() / image.devicePixelRatio(), named.size);
    }

    for (double scale : {1.0, 2.0}) {
        const QImage picture = render(path, scale, named.size);
        ASSERT_FALSE(picture.isNull()) << named.name << " at " << scale << "x";
        const Coverage coverage = measure(picture);
        // Icons and buttons leave their corners clear; pages are filled.
        EXPECT_GT(coverage.opaqueShare, 0.3) << named.name << " at " << scale << "x is nearly empty";
        EXPECT_GT(coverage.colours, 8) << named.name << " at " << scale << "x is one flat colour";
    }
}

INSTANTIATE_TEST_SUITE_P(Images, NamedImageTest, ::testing::ValuesIn(kNamedImages),
                         [](const ::testing::TestParamInfo<NamedImage>& info) { return info.param.name; });

TEST(ImageNames, EveryImageNamedInTheJsonResourcesExists) {
    QStringList missing;
    int documents = 0;
    QDirIterator it(QStringLiteral(":/"), {QStringLiteral("*.json")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << qPrintable(file);
        const QJsonDocument document = QJsonDocument::fromJson(f.readAll());
        ASSERT_FALSE(document.isNull()) << qPrintable(file) << " is not JSON";
        ++documents;
        QStringList names;
        collectImageNames(document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array()), {},
                          names);
        for (const QString& name : names)
            if (!tarno::imageNamed(name)) missing << file + QLatin1String(": ") + name;
    }
    EXPECT_GT(documents, 0) << "no JSON resources are compiled in";
    EXPECT_TRUE(missing.isEmpty()) << qPrintable(missing.join(QLatin1Char('\n')));
}

TEST(ImageNames, UnknownAndEmptyNamesGiveNoImage) {
    for (const char* name : {"", "menulet_activated", "Menulet_activated.svg", "NoSuchPicture"}) {
        EXPECT_FALSE(tarno::imageNamed(QString::fromLatin1(name)).has_value()) << name;
        EXPECT_TRUE(tarno::imageResourcePath(QString::fromLatin1(name)).isEmpty()) << name;
    }
}

}  // namespace
