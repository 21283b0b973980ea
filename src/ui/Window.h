// TARNO's own top-level windows, drawn as frameless Qt windows.
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include <QPointer>
#include <QRect>
#include <QWidget>

#include "platform/Geometry.h"
#include "platform/Text.h"

namespace tarno {

class View;
class ViewController;

namespace WindowStyle {
inline constexpr std::uint64_t Borderless = 0;
inline constexpr std::uint64_t Titled = 1 << 0;
inline constexpr std::uint64_t Closable = 1 << 1;
inline constexpr std::uint64_t Miniaturizable = 1 << 2;
inline constexpr std::uint64_t Resizable = 1 << 3;
inline constexpr std::uint64_t TexturedBackground = 1 << 8;
inline constexpr std::uint64_t FullSizeContentView = 1 << 15;
}  // namespace WindowStyle

enum class BackingStoreType : int { Retained = 0, Nonretained = 1, Buffered = 2 };

// A top-level window of TARNO's own. It keeps the properties it is given and shows
// itself as a frameless, translucent Qt window with rounded corners that moves when dragged by its
// background; the desktop's own title bar and buttons never appear.
class Window : public QWidget {
    Q_OBJECT
public:
    // The content rectangle is in screen coordinates (origin bottom-left of the primary screen, y up).
    Window(const Rect& contentRect, std::uint64_t styleMask, BackingStoreType backing, bool defer);
    ~Window() override;

    // The content area of a frame under that style: the whole frame when the content view runs
    // beneath the title bar, else the frame less a title bar.
    static Rect contentRectForFrameRect(const Rect& frame, std::uint64_t styleMask);
    static constexpr double titleBarHeight = 28;

    std::uint64_t styleMask() const { return styleMask_; }
    virtual void setStyleMask(std::uint64_t mask);
    BackingStoreType backingType() const { return backing_; }
    virtual void setBackingType(BackingStoreType type) { backing_ = type; }
    bool titlebarAppearsTransparent() const { return titlebarTransparent_; }
    virtual void setTitlebarAppearsTransparent(bool flag) { titlebarTransparent_ = flag; }
    bool showsToolbarButton() const { return showsToolbarButton_; }
    virtual void setShowsToolbarButton(bool flag) { showsToolbarButton_ = flag; }
    bool isOpaque() const { return opaque_; }
    virtual void setOpaque(bool flag);
    Color backgroundColor() const { return background_; }
    virtual void setBackgroundColor(const Color& color);
    bool isMovableByWindowBackground() const { return movable_; }
    virtual void setMovableByWindowBackground(bool flag) { movable_ = flag; }
    bool hasShadow() const { return shadow_; }
    virtual void setHasShadow(bool flag) { shadow_ = flag; }
    bool ignoresMouseEvents() const { return ignoresMouse_; }
    virtual void setIgnoresMouseEvents(bool flag);

    View* contentView() const;
    // The window takes the view; the one it replaces is released unless a controller holds it.
    virtual void setContentView(View* view);
    ViewController* contentViewController() const;
    // Makes the controller's view the content view.
    virtual void setContentViewController(ViewController* controller);

    // The content size in points.
    Size contentSize() const { return contentSize_; }
    // Screen coordinates.
    Rect frame() const;
    void setFrameOrigin(Point origin);
    // Places the window a little above the middle of the free part of its screen (the one under
    // the pointer, else the primary), made smaller where it would not fit there.
    virtual void center();
    // How many pixels a point of the content takes: 1, or less where the window was made smaller
    // to fit its screen. The window's size is its content size times this.
    double contentScale() const { return contentScale_; }
    void setContentScale(double scale);
    // The scale at which content of that size fits the area (1 where it fits as it is), and the
    // place of the window there: centred across, a third of the room above it.
    static std::pair<double, QRect> fittedPlacement(Size content, const QRect& area);

    void makeKeyAndOrderFront();
    void orderOut();
    // How often the shadow was asked to be redrawn.
    int shadowInvalidations() const { return shadowInvalidations_; }
    virtual void invalidateShadow();
    // Runs after the desktop closed the window by itself (its close button, a key of the window
    // manager), so that its controller can do what its own close does.
    void setDesktopCloseHandler(std::function<void()> handler) { desktopCloseHandler_ = std::move(handler); }
    // Runs on Escape and on the desktop's close shortcut (Ctrl+W) while the window has the keyboard;
    // without a handler those keys do nothing.
    void setCloseKeyHandler(std::function<void()> handler) { closeKeyHandler_ = std::move(handler); }

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void applyShape();
    double primaryScreenHeight() const;

    std::uint64_t styleMask_ = 0;
    BackingStoreType backing_ = BackingStoreType::Buffered;
    bool titlebarTransparent_ = false;
    bool showsToolbarButton_ = true;
    bool opaque_ = true;
    Color background_ = Color::calibrated(0.93, 0.93, 0.93, 1);
    bool movable_ = false;
    bool shadow_ = true;
    bool ignoresMouse_ = false;
    Size contentSize_;
    double contentScale_ = 1;
    QPointer<QWidget> contentView_;
    QPointer<QObject> contentViewController_;
    int shadowInvalidations_ = 0;
    std::optional<QPoint> dragOffset_;
    std::function<void()> desktopCloseHandler_;
    std::function<void()> closeKeyHandler_;
};

// A programming error that stops the process: the message on standard error, then abort.
[[noreturn]] void fatalError(const char* message);

}  // namespace tarno
