// Every text of TARNO's pages fits its control in the run's language: no label or button title is
// cut or runs past its frame, and no word drawn in a picture leaves the picture or runs into another.
// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QRectF>
#include <QSvgRenderer>
#include <QXmlStreamReader>

#include "support/SimSession.h"
#include "support/X11NamedDesktop.h"
#include "ui/ImageTexts.h"
#include "ui/Storyboard.h"
#include "ui/welcome/KeyCapsView.h"
#include "ui/welcome/WelcomePages.h"

namespace tarno::test {
namespace {

// A hair of rounding between the layout and the frame.
constexpr double slack = 0.5;
// A bordered button keeps its title clear of its rounded edge.
constexpr double buttonPadding = 6;

// Measures texts against the room they have, in two ways. For the controls of a page,
// expectTextsFit() compares the size a text needs with the frame of its label or button. For the
// words inside pictures, drawnBox() works out a rectangle from the anchor, alignment and font size
// in the SVG, and the rectangles are compared with the picture, its named paths and each other.
// The page tests call startWithLongestKeys() before opening anything, so that the widest key names
// are in the texts when they are measured.
class TextFitTest : public SimSession {
protected:
    // The widest names the desktops give the keys, three keys held.
    void startWithLongestKeys() {
        // The desktop has to be installed before startWith(), so that the texts of the started
        // program use its key names. sim keeps the ownership; installDesktop() gets a plain
        // pointer.
        sim = std::make_unique<X11NamedDesktop>(settingsPath());
        installDesktop(sim.get());
        startWith({KeyCode::Command, KeyCode::Option, KeyCode::Control}, KeyCode::E);
    }

