// Views on a window: the plain view, images, labels and buttons.
// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <QByteArray>
#include <QPointer>
#include <QWidget>

#include "platform/Geometry.h"
#include "platform/StatusItem.h"
#include "platform/Text.h"
#include "ui/Layer.h"

class QGraphicsOpacityEffect;
class QPainter;

namespace tarno {

class Window;
class ViewController;

// How a view is placed relative to another when it is added.
enum class WindowOrderingMode : int { Below = -1, Out = 0, Above = 1 };

// A rectangle on a window. Frames are in points with the origin at the bottom-left corner of the
// superview, y growing upwards; the Qt geometry is derived from them.
class View : public QWidget {
    Q_OBJECT
public:
    explicit View(const Rect& frame = {});
    ~View() override;

    Rect frame() const { return frame_; }
    virtual void setFrame(const Rect& frame);
    Rect bounds() const { return {0, 0, frame_.width, frame_.height}; }

    bool wantsLayer() const { return layer_ != nullptr; }
    virtual void setWantsLayer(bool flag);
    Layer* layer() const { return layer_.get(); }

    View* superview() const;
    // Bottom to top.
    std::vector<View*> subviews() const;
    void addSubview(View* view);
    // Below or above `relativeTo` when it is a subview; otherwise at the very bottom or top.
    void addSubview(View* view, WindowOrderingMode place, View* relativeTo);
    // Replaces every subview; the ones that leave are released unless a controller holds them.
    void setSubviews(const std::vector<View*>& views);
    void removeFromSuperview();

    Window* hostWindow() const;
    // How many pixels a point takes on this view's window: below 1 where the window had to be made
    // smaller to fit its screen.
    double scale() const;
    // Places this view and every view in it again, after the window's scale changed.
    void relayout();

    // A press on this view may move the window when the window is movable by its background.
    virtual bool mouseDownCanMoveWindow() const { return true; }

    void setNeedsDisplay() { update(); }

    // The controller whose view this is; it keeps the view alive while outside a superview.
    ViewController* owningController() const;
    void setOwningController(ViewController* owner);
    // The storyboard scene or element this view was built from, if any.
    QString identifier() const { return identifier_; }
    void setIdentifier(const QString& identifier) { identifier_ = identifier; }

    // Called by the layer on every change.
    void layerChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // The view's bounds in points, the rectangle its drawing fills: the painter is scaled to points.
    QRectF drawingRect() const;
    // Draws the layer's background and border; subclasses draw their content after it.
    virtual void drawLayer(QPainter& painter);
    virtual void drawContent(QPainter& painter) { (void)painter; }

private:
    void applyGeometry();
    void restack();
    void release(View* view);

    Rect frame_;
    std::unique_ptr<Layer> layer_;
    std::vector<QPointer<View>> subviews_;
    QPointer<QObject> owner_;
    QString identifier_;
    QGraphicsOpacityEffect* opacityEffect_ = nullptr;
    std::optional<QPoint> dragOffset_;
};

enum class ImageScaling : int { ProportionallyDown = 0, AxesIndependently = 1, None = 2, ProportionallyUpOrDown = 3 };
enum class ImageAlignment : int {
    Center = 0,
    Top = 1,
    TopLeft = 2,
    TopRight = 3,
    Left = 4,
    Bottom = 5,
    BottomLeft = 6,
    BottomRight = 7,
    Right = 8
};

// Draws a named image into a rectangle, as an image view with that scaling and alignment would.
void drawImage(QPainter& painter, const Image& image, const QRectF& bounds, ImageScaling scaling,
               ImageAlignment alignment);
// The image's own size in points; absent when it has none.
std::optional<Size> imageSize(const Image& image);

class ImageView : public View {
    Q_OBJECT
public:
    explicit ImageView(const Rect& frame = {});

    std::optional<Image> image() const { return image_; }
    virtual void setImage(const std::optional<Image>& image);
    ImageScaling imageScaling() const { return scaling_; }
    virtual void setImageScaling(ImageScaling scaling);
    ImageAlignment imageAlignment() const { return alignment_; }
    virtual void setImageAlignment(ImageAlignment alignment);

protected:
    void drawContent(QPainter& painter) override;

private:
    std::optional<Image> image_;
    ImageScaling scaling_ = ImageScaling::ProportionallyDown;
    ImageAlignment alignment_ = ImageAlignment::Center;
};

// A label: an attributed text drawn in its frame, wrapping at its width.
class TextField : public View {
    Q_OBJECT
public:
    explicit TextField(const Rect& frame = {});

