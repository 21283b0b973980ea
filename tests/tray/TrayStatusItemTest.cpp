// The tray status item on a real X display (tray-session.sh gives Xvfb and openbox): the icon shows in a
// trayer panel and changes its picture, the menu shows the model's lines and follows its changes, a
// real click opens it and chooses an item; a host that comes late or restarts gets the icon.
// SPDX-License-Identifier: MIT

#include <algorithm>
#include <iterator>
#include <optional>

#include <QTimer>

#include "TrayTestSupport.h"
#include "platform/Menu.h"
#include "platform/qt/TrayStatusItem.h"

namespace {

using namespace tarno::traytest;
using tarno::AttributedString;
using tarno::Color;
using tarno::Menu;
using tarno::MenuItem;
using tarno::TrayStatusItem;

// What a chosen line calls: it records the sender.
class Recorder : public QObject {
    Q_OBJECT
public:
    QList<QObject*> senders;
public slots:
    void choose(QObject* sender) { senders << sender; }
};

TEST_F(TrayHost, TheIconShowsAndSwitchesItsPicture) {
    const QImage before = grabScreen();
    TrayStatusItem item;
    ASSERT_NE(item.button(), nullptr);
    EXPECT_FALSE(item.button()->image().has_value());

    item.button()->setImage(tarno::imageNamed(QStringLiteral("Menulet_deactivated")));
    ASSERT_TRUE(item.button()->image().has_value());
    EXPECT_EQ(item.button()->image()->name, QStringLiteral("Menulet_deactivated"));
    EXPECT_TRUE(pollUntil([&] { return countDifferent(before, grabScreen()) > 100; }))
        << "the icon did not appear in the tray";
    const QRect place = iconGeometry(*item.trayIcon());
    ASSERT_TRUE(place.isValid());
    EXPECT_LT(countPixels(grabScreen().copy(place), isArmedRed), 10) << "the waiting icon is drawn red";

    item.button()->setImage(tarno::imageNamed(QStringLiteral("Menulet_activated")));
    item.button()->setNeedsDisplay();
    EXPECT_TRUE(pollUntil([&] { return countPixels(grabScreen().copy(place), isArmedRed) > place.width() * 4; }))
        << "the armed icon did not turn red";

    item.button()->setImage(tarno::imageNamed(QStringLiteral("Menulet_deactivated")));
    EXPECT_TRUE(pollUntil([&] { return countPixels(grabScreen().copy(place), isArmedRed) < 10; }))
        << "the icon stayed red after disarming";
}

TEST_F(TrayHost, AnImageThatDoesNotExistKeepsTheIconAndSaysSo) {
    TrayStatusItem item;
    ASSERT_NE(item.button(), nullptr);
    item.button()->setImage(tarno::imageNamed(QStringLiteral("Menulet_activated")));
    testing::internal::CaptureStderr();
    item.button()->setImage(tarno::Image{QStringLiteral("NoSuchPicture")});
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("NoSuchPicture"), std::string::npos) << err;
    EXPECT_EQ(item.button()->image()->name, QStringLiteral("Menulet_activated"));
    EXPECT_TRUE(item.trayIcon()->isVisible());

    item.button()->setImage(std::nullopt);
    EXPECT_FALSE(item.button()->image().has_value());
    EXPECT_FALSE(item.trayIcon()->isVisible());
}