    // A null root leaves only this function, as a fatal GoogleTest failure does not stop the
    // caller. The where text serves the messages alone.
    static void expectTextsFit(View* root, const char* where) {
        ASSERT_NE(root, nullptr) << where;
        // findChildren() goes down through all levels and returns hidden controls as well, so
        // labels that are not visible at the moment must fit too.
        for (TextField* field : root->findChildren<TextField*>()) {
            if (field->stringValue().isEmpty()) continue;
            const QSizeF need = field->textSize();
            const Rect frame = field->frame();
            EXPECT_LE(need.width(), frame.width + slack) << where << ": \"" << qPrintable(field->stringValue())
                                                         << "\" is " << need.width() << " wide in " << frame.width;
            EXPECT_LE(need.height(), frame.height + slack)
                << where << ": \"" << qPrintable(field->stringValue()) << "\" takes " << need.height()
                << " in a height of " << frame.height;
        }
        for (Button* button : root->findChildren<Button*>()) {
            // Buttons with an image are passed over here; words drawn in pictures are measured by
            // the picture test at the end.
            if (button->title().isEmpty() || button->image()) continue;
            const QSizeF need = button->titleSize();
            const Rect frame = button->frame();
            // The clearance counts on both sides: a bordered title 80 wide needs 92 and passes in
            // a frame of 91.5 or more, a borderless one in 79.5.
            const double padding = button->isBordered() ? 2 * buttonPadding : 0;
            EXPECT_LE(need.width() + padding, frame.width + slack)
                << where << ": the button \"" << qPrintable(button->title()) << "\" is " << need.width() << " wide in "
                << frame.width;
            EXPECT_LE(need.height(), frame.height + slack)
                << where << ": the button \"" << qPrintable(button->title()) << "\" takes " << need.height()
                << " in a height of " << frame.height;
            // A title keeps to its lines: it wraps nowhere.
            EXPECT_LE(need.height(), button->titleSize(1e6).height() + slack)
                << where << ": the button \"" << qPrintable(button->title()) << "\" wraps in a width of "
                << frame.width;
        }
    }
};

TEST_F(TextFitTest, ThePreferencesLabelsAndButtonsHoldTheirTexts) {
    startWithLongestKeys();
    PreferencesVC* page = openPreferences();
    // The two modes differ in wording and font size, so each is put into the label and measured by
    // itself.
    for (const char* mode : {"normal", "note"}) {
        SCOPED_TRACE(mode);
        page->updateNoteLabel(QString::fromLatin1(mode));
        expectTextsFit(page->view(), "Preferences");
    }
    // The second page, with the sizes, gaps, the applications left alone and the desktop's keys.
    page->showArrangementPage(nullptr);
    expectTextsFit(page->view(), "Preferences, more");
}

TEST_F(TextFitTest, TheAboutPageHoldsItsTexts) {
    startWithLongestKeys();
    delegate->openAbout(nullptr);
    expectTextsFit(aboutDocument->aboutWindowViewController()->aboutVc()->view(), "About");
}

TEST_F(TextFitTest, EveryWelcomePageHoldsItsTexts) {
    startWithLongestKeys();
    delegate->openWelcomeWindowAndDoc();
    expectTextsFit(welcomeDocument->welcomeWindowViewController()->welcomeVc()->view(), "the Welcome pager");
    for (const char* id : {"welcomeOneVc", "welcomeTwoVc", "WelcomeThreeVc", "WelcomeFourVc"}) {
        // Built straight from the storyboard by id, so the ids must match its spelling, capitals
        // included. page has to outlive the loop below, which walks over views belonging to it.
        auto page = Storyboard::main().instantiate<ViewController>(QString::fromLatin1(id));
        ASSERT_TRUE(page) << id;
        expectTextsFit(page->view(), id);
        for (const KeyCapsView* caps : page->view()->findChildren<KeyCapsView*>()) {
            // The caps are placed in the view's own coordinates, so the row starts at 0, 0 and not
            // at the frame's position. A cap that touches the edge still counts as inside.
            const QRectF row(0, 0, caps->frame().width, caps->frame().height);
            for (const auto& cap : caps->caps())
                EXPECT_TRUE(row.contains(cap.rect)) << id << ": the cap " << qPrintable(cap.title) << " leaves its row";
        }
    }
}

// Where a picture's word is drawn: its anchor, its alignment and its font, as the SVG renderer sets it.
QRectF drawnBox(const ImageText& text, const QString& words) {
    // Measured large and scaled, as the pictures' sizes are fractions of a pixel.
    QFont font(QStringLiteral("DejaVu Sans"));
    // At 100 pixels the advance is scaled by fontSize / 100: a word 400 wide here is 30 wide at
    // size 7.5.
    font.setPixelSize(100);
    font.setBold(text.bold);
    const double width = QFontMetricsF(font).horizontalAdvance(words) * text.fontSize / 100;
    // The anchor is the start of the word unless the picture says otherwise. With the anchor at 50
    // and a width of 20 the left edge is 50, for "middle" 40 and for "end" 30.
    double left = text.anchor.x();
    if (text.textAnchor == QLatin1String("middle")) left -= width / 2;
    if (text.textAnchor == QLatin1String("end")) left -= width;
    // The anchor's y is the baseline, so the box reaches one font size up from it.
    return {left, text.anchor.y() - text.fontSize, width, text.fontSize};
}

TEST_F(TextFitTest, ThePicturesWordsStayInsideThePictureAndApart) {
    for (const char* name : {"PreferencesBg", "AboutBg", "StartButtonOff", "WelcomePage1", "WelcomePage2",
                             "WelcomePage3", "WelcomePage4", "launchAtStartOn", "launchAtStartOff"}) {
        SCOPED_TRACE(name);
        QFile file(QStringLiteral(":/images/%1.svg").arg(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray svg = file.readAll();
        const QByteArray shownSvg = translatedSvg(svg);
        const std::vector<ImageText> english = imageTexts(svg);
        const std::vector<ImageText> words = imageTexts(shownSvg);
        // Checked before measuring: a translation may change the words, but not add or lose a
        // text.
        ASSERT_EQ(words.size(), english.size()) << "the translated picture has the same texts";
        // Takes the viewBox of the svg element, four numbers parted by single spaces. Without one
        // the result is an empty rectangle, which the assertion below stops at.
        const QRectF picture = [&] {
            QXmlStreamReader reader(svg);
            while (!reader.atEnd())
                if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == QLatin1String("svg")) {
                    const QStringList box = reader.attributes().value(QLatin1String("viewBox")).toString().split(' ');
                    if (box.size() == 4)
                        return QRectF(box[0].toDouble(), box[1].toDouble(), box[2].toDouble(), box[3].toDouble());
                }
            return QRectF();
        }();
        ASSERT_FALSE(picture.isEmpty());
        std::vector<QRectF> boxes;
        // Same order as words, so that boxes[i] and words[i] belong together in the checks and
        // messages below.
        for (const ImageText& text : words) boxes.push_back(drawnBox(text, text.text));
        // The marks a word must keep clear of: the paths the picture names.
        std::vector<std::pair<QString, QRectF>> marks;
        // Only paths with an id become marks; a word may lie over an unnamed one, such as a
        // background shape.
        QSvgRenderer renderer(shownSvg);
        QXmlStreamReader paths(svg);
        while (!paths.atEnd())
            if (paths.readNext() == QXmlStreamReader::StartElement && paths.name() == QLatin1String("path") &&
                paths.attributes().hasAttribute(QLatin1String("id"))) {
                const QString id = paths.attributes().value(QLatin1String("id")).toString();
                marks.emplace_back(id, renderer.boundsOnElement(id));
            }
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            // Keeps one unit free at the left and right: in a picture from 0 to 310 a word has to
            // lie within 1 to 309. Top and bottom have no margin.
            EXPECT_TRUE(picture.adjusted(1, 0, -1, 0).contains(boxes[i]))
                << "\"" << qPrintable(words[i].text) << "\" leaves the picture: " << boxes[i].left() << ".."
                << boxes[i].right() << " of " << picture.width();
            // Widening the word by 2 demands a gap at the sides: one that ends at 98.5 fails
            // against a mark starting at 100 on the same height.
            for (const auto& [id, mark] : marks)
                EXPECT_FALSE(boxes[i].adjusted(-2, 0, 2, 0).intersects(mark))
                    << "\"" << qPrintable(words[i].text) << "\" runs into the " << qPrintable(id);
            // Starting at i + 1 tests each pair once. Only one of the two is widened, so the gap
            // asked for is 2, not 4.
            for (std::size_t j = i + 1; j < boxes.size(); ++j)
                EXPECT_FALSE(boxes[i].adjusted(-2, 0, 2, 0).intersects(boxes[j]))
                    << "\"" << qPrintable(words[i].text) << "\" runs into \"" << qPrintable(words[j].text) << "\"";
        }
    }
}

}  // namespace
}  // namespace tarno::test
