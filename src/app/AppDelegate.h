// The application delegate: start-up, the menu and its labels, the window operations, quitting.
// SPDX-License-Identifier: MIT
#pragma once

#include <memory>

#include <QObject>
#include <QPointer>

#include "platform/Menu.h"
#include "ui/ApplicationControl.h"

namespace tarno {

class KeyInputController;
class DataStorageManager;

// The application object's delegate: start-up, the menu labels, the window operations, quitting.
// Its seventeen references are weak; the main interface file owns the menu they point to.
class AppDelegate : public QObject, public ApplicationControl {
    Q_OBJECT
    Q_PROPERTY(tarno::Menu* menu READ menu WRITE setMenu)
    Q_PROPERTY(tarno::MenuItem* preferencesMenuItem READ preferencesMenuItem WRITE setPreferencesMenuItem)
    Q_PROPERTY(tarno::MenuItem* aboutMenuItem READ aboutMenuItem WRITE setAboutMenuItem)
    Q_PROPERTY(tarno::MenuItem* activationKeysMenuItem READ activationKeysMenuItem WRITE setActivationKeysMenuItem)
    Q_PROPERTY(tarno::MenuItem* draggingMenuItem READ draggingMenuItem WRITE setDraggingMenuItem)
    Q_PROPERTY(tarno::MenuItem* minimizingMenuItem READ minimizingMenuItem WRITE setMinimizingMenuItem)
    Q_PROPERTY(tarno::MenuItem* reopenMenuItem READ reopenMenuItem WRITE setReopenMenuItem)
    Q_PROPERTY(tarno::MenuItem* maximizingMenuItem READ maximizingMenuItem WRITE setMaximizingMenuItem)
    Q_PROPERTY(tarno::MenuItem* leftMenuItem READ leftMenuItem WRITE setLeftMenuItem)
    Q_PROPERTY(tarno::MenuItem* rightMenuItem READ rightMenuItem WRITE setRightMenuItem)
    Q_PROPERTY(tarno::MenuItem* topMenuItem READ topMenuItem WRITE setTopMenuItem)
    Q_PROPERTY(tarno::MenuItem* bottomMenuItem READ bottomMenuItem WRITE setBottomMenuItem)
    Q_PROPERTY(tarno::MenuItem* topLeftMenuItem READ topLeftMenuItem WRITE setTopLeftMenuItem)
    Q_PROPERTY(tarno::MenuItem* topRightMenuItem READ topRightMenuItem WRITE setTopRightMenuItem)
    Q_PROPERTY(tarno::MenuItem* bottomLeftMenuItem READ bottomLeftMenuItem WRITE setBottomLeftMenuItem)
    Q_PROPERTY(tarno::MenuItem* bottomRightMenuItem READ bottomRightMenuItem WRITE setBottomRightMenuItem)
    Q_PROPERTY(tarno::MenuItem* quitMenuItem READ quitMenuItem WRITE setQuitMenuItem)

public:
    AppDelegate();
    ~AppDelegate() override;

    // The references in their declared order, by name; the menu first.
    static const std::vector<const char*>& referenceNames();

    // The key-input controller that start-up created, for the desktop's own diagnostics.
    KeyInputController* keyInputController() const { return keyInputController_.get(); }

