// tarno-resource-texts OUTPUT STORYBOARD MAINMENU IMAGE...: writes the texts TARNO's resources show
// (the storyboard's scenes, the status menu's titles, the words inside the pictures) as a C++ file
// of translation marks, which lupdate reads with the sources.
// SPDX-License-Identifier: MIT
#include <cstdio>

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QSet>
#include <QStringList>

#include "ui/ImageTexts.h"

namespace {

// Turns a text into a C++ string literal, quotes included: quotes and backslashes get a backslash
// in front, a line break becomes the two characters \n. So a"b comes out as "a\"b". Every other
// character is copied as it is.
QString quoted(const QString& text) {
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\')) out += QLatin1Char('\\');
        if (c == QLatin1Char('\n')) {
            out += QStringLiteral("\\n");
            // The break itself must not be copied as well, or the literal would run over the end
            // of its source line.
            continue;
        }
        out += c;
    }
    return out + QLatin1Char('"');
}

// Every value of the keys in `shown`, anywhere in the document, in document order.
void collect(const QJsonValue& value, const QSet<QString>& shown, QStringList& texts) {
    if (value.isArray()) {
        for (const QJsonValue& entry : value.toArray()) collect(entry, shown, texts);
    } else if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            // A shown key is taken only when its value is a string. With "title" holding an object
            // or array, the search goes down into it instead, so {"title": {"text": "Go"}} gives
            // Go. Numbers, booleans and null add nothing.
            if (shown.contains(it.key()) && it.value().isString()) {
                if (!it.value().toString().isEmpty()) texts << it.value().toString();
            } else {
                collect(it.value(), shown, texts);
            }
        }
    }
}

bool readJson(const QString& path, QJsonDocument& document) {
    QFile file(path);
    QJsonParseError error{};
    if (file.open(QIODevice::ReadOnly)) document = QJsonDocument::fromJson(file.readAll(), &error);
    // The error starts out as NoError and stays so when the file does not open, hence the separate
    // test of isOpen.
    if (!file.isOpen() || error.error != QJsonParseError::NoError) {
        std::fprintf(stderr, "tarno-resource-texts: %s cannot be read\n", qPrintable(path));
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments().mid(1);
    // The program's name is already cut off, so 0 is the output, 1 the storyboard, 2 the menu and
    // 3 onwards the images, of which there may be none.
    if (arguments.size() < 3) {
        std::fputs("usage: tarno-resource-texts OUTPUT STORYBOARD MAINMENU IMAGE...\n", stderr);
        return 2;
    }
    QJsonDocument storyboard, menu;
    if (!readJson(arguments[1], storyboard) || !readJson(arguments[2], menu)) return 1;

    QStringList lines{
        QStringLiteral("// The texts of TARNO's resources, for lupdate; written by tarno-resource-texts."),
        QStringLiteral("#include <QtGlobal>"), QStringLiteral("static const char* texts[] = {")};
    QSet<QString> written;
    // Adds one line for each text not yet marked in this context. Whole lines are compared, so a
    // title found in both Storyboard and MainMenu keeps a line for each, while a repeat within one
    // context is dropped.
    const auto mark = [&](const char* context, const QStringList& texts) {
        for (const QString& text : texts) {
            const QString line =
                QStringLiteral("    QT_TRANSLATE_NOOP(\"%1\", %2),").arg(QLatin1String(context), quoted(text));
            if (written.contains(line)) continue;
            written.insert(line);
            lines << line;
        }
    };
    QStringList texts;
    collect(storyboard.object(), {QStringLiteral("text"), QStringLiteral("title"), QStringLiteral("caption")}, texts);
    mark("Storyboard", texts);
    // The list is shared by all the sources; left uncleared, the storyboard's texts would be
    // marked under MainMenu too.
    texts.clear();
    collect(menu.object(), {QStringLiteral("title")}, texts);
    mark("MainMenu", texts);
    for (const QString& path : arguments.mid(3)) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "tarno-resource-texts: %s cannot be read\n", qPrintable(path));
            return 1;
        }
        texts.clear();
        for (const tarno::ImageText& text : tarno::imageTexts(file.readAll()))
            if (tarno::isTranslatableImageText(text.text)) texts << text.text;
        mark(tarno::ImageTextContext, texts);
    }
    // The empty last entry makes the joined text end with a line break.
    lines << QStringLiteral("};") << QString();

    // QSaveFile replaces the output only on commit, so a failed write leaves the earlier file as
    // it was.
    QSaveFile out(arguments[0]);
    if (!out.open(QIODevice::WriteOnly) || out.write(lines.join(QLatin1Char('\n')).toUtf8()) < 0 || !out.commit()) {
        std::fprintf(stderr, "tarno-resource-texts: %s cannot be written\n", qPrintable(arguments[0]));
        return 1;
    }
    return 0;
}