// Each line is drawn in its title's own colour where it has one, disabled or not; a line without one in
// the menu's text colour, and a disabled one in the menu's grey.
TEST_F(TrayHost, LinesAreDrawnInTheirTitlesColours) {
    struct Line {
        const char* title;
        std::optional<QColor> color;  // the attributed title's colour
        bool enabled;
        QColor drawn;  // the colour its text must show
    };
    const QColor menuText(0xE4, 0xE6, 0xEA), menuGrey(0x8A, 0x90, 0x99);
    const Line lines[] = {
        {"Activation Keys: \u2318Ctrl", QColor(128, 128, 128), false, QColor(128, 128, 128)},
        {"Dragging: \u2318Ctrl + Left Mouse", QColor(200, 200, 200), false, QColor(200, 200, 200)},
        {"Quit TARNO: \u2318Ctrl + T", std::nullopt, true, menuText},
        {"About TARNO", std::nullopt, false, menuGrey},
        {"A line of its own colour, light red", QColor(255, 118, 118), true, QColor(255, 118, 118)},
    };
    Menu model;
    for (const Line& line : lines) {
        auto* item = new MenuItem;
        const QString title = QString::fromUtf8(line.title);
        if (line.color)
            item->setAttributedTitle(AttributedString(
                title, {Color::calibrated(line.color->redF(), line.color->greenF(), line.color->blueF(), 1), {}, {}}));
        else
            item->setTitle(title);
        item->setEnabled(line.enabled);
        model.addItem(item);
    }
    TrayStatusItem item;
    ASSERT_NE(item.trayMenu(), nullptr);
    item.setMenu(&model);
    QMenu& menu = *item.trayMenu();
    // The pointer away from the menu, so that no line is highlighted.
    const QPoint corner = QGuiApplication::primaryScreen()->geometry().bottomRight();
    ASSERT_TRUE(runTool(QStringLiteral("xdotool"),
                        {QStringLiteral("mousemove"), QString::number(corner.x()), QString::number(corner.y())}));
    menu.popup(QPoint(20, 60));
    ASSERT_TRUE(pollUntil([&] { return menuOnScreen(menu); }));
    const QImage shot = grabScreen().copy(menu.geometry());
    menu.hide();

    for (std::size_t i = 0; i < std::size(lines); ++i) {
        const QImage row = shot.copy(menu.actionGeometry(menu.actions()[int(i)]));
        // The glyphs' cores: the pixel farthest from the menu's background (edges blend into it).
        const QColor back = menu.palette().color(QPalette::Window);
        QColor core = back;
        int farthest = -1;
        for (int y = 0; y < row.height(); ++y)
            for (int x = 0; x < row.width(); ++x) {
                const QColor c(row.pixel(x, y));
                const int d =
                    qAbs(c.red() - back.red()) + qAbs(c.green() - back.green()) + qAbs(c.blue() - back.blue());
                if (d > farthest) farthest = d, core = c;
            }
        const QColor want = lines[i].drawn;
        EXPECT_TRUE(qAbs(core.red() - want.red()) <= 8 && qAbs(core.green() - want.green()) <= 8 &&
                    qAbs(core.blue() - want.blue()) <= 8)
            << lines[i].title << " is drawn in " << qPrintable(core.name()) << ", not " << qPrintable(want.name());
    }
}

TEST_F(TrayHost, TheMenuShowsTheModelAndFollowsItsChanges) {
    Recorder recorder;
    Menu model;
    auto* grey = new MenuItem;
    grey->setAttributedTitle(AttributedString(QStringLiteral("Left: \u2318Ctrl + \u2190"),
                                              {Color::calibrated(200 / 255.0, 200 / 255.0, 200 / 255.0, 1), {}, {}}));
    grey->setEnabled(false);
    auto* separator = new MenuItem;
    separator->setSeparator(true);
    auto* choosable = new MenuItem(QStringLiteral("Tom & Jerry"));
    choosable->setAction("choose");
    choosable->setTarget(&recorder);
    model.addItem(grey);
    model.addItem(separator);
    model.addItem(choosable);

    TrayStatusItem item;
    ASSERT_NE(item.trayMenu(), nullptr);
    item.setMenu(&model);
    EXPECT_EQ(item.menu(), &model);
    QMenu& menu = *item.trayMenu();
    EXPECT_EQ(shownLines(menu), (QStringList{QStringLiteral("Left: \u2318Ctrl + \u2190"), QStringLiteral("-"),
                                             QStringLiteral("Tom & Jerry")}));
    EXPECT_FALSE(menu.actions()[0]->isEnabled());
    EXPECT_TRUE(menu.actions()[2]->isEnabled());

    // Choosing a disabled line does nothing; an enabled one calls its action with the item as sender.
    menu.actions()[0]->trigger();
    EXPECT_TRUE(recorder.senders.isEmpty());
    menu.actions()[2]->trigger();
    EXPECT_EQ(recorder.senders, QList<QObject*>{choosable});

    // Later changes of titles, states and lines.
    grey->setAttributedTitle(AttributedString(QStringLiteral("Left: \u2325\u2318 + \u2190")));
    choosable->setEnabled(false);
    EXPECT_EQ(shownLines(menu)[0], QStringLiteral("Left: \u2325\u2318 + \u2190"));
    EXPECT_FALSE(menu.actions()[2]->isEnabled());
    choosable->setTitle(QStringLiteral("Quit"));
    choosable->setEnabled(true);
    model.addItem(new MenuItem(QStringLiteral("About TARNO")));
    EXPECT_EQ(shownLines(menu), (QStringList{QStringLiteral("Left: \u2325\u2318 + \u2190"), QStringLiteral("-"),
                                             QStringLiteral("Quit"), QStringLiteral("About TARNO")}));
    menu.actions()[2]->trigger();
    EXPECT_EQ(recorder.senders.size(), 2);

    // A menu that goes away leaves an empty tray menu, not dangling lines.
    {
        Menu shortLived;
        shortLived.addItem(new MenuItem(QStringLiteral("Gone")));
        item.setMenu(&shortLived);
        EXPECT_EQ(shownLines(menu), QStringList{QStringLiteral("Gone")});
    }
    EXPECT_TRUE(shownLines(menu).isEmpty());
    EXPECT_EQ(item.menu(), nullptr);
}

