// View controllers, window controllers and documents: who holds a page, a window, a window's controllers.
// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <QByteArray>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>

namespace tarno {

class View;
class Window;
class Document;
class Storyboard;

// What a storyboard hands a class it builds: the scene or element it is built from.
class Coder {
public:
    Coder(const Storyboard* storyboard, QString identifier, QJsonObject scene)
        : storyboard_(storyboard), identifier_(std::move(identifier)), scene_(std::move(scene)) {}
    const Storyboard* storyboard() const { return storyboard_; }
    const QString& identifier() const { return identifier_; }
    const QJsonObject& scene() const { return scene_; }

private:
    const Storyboard* storyboard_;
    QString identifier_;
    QJsonObject scene_;
};

// Owns one page: its view is made on first use (from the storyboard scene of the controller's
// class when there is one), then `viewDidLoad` runs once.
class ViewController : public QObject {
    Q_OBJECT
public:
    ViewController();
    explicit ViewController(const Coder& coder);
    ~ViewController() override;

    View* view();
    bool isViewLoaded() const { return !view_.isNull(); }
    void setView(View* view);
    QString identifier() const { return identifier_; }

    virtual void loadView();
    virtual void viewDidLoad() {}
    virtual void viewWillAppear() {}

private:
    QPointer<QWidget> view_;
    QString identifier_;
    std::optional<QJsonObject> scene_;
};

// Opens and closes one window.
class WindowController : public QObject {
    Q_OBJECT
public:
    WindowController();
    explicit WindowController(const Coder& coder);
    ~WindowController() override;

    Window* window() const;
    // The controller takes the window; the one it had before is dropped.
    virtual void setWindow(Window* window);
    Document* document() const { return document_; }
    void setDocument(Document* document) { document_ = document; }

    virtual void windowDidLoad() {}
    // Shows the window in front; the content's `viewWillAppear` runs first.
    virtual void showWindow(QObject* sender);

public slots:
    virtual void close();

private:
    QPointer<QWidget> window_;
    QPointer<Document> document_;
};

// The error that reading and writing give.
struct DocumentError {
    QString domain;
    int code = 0;
    QJsonObject userInfo;
};

// Holds the window controllers of one opened window.
class Document : public QObject {
    Q_OBJECT
public:
    Document() = default;
    ~Document() override;

    void addWindowController(const std::shared_ptr<WindowController>& controller);
    const std::vector<std::shared_ptr<WindowController>>& windowControllers() const { return controllers_; }

    virtual void makeWindowControllers() {}
    virtual void windowControllerDidLoadNib(WindowController* controller) { (void)controller; }
    virtual std::optional<QByteArray> dataOfType(const QString& typeName, DocumentError* error);
    virtual bool readFromData(const QByteArray& data, const QString& typeName, DocumentError* error);
    bool isClosed() const { return closed_; }

public slots:
    // Closes every window of the document.
    virtual void close();

private:
    std::vector<std::shared_ptr<WindowController>> controllers_;
    bool closed_ = false;
};

// The status of an operation that is not there.
inline constexpr int unimplementedErr = -4;

}  // namespace tarno