    virtual Menu* menu() const { return menu_; }
    virtual void setMenu(Menu* menu) { menu_ = menu; }
    // The sixteen items, a getter and a setter each. The formatter loses the class at a macro, so
    // everything with a body comes before it.
    // clang-format off
#define TARNO_MENU_ITEM_REF(name, setter)                \
    virtual MenuItem* name() const { return name##_; }   \
    virtual void setter(MenuItem* item) { name##_ = item; }
    TARNO_MENU_ITEM_REF(preferencesMenuItem, setPreferencesMenuItem)
    TARNO_MENU_ITEM_REF(aboutMenuItem, setAboutMenuItem)
    TARNO_MENU_ITEM_REF(activationKeysMenuItem, setActivationKeysMenuItem)
    TARNO_MENU_ITEM_REF(draggingMenuItem, setDraggingMenuItem)
    TARNO_MENU_ITEM_REF(minimizingMenuItem, setMinimizingMenuItem)
    TARNO_MENU_ITEM_REF(reopenMenuItem, setReopenMenuItem)
    TARNO_MENU_ITEM_REF(maximizingMenuItem, setMaximizingMenuItem)
    TARNO_MENU_ITEM_REF(leftMenuItem, setLeftMenuItem)
    TARNO_MENU_ITEM_REF(rightMenuItem, setRightMenuItem)
    TARNO_MENU_ITEM_REF(topMenuItem, setTopMenuItem)
    TARNO_MENU_ITEM_REF(bottomMenuItem, setBottomMenuItem)
    TARNO_MENU_ITEM_REF(topLeftMenuItem, setTopLeftMenuItem)
    TARNO_MENU_ITEM_REF(topRightMenuItem, setTopRightMenuItem)
    TARNO_MENU_ITEM_REF(bottomLeftMenuItem, setBottomLeftMenuItem)
    TARNO_MENU_ITEM_REF(bottomRightMenuItem, setBottomRightMenuItem)
    TARNO_MENU_ITEM_REF(quitMenuItem, setQuitMenuItem)
#undef TARNO_MENU_ITEM_REF
    // clang-format on

public slots:
    // Window operations (they open and close TARNO's own windows).
    virtual void openPreferences(QObject* sender);
    void toggleShowMenuItems(bool flag) override;
    void updateActivationKeyLabel() override;
    void updateShortCutLabels() override;
    // The lines of undo, redo, the next and previous monitor and the wheel, with the user's keys.
    virtual void updateArrangementLabels();
    virtual void openAbout(QObject* sender);
    virtual void quitBtnClicked(QObject* sender);
    virtual void quitApplication();
    void openWelcomeWindowAndDoc() override;
    void closeWelcome() override;
    void closeAbout() override;
    // Start-up; on the real desktop it returns only when the process ends.
    virtual void applicationDidFinishLaunching(QObject* notification);
    virtual void applicationWillTerminate(QObject* notification);

private:
    QPointer<Menu> menu_;
#define TARNO_MENU_ITEM_FIELD(name) QPointer<MenuItem> name##_;
    TARNO_MENU_ITEM_FIELD(preferencesMenuItem)
    TARNO_MENU_ITEM_FIELD(aboutMenuItem)
    TARNO_MENU_ITEM_FIELD(activationKeysMenuItem)
    TARNO_MENU_ITEM_FIELD(draggingMenuItem)
    TARNO_MENU_ITEM_FIELD(minimizingMenuItem)
    TARNO_MENU_ITEM_FIELD(reopenMenuItem)
    TARNO_MENU_ITEM_FIELD(maximizingMenuItem)
    TARNO_MENU_ITEM_FIELD(leftMenuItem)
    TARNO_MENU_ITEM_FIELD(rightMenuItem)
    TARNO_MENU_ITEM_FIELD(topMenuItem)
    TARNO_MENU_ITEM_FIELD(bottomMenuItem)
    TARNO_MENU_ITEM_FIELD(topLeftMenuItem)
    TARNO_MENU_ITEM_FIELD(topRightMenuItem)
    TARNO_MENU_ITEM_FIELD(bottomLeftMenuItem)
    TARNO_MENU_ITEM_FIELD(bottomRightMenuItem)
    TARNO_MENU_ITEM_FIELD(quitMenuItem)
#undef TARNO_MENU_ITEM_FIELD

    // Held for the life of the process, as the start-up routine that made them never ends.
    std::unique_ptr<KeyInputController> keyInputController_;
    std::unique_ptr<DataStorageManager> dataStorage_;
};

}  // namespace tarno