TEST_F(TrayHost, ARealClickOpensTheMenuAndChoosesALine) {
    Recorder recorder;
    Menu model;
    auto* disabled = new MenuItem(QStringLiteral("Dragging: \u2318Ctrl + Left Mouse"));
    disabled->setEnabled(false);
    disabled->setAction("choose");
    disabled->setTarget(&recorder);
    auto* choosable = new MenuItem(QStringLiteral("Preferences\u2026"));
    choosable->setAction("choose");
    choosable->setTarget(&recorder);
    model.addItem(disabled);
    model.addItem(choosable);

    TrayStatusItem item;
    ASSERT_NE(item.button(), nullptr);
    item.button()->setImage(tarno::imageNamed(QStringLiteral("Menulet_deactivated")));
    item.setMenu(&model);
    const QRect place = iconGeometry(*item.trayIcon());
    ASSERT_TRUE(place.isValid()) << "the icon has no place in the tray";
    QMenu& menu = *item.trayMenu();
    ReleaseCounter clicks(menu);

    for (int button : {1, 3}) {
        clickAt(place.center(), button);
        ASSERT_TRUE(pollUntil([&] { return menuOnScreen(menu); })) << "button " << button << " did not open the menu";
        // A disabled line keeps the menu open and calls nothing.
        const int before = clicks.releases;
        clickAt(menu.mapToGlobal(menu.actionGeometry(menu.actions()[0]).center()));
        ASSERT_TRUE(pollUntil([&] { return clicks.releases > before; })) << "the click did not reach the menu";
        EXPECT_TRUE(menu.isVisible());
        EXPECT_TRUE(recorder.senders.isEmpty());
        menu.hide();
        ASSERT_TRUE(pollUntil([&] { return !menu.isVisible(); }));
    }

    clickAt(place.center());
    ASSERT_TRUE(pollUntil([&] { return menuOnScreen(menu); }));
    // The open menu follows a change of the model.
    disabled->setTitle(QStringLiteral("Dragging: \u2325 + Left Mouse"));
    EXPECT_EQ(menu.actions()[0]->text(), QStringLiteral("Dragging: \u2325 + Left Mouse"));
    clickAt(menu.mapToGlobal(menu.actionGeometry(menu.actions()[1]).center()));
    EXPECT_TRUE(pollUntil([&] { return recorder.senders.size() == 1; })) << "choosing the line called nothing";
    EXPECT_EQ(recorder.senders.value(0), choosable);
    EXPECT_TRUE(pollUntil([&] { return !menu.isVisible(); }));
}

// A panel that restarts is a new host: announced, it gets the icon again.
TEST_F(TrayHost, TheIconComesBackWhenTheHostRestarts) {
    TrayStatusItem item;
    ASSERT_NE(item.button(), nullptr);
    item.button()->setImage(tarno::imageNamed(QStringLiteral("Menulet_deactivated")));
    ASSERT_TRUE(iconGeometry(*item.trayIcon()).isValid()) << "the icon did not appear in the first tray";
    // Qt goes on calling a tray available once it has seen one; the selection tells. The desktop's notice
    // comes once the new host holds it.
    ASSERT_NE(trayOwner(), xcb_window_t(XCB_NONE));
    trayer_.stop();
    ASSERT_TRUE(pollUntil([] { return trayOwner() == XCB_NONE; }));
    item.trayHostChanged();  // the host went: the icon waits for the next one
    ASSERT_TRUE(trayer_.start());
    ASSERT_TRUE(pollUntil([] { return trayOwner() != XCB_NONE; }, 8000));
    item.trayHostChanged();
    ASSERT_NE(item.trayIcon(), nullptr);
    EXPECT_TRUE(iconGeometry(*item.trayIcon()).isValid()) << "the icon did not come back in the new tray";
}