    QString stringValue() const { return value_.string(); }
    virtual void setStringValue(const QString& text);
    AttributedString attributedStringValue() const { return value_; }
    virtual void setAttributedStringValue(const AttributedString& value);
    // What characters without attributes of their own are drawn with.
    Font font() const { return font_; }
    void setFont(const Font& font);
    Color textColor() const { return textColor_; }
    void setTextColor(const Color& color);
    TextAlignment alignment() const { return alignment_; }
    void setAlignment(TextAlignment alignment);
    // Line height as a multiple of the font's own.
    void setLineSpacing(double factor);
    // Text is laid out from the top; a centred label sits in the middle of its frame.
    void setVerticallyCentered(bool flag);
    // The room the text takes as it is drawn at the label's width: its widest line (wider than the
    // label where a word does not fit) and the height of all its lines.
    QSizeF textSize() const;

protected:
    void drawContent(QPainter& painter) override;

private:
    AttributedString value_;
    Font font_;
    Color textColor_ = Color::black();
    TextAlignment alignment_ = TextAlignment::Natural;
    double lineSpacing_ = 1;
    bool verticallyCentered_ = false;
};

enum class ButtonType : int {
    MomentaryLight = 0,
    PushOnPushOff = 1,
    Toggle = 2,
    Switch = 3,
    Radio = 4,
    MomentaryChange = 5,
    OnOff = 6,
    MomentaryPushIn = 7
};
enum class BezelStyle : int {
    Rounded = 1,
    RegularSquare = 2,
    Disclosure = 5,
    ShadowlessSquare = 6,
    Circular = 7,
    TexturedSquare = 8,
    HelpButton = 9,
    SmallSquare = 10,
    TexturedRounded = 11,
    RoundRect = 12,
    Recessed = 13,
    RoundedDisclosure = 14,
    Inline = 15
};

// A control that sends its action, by name, to its target when clicked. A two-state button
// (push on/push off, toggle) flips its state before the action runs.
class Button : public View {
    Q_OBJECT
public:
    explicit Button(const Rect& frame = {});

    int state() const { return state_; }
    virtual void setState(int state);
    // The other of the two states.
    virtual void setNextState();
    ButtonType buttonType() const { return type_; }
    virtual void setButtonType(ButtonType type);
    bool isTwoState() const;
    BezelStyle bezelStyle() const { return bezel_; }
    virtual void setBezelStyle(BezelStyle style);
    bool isBordered() const { return bordered_; }
    virtual void setBordered(bool flag);

    QString title() const { return attributedTitle_ ? attributedTitle_->string() : title_; }
    virtual void setTitle(const QString& title);
    std::optional<AttributedString> attributedTitle() const { return attributedTitle_; }
    virtual void setAttributedTitle(const AttributedString& title);
    Font font() const { return font_; }
    void setFont(const Font& font);

    std::optional<Image> image() const { return image_; }
    virtual void setImage(const std::optional<Image>& image);

    QObject* target() const { return target_; }
    virtual void setTarget(QObject* target) { target_ = target; }
    QByteArray action() const { return action_; }
    virtual void setAction(const QByteArray& action) { action_ = action; }

    // A click as the user makes it: the state flips for a two-state button, then the action is sent.
    virtual void performClick();
    // Calls the action on the target with this button as the sender (or with no argument when the
    // action takes none). Gives false when there is no target or no such method.
    bool sendAction();

    bool mouseDownCanMoveWindow() const override { return false; }
    bool isHighlighted() const { return highlighted_; }
    // The room the title takes as it is drawn at the button's width, or at the width given (none
    // where the button shows an image): its widest line and the height of all its lines.
    QSizeF titleSize(std::optional<double> width = std::nullopt) const;

protected:
    void drawContent(QPainter& painter) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    int state_ = 0;
    ButtonType type_ = ButtonType::MomentaryPushIn;
    BezelStyle bezel_ = BezelStyle::Rounded;
    bool bordered_ = true;
    QString title_;
    std::optional<AttributedString> attributedTitle_;
    Font font_ = Font::systemFontOfSize(13);
    std::optional<Image> image_;
    QPointer<QObject> target_;
    QByteArray action_;
    bool highlighted_ = false;
    bool hovered_ = false;
};

QColor toQColor(const Color& color);
// A font of that size in points, one point being one pixel of the window.
QFont toQFont(const Font& font, bool bold = false);

}  // namespace tarno