// Run in a process of its own, on a display without a tray: Qt remembers a tray once it has seen one.
// The host comes 3 s after the item; the icon comes with it once the host is announced.
TEST(LateTray, TheIconComesWithAHostThatStartsLate) {
    ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable()) << "a tray host is running on this display";
    TrayStatusItem item;
    ASSERT_NE(item.button(), nullptr) << "the button must be there before any tray";
    item.button()->setImage(tarno::imageNamed(QStringLiteral("Menulet_deactivated")));
    EXPECT_EQ(item.trayIcon(), nullptr);
    Trayer trayer;
    QTimer::singleShot(3000, [&] { trayer.start(); });
    ASSERT_TRUE(pollUntil([] { return QSystemTrayIcon::isSystemTrayAvailable(); }, 20000)) << "trayer did not start";
    item.trayHostChanged();
    ASSERT_NE(item.trayIcon(), nullptr);
    EXPECT_TRUE(item.trayIcon()->isVisible());
    EXPECT_TRUE(iconPlace(*item.trayIcon()).isValid()) << "the icon did not appear in the late tray";
}

// Run in a process of its own, on a display without a tray. The button is there, the picture is kept for
// a later host, one line says there is no tray, and the menu is kept all the same.
TEST(NoTray, AButtonWithoutIconAndOneLineOnStandardError) {
    ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable()) << "a tray host is running on this display";
    testing::internal::CaptureStderr();
    TrayStatusItem item;
    ASSERT_NE(item.button(), nullptr);
    item.button()->setImage(tarno::imageNamed(QStringLiteral("Menulet_deactivated")));
    EXPECT_EQ(item.button()->image()->name, QStringLiteral("Menulet_deactivated"));
    EXPECT_EQ(item.trayIcon(), nullptr);
    pollUntil([] { return false; }, 3000);  // longer than the item waits before it says so
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("no system tray"), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;

    Menu model;
    item.setMenu(&model);
    EXPECT_EQ(item.menu(), &model);
}

// Every arm and disarm changes the picture; each picture is drawn once and then reused, tray or not.
TEST(NoTray, EachPictureIsDrawnOnceAndReused) {
    TrayStatusItem item;
    ASSERT_NE(item.button(), nullptr);
    item.button()->setImage(tarno::imageNamed(QStringLiteral("Menulet_deactivated")));
    const QIcon waiting = item.buttonIcon();
    ASSERT_FALSE(waiting.pixmap(22, 22).isNull()) << "the waiting picture was not drawn";
    item.button()->setImage(tarno::imageNamed(QStringLiteral("Menulet_activated")));
    const QIcon armed = item.buttonIcon();
    ASSERT_FALSE(armed.pixmap(22, 22).isNull()) << "the armed picture was not drawn";
    EXPECT_NE(armed.cacheKey(), waiting.cacheKey());
    for (int i = 0; i < 50; ++i) {
        item.button()->setImage(tarno::imageNamed(QStringLiteral("Menulet_deactivated")));
        ASSERT_EQ(item.buttonIcon().cacheKey(), waiting.cacheKey()) << "the waiting picture was drawn anew";
        item.button()->setImage(tarno::imageNamed(QStringLiteral("Menulet_activated")));
        ASSERT_EQ(item.buttonIcon().cacheKey(), armed.cacheKey()) << "the armed picture was drawn anew";
    }
    // Another item takes the pictures already drawn.
    TrayStatusItem second;
    second.button()->setImage(tarno::imageNamed(QStringLiteral("Menulet_activated")));
    EXPECT_EQ(second.buttonIcon().cacheKey(), armed.cacheKey());
}

}  // namespace

#include "TrayStatusItemTest.moc"
