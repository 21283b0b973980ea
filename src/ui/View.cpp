// Views on a window: the plain view, images, labels and buttons.
// SPDX-License-Identifier: MIT
#include "ui/View.h"
#include "platform/Log.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include <QFile>
#include <QGraphicsOpacityEffect>
#include <QImageReader>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QWindow>

#include "ui/ImageTexts.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

namespace tarno {

// Implements the view tree on top of Qt widgets, with frames given in unscaled units from the
// superview's bottom edge. Geometry flows downwards: a changed frame, window scale or size makes
// each view compute its widget rectangle again from its parent's height. Painting runs through
// View::paintEvent, which scales the painter, draws the layer and then calls drawContent, where
// image views, text fields and buttons draw themselves. Images come from one shared cache, and
// both text fields and buttons lay text out through fillDocument, so measured and drawn sizes
// agree. A view's own list of subviews decides the stacking order, and restack carries it over to
// Qt.
QColor toQColor(const Color& color) {
    return QColor::fromRgbF(color.red, color.green, color.blue, color.alpha);
}

// The size is rounded to whole pixels, 12.6 giving 13, and kept at 1 or more because Qt rejects a
// pixel size of zero. The window's scale is left out, as the painter applies it.
QFont toQFont(const Font& font, bool bold) {
    QFont f;
    f.setPixelSize(std::max(1, static_cast<int>(font.pointSize + 0.5)));
    f.setBold(bold);
    return f;
}

// ---- View

View::View(const Rect& frame) {
    // Qt fills nothing before paintEvent, so a view without a layer lets what lies behind it show
    // through.
    setAttribute(Qt::WA_NoSystemBackground);
    setFrame(frame);
}

View::~View() {
    // The layer was made with a pointer to this view, so it is told to let go before the view's
    // members are destroyed.
    if (layer_) layer_->detachOwner();
}

void View::setFrame(const Rect& frame) {
    frame_ = frame;
    applyGeometry();
    // Qt holds resize events back until a widget shows; the subviews follow the new height now.
    for (View* v : subviews()) v->applyGeometry();
}

// Flips the vertical axis, since Qt measures from the top. In a parent 400 high at scale 1, a
// frame with y 20 and height 30 lands at 400 - 50 = 350. At scale 2 every frame value doubles,
// while the parent's height is already in scaled pixels.
void View::applyGeometry() {
    const double s = scale();
    const int w = static_cast<int>(frame_.width * s + 0.5);
    const int h = static_cast<int>(frame_.height * s + 0.5);
    // The cast cuts towards zero, so a negative x needs -0.5 to round to the nearest pixel: -3.7
    // becomes -4.2 and then -4.
    const int x = static_cast<int>(frame_.x * s + (frame_.x < 0 ? -0.5 : 0.5));
    if (QWidget* parent = parentWidget(); parent && !isWindow()) {
        const int y = static_cast<int>(parent->height() - (frame_.y + frame_.height) * s + 0.5);
        setGeometry(x, y, w, h);
    } else {
        // A view without a parent, or one that is a window, takes only its size from the frame;
        // its position is left alone.
        resize(w, h);
    }
}

// Outside a Window the scale is 1, so a tree built before it is placed has to be laid out again
// once it joins one; addSubview does that.
double View::scale() const {
    const Window* w = hostWindow();
    return w ? w->contentScale() : 1.0;
}

// Parent first, then children, because each child's position is worked out from its parent's new
// height.
void View::relayout() {
    applyGeometry();
    for (View* v : subviews()) v->relayout();
}

// The widget's area in the units frames use: 200 pixels wide at scale 2 gives 100. Drawing code
// works in these units because paintEvent has scaled the painter.
QRectF View::drawingRect() const {
    const double s = scale();
    return {0, 0, width() / s, height() / s};
}

void View::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Subviews are placed from the bottom edge, so a change of height moves them in Qt's
    // coordinates even though their frames stay the same.
    for (View* v : subviews()) v->applyGeometry();
}

void View::setWantsLayer(bool flag) {
    if (flag && !layer_) layer_ = std::make_unique<Layer>(this);
    if (!flag && layer_) {
        layer_.reset();
        // With the layer gone the opacity counts as 1, so this call also removes an opacity effect
        // the layer had needed.
        layerChanged();
    }
}

void View::layerChanged() {
    const double opacity = layer_ ? layer_->presentationOpacity() : 1.0;
    // The effect is kept while animations are present, even at full opacity, so one that passes
    // through 1 does not delete and recreate it.
    if (opacity < 1.0 || (layer_ && !layer_->animationKeys().empty())) {
        if (!opacityEffect_) {
            opacityEffect_ = new QGraphicsOpacityEffect(this);
            setGraphicsEffect(opacityEffect_);
        }
        opacityEffect_->setOpacity(std::clamp(opacity, 0.0, 1.0));
    } else if (opacityEffect_) {
        setGraphicsEffect(nullptr);  // deletes the effect
        // setGraphicsEffect has just deleted the object, so the pointer must be cleared or the
        // next call would use a dead effect.
        opacityEffect_ = nullptr;
    }
    update();
}

View* View::superview() const {
    return isWindow() ? nullptr : qobject_cast<View*>(parentWidget());
}

std::vector<View*> View::subviews() const {
    std::vector<View*> result;
    // The list may hold views deleted since or given another parent directly through Qt; both are
    // left out here, so callers get only living, actual children.
    for (const auto& v : subviews_)
        if (v && v->parentWidget() == this) result.push_back(v.data());
    return result;
}

void View::addSubview(View* view) {
    addSubview(view, WindowOrderingMode::Above, nullptr);
}

void View::addSubview(View* view, WindowOrderingMode place, View* relativeTo) {
    if (!view || view == this) return;
    // The view leaves its old list first, which may be this very one. That prevents a duplicate
    // entry and must precede the search below, since erasing would invalidate the position found.
    if (View* old = view->superview()) {
        old->subviews_.erase(std::remove(old->subviews_.begin(), old->subviews_.end(), QPointer<View>(view)),
                             old->subviews_.end());
    }
    subviews_.erase(std::remove_if(subviews_.begin(), subviews_.end(), [](const QPointer<View>& v) { return !v; }),
                    subviews_.end());
    auto at = std::find(subviews_.begin(), subviews_.end(), QPointer<View>(relativeTo));
    // With subviews A and B, placing X above A gives A, X, B. If relativeTo is null or not in the
    // list, Above means the very end and Below the very start.
    if (relativeTo && at != subviews_.end()) {
        if (place == WindowOrderingMode::Above) ++at;
    } else {
        at = place == WindowOrderingMode::Below ? subviews_.begin() : subviews_.end();
    }
    subviews_.insert(at, QPointer<View>(view));
    view->setParent(this);
    // Everything in it takes the scale of the window it now sits on.
    view->relayout();
    // Qt hides a widget when its parent changes, so it has to be shown again.
    view->show();
    restack();
}

void View::restack() {
    // Each raise puts a view on top of its siblings, so going through the list from first to last
    // leaves the last one frontmost.
    for (View* v : subviews()) v->raise();
}

// Views that stay are not released, only moved. From A, B, C to C, A: B is removed, then adding C
// and A in turn moves each to the end, which leaves exactly C, A.
void View::setSubviews(const std::vector<View*>& views) {
    const std::vector<View*> old = subviews();
    for (View* v : old) {
        if (std::find(views.begin(), views.end(), v) != views.end()) continue;
        v->removeFromSuperview();
        release(v);
    }
    for (View* v : views) addSubview(v);
}

// Deletes a view only when nothing else holds it: one with an owning controller is left to that
// controller, and one with a parent to Qt.
void View::release(View* view) {
    if (!view->owningController() && !view->parentWidget()) delete view;
}

// Only detaches; the view lives on and whoever removed it is responsible for it, as setSubviews is
// when it calls release.
void View::removeFromSuperview() {
    if (View* parent = superview()) {
        parent->subviews_.erase(std::remove(parent->subviews_.begin(), parent->subviews_.end(), QPointer<View>(this)),
                                parent->subviews_.end());
    }
    if (parentWidget()) {
        // A widget without a parent is a top-level window, so it is hidden as it leaves instead of
        // standing on the screen by itself.
        hide();
        setParent(nullptr);
    }
}

ViewController* View::owningController() const {
    // The cast is unchecked and relies on setOwningController accepting nothing but a
    // ViewController.
    return static_cast<ViewController*>(owner_.data());
}

void View::setOwningController(ViewController* owner) {
    owner_ = owner;
}

Window* View::hostWindow() const {
    return qobject_cast<Window*>(window());
}

void View::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (const double s = scale(); s != 1.0) painter.scale(s, s);
    // The layer goes first so that the content lies on top of its background.
    drawLayer(painter);
    drawContent(painter);
}

void View::drawLayer(QPainter& painter) {
    if (!layer_) return;
    const auto background = layer_->backgroundColor();
    const bool border = layer_->borderWidth() > 0 && layer_->borderColor();
    if (!(background && background->alpha > 0) && !border) return;
    QPainterPath path;
    // A pen straddles its path, so the path is moved in by half the width: a border of 2 moves it
    // by 1 and the stroke stays inside the view.
    const double inset = border ? layer_->borderWidth() / 2 : 0;
    path.addRoundedRect(drawingRect().adjusted(inset, inset, -inset, -inset), layer_->cornerRadius(),
                        layer_->cornerRadius());
    if (background) painter.fillPath(path, toQColor(*background));
    if (border) painter.strokePath(path, QPen(toQColor(*layer_->borderColor()), layer_->borderWidth()));
}

void View::mousePressEvent(QMouseEvent* event) {
    Window* w = hostWindow();
    if (event->button() != Qt::LeftButton || !mouseDownCanMoveWindow() || !w || !w->isMovableByWindowBackground()) {
        // Ignoring the event lets Qt offer it to the parent widget, so a superview may still start
        // the move.
        event->ignore();
        return;
    }
    event->accept();
    // The window manager moves the window where it can; otherwise the window follows the pointer.
    if (w->windowHandle() && w->windowHandle()->startSystemMove()) return;
    // Remembers where in the window it was grabbed. With the window at (100, 100) and a press at
    // (130, 110) the offset is (30, 10); a pointer at (200, 150) then puts the window at (170,
    // 140).
    dragOffset_ = event->globalPosition().toPoint() - w->pos();
}

void View::mouseMoveEvent(QMouseEvent* event) {
    // No offset means no drag is being followed here, which is also the case after the window
    // manager took over the move.
    if (!dragOffset_) {
        event->ignore();
        return;
    }
    if (Window* w = hostWindow()) w->move(event->globalPosition().toPoint() - *dragOffset_);
}

void View::mouseReleaseEvent(QMouseEvent* event) {
    if (!dragOffset_) {
        event->ignore();
        return;
    }
    dragOffset_.reset();
}

// ---- Images

namespace {

// Holds either a vector renderer or a bitmap, together with the natural size that scaling starts
// from.
struct LoadedImage {
    std::unique_ptr<QSvgRenderer> svg;
    QImage bitmap;
    QSizeF size;
};

// Each name is loaded once. A failure is stored as null, so a missing picture is not read again at
// every repaint. Entries are never removed, so the returned pointer stays valid; the cache keeps
// ownership.
const LoadedImage* loadImage(const Image& image) {
    static std::map<QString, std::unique_ptr<LoadedImage>> cache;
    auto it = cache.find(image.name);
    if (it != cache.end()) return it->second.get();
    auto loaded = std::make_unique<LoadedImage>();
    const QString path = imageResourcePath(image.name);
    if (path.endsWith(QLatin1String(".svg"))) {
        // The picture's words in the user's language.
        QFile file(path);
        const QByteArray svg = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        loaded->svg = std::make_unique<QSvgRenderer>(translatedSvg(svg));
        if (!loaded->svg->isValid())
            loaded->svg.reset();
        else
            loaded->size = loaded->svg->viewBoxF().size();
    } else if (!path.isEmpty()) {
        QImageReader reader(path);
        loaded->bitmap = reader.read();
        loaded->size = loaded->bitmap.size();
    }
    if (!loaded->svg && loaded->bitmap.isNull()) loaded.reset();
    auto* result = loaded.get();
    cache[image.name] = std::move(loaded);
    return result;
}

}  // namespace

// Gives nothing for a picture that failed to load and also for one without a natural size, which
// drawImage can still draw by filling the bounds.
std::optional<Size> imageSize(const Image& image) {
    const LoadedImage* loaded = loadImage(image);
    if (!loaded || loaded->size.isEmpty()) return std::nullopt;
    return Size{loaded->size.width(), loaded->size.height()};
}

void drawImage(QPainter& painter, const Image& image, const QRectF& bounds, ImageScaling scaling,
               ImageAlignment alignment) {
    const LoadedImage* loaded = loadImage(image);
    if (!loaded) return;
    QSizeF size = loaded->size.isEmpty() ? bounds.size() : loaded->size;
    switch (scaling) {
        case ImageScaling::AxesIndependently:
            size = bounds.size();
            break;
        case ImageScaling::None:
            break;
        case ImageScaling::ProportionallyDown:
            // Shrinks only when a side is too long. A 200 by 100 picture in 50 by 50 bounds
            // becomes 50 by 25, while a 20 by 10 one keeps its size.
            if (size.width() > bounds.width() || size.height() > bounds.height())
                size.scale(bounds.size(), Qt::KeepAspectRatio);
            break;
        case ImageScaling::ProportionallyUpOrDown:
            size.scale(bounds.size(), Qt::KeepAspectRatio);
            break;
    }
    // Centred on both axes first; the two switches then override one axis each, so a corner
    // alignment such as TopLeft appears in both and an edge such as Top leaves the other axis
    // centred.
    double x = bounds.x() + (bounds.width() - size.width()) / 2;
    double y = bounds.y() + (bounds.height() - size.height()) / 2;
    switch (alignment) {
        case ImageAlignment::Top:
        case ImageAlignment::TopLeft:
        case ImageAlignment::TopRight:
            // The painter's y grows downwards, unlike that of frames, so the top edge is the
            // smaller value.
            y = bounds.y();
            break;
        case ImageAlignment::Bottom:
        case ImageAlignment::BottomLeft:
        case ImageAlignment::BottomRight:
            y = bounds.bottom() - size.height();
            break;
        default:
            break;
    }
    switch (alignment) {
        case ImageAlignment::Left:
        case ImageAlignment::TopLeft:
        case ImageAlignment::BottomLeft:
            x = bounds.x();
            break;
        case ImageAlignment::Right:
        case ImageAlignment::TopRight:
        case ImageAlignment::BottomRight:
            x = bounds.right() - size.width();
            break;
        default:
            break;
    }
    const QRectF target(x, y, size.width(), size.height());
    if (loaded->svg)
        loaded->svg->render(&painter, target);
    else
        painter.drawImage(target, loaded->bitmap);
}

// ---- ImageView

ImageView::ImageView(const Rect& frame) : View(frame) {}

void ImageView::setImage(const std::optional<Image>& image) {
    image_ = image;
    update();
}

void ImageView::setImageScaling(ImageScaling scaling) {
    scaling_ = scaling;
    update();
}

void ImageView::setImageAlignment(ImageAlignment alignment) {
    alignment_ = alignment;
    update();
}

void ImageView::drawContent(QPainter& painter) {
    if (image_) drawImage(painter, *image_, drawingRect(), scaling_, alignment_);
}

// ---- Text

namespace {

// Lays an attributed text out as Qt draws it: runs become character formats.
void fillDocument(QTextDocument& doc, const AttributedString& text, const Font& font, const Color& color,
                  TextAlignment alignment, double lineSpacing) {
    // Qt's default margin would shift the text and make measured sizes larger than the text
    // itself.
    doc.setDocumentMargin(0);
    doc.setDefaultFont(toQFont(font));
    QTextCursor cursor(&doc);
    QTextBlockFormat block;
    // Alignment belongs to a whole paragraph, so the first character's setting decides for the
    // entire text, and the caller's value is used when it has none.
    const auto first = text.length() > 0 ? text.attributesAt(0) : AttributedString::Attributes{};
    const TextAlignment align = first.alignment.value_or(alignment);
    block.setAlignment(align == TextAlignment::Center      ? Qt::AlignHCenter
                       : align == TextAlignment::Right     ? Qt::AlignRight
                       : align == TextAlignment::Justified ? Qt::AlignJustify
                                                           : Qt::AlignLeft);
    // Qt takes a percentage here, so a factor of 1.2 becomes 120; a factor of 1 keeps the font's
    // normal spacing.
    if (lineSpacing != 1) block.setLineHeight(lineSpacing * 100, QTextBlockFormat::ProportionalHeight);
    cursor.setBlockFormat(block);
    const QString& s = text.string();
    int start = 0;
    auto formatAt = [&](int i) {
        const auto a = text.attributesAt(i);
        QTextCharFormat format;
        format.setFont(toQFont(a.font.value_or(font)));
        format.setForeground(toQColor(a.foregroundColor.value_or(color)));
        return format;
    };
    while (start < s.size()) {
        const QTextCharFormat format = formatAt(start);
        // Neighbouring characters with equal formats are joined into one run, and the run is
        // inserted in one go.
        int end = start + 1;
        while (end < s.size() && formatAt(end) == format) ++end;
        QString piece = s.mid(start, end - start);
        // Line feeds start new paragraphs with the same layout.
        const QStringList lines = piece.split(QLatin1Char('\n'));
        for (int i = 0; i < lines.size(); ++i) {
            // A new block is needed only between pieces: "ab\ncd" inserts "ab", starts a block and
            // inserts "cd". A run that begins with a line feed has an empty first piece and so
            // starts a block at once.
            if (i > 0) cursor.insertBlock(block);
            cursor.insertText(lines[i], format);
        }
        start = end;
    }
}

// The text width must be set first because it decides where lines wrap. The width returned is what
// the wrapped lines actually use, which can be less than the width offered.
QSizeF laidOutSize(QTextDocument& doc, double width) {
    doc.setTextWidth(width);
    return {doc.idealWidth(), doc.size().height()};
}

}  // namespace

TextField::TextField(const Rect& frame) : View(frame) {}

// Wraps at the field's current width, so the height is right only once the frame has been set. An
// empty text measures as an empty size.
QSizeF TextField::textSize() const {
    if (value_.length() == 0) return {};
    QTextDocument doc;
    fillDocument(doc, value_, font_, textColor_, alignment_, lineSpacing_);
    return laidOutSize(doc, drawingRect().width());
}

void TextField::setStringValue(const QString& text) {
    value_ = AttributedString(text);
    update();
}

void TextField::setAttributedStringValue(const AttributedString& value) {
    value_ = value;
    update();
}

void TextField::setFont(const Font& font) {
    font_ = font;
    update();
}

void TextField::setTextColor(const Color& color) {
    textColor_ = color;
    update();
}

void TextField::setAlignment(TextAlignment alignment) {
    alignment_ = alignment;
    update();
}

void TextField::setLineSpacing(double factor) {
    lineSpacing_ = factor;
    update();
}

void TextField::setVerticallyCentered(bool flag) {
    verticallyCentered_ = flag;
    update();
}

void TextField::drawContent(QPainter& painter) {
    if (value_.length() == 0) return;
    QTextDocument doc;
    fillDocument(doc, value_, font_, textColor_, alignment_, lineSpacing_);
    const QRectF bounds = drawingRect();
    doc.setTextWidth(bounds.width());
    painter.save();
    // Moves the text by half the space left over: 20 high in a field 50 high starts at 15. The
    // surrounding save and restore keep this shift out of later drawing.
    if (verticallyCentered_) painter.translate(0, (bounds.height() - doc.size().height()) / 2);
    doc.drawContents(&painter, bounds);
    painter.restore();
}

// ---- Button

Button::Button(const Rect& frame) : View(frame) {
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
}

// Changes only the state and the look. The action is sent from performClick, so code can set the
// state without calling the target.
void Button::setState(int state) {
    state_ = state;
    update();
}

void Button::setNextState() {
    // Any state other than 0 goes to 0, so a two-state button alternates between 0 and 1.
    setState(state_ == 0 ? 1 : 0);
}

void Button::setButtonType(ButtonType type) {
    type_ = type;
    update();
}

// Decides whether a click flips the state before the action is sent; button types not listed only
// send the action.
bool Button::isTwoState() const {
    switch (type_) {
        case ButtonType::PushOnPushOff:
        case ButtonType::Toggle:
        case ButtonType::Switch:
        case ButtonType::Radio:
        case ButtonType::OnOff:
            return true;
        default:
            return false;
    }
}

void Button::setBezelStyle(BezelStyle style) {
    bezel_ = style;
    update();
}

void Button::setBordered(bool flag) {
    bordered_ = flag;
    update();
}

void Button::setTitle(const QString& title) {
    title_ = title;
    // drawContent prefers the attributed title, so an old one has to go or the new plain title
    // would never show.
    attributedTitle_.reset();
    update();
}

void Button::setAttributedTitle(const AttributedString& title) {
    attributedTitle_ = title;
    // Keeps the plain title in step with the text that is shown.
    title_ = title.string();
    update();
}

void Button::setFont(const Font& font) {
    font_ = font;
    update();
}

void Button::setImage(const std::optional<Image>& image) {
    image_ = image;
    update();
}

void Button::performClick() {
    // The state flips before the action goes out, so a target that reads it sees the new value.
    if (isTwoState()) setNextState();
    sendAction();
}

bool Button::sendAction() {
    if (!target_ || action_.isEmpty()) return false;
    const QMetaObject* meta = target_->metaObject();
    // For the action "play" this looks for play(QObject*) first and passes the button along, then
    // falls back to play() without an argument. Looking the method up beforehand lets a missing
    // one be logged by name.
    if (meta->indexOfMethod(QMetaObject::normalizedSignature(action_ + "(QObject*)")) >= 0)
        return QMetaObject::invokeMethod(target_, action_.constData(), Qt::DirectConnection, Q_ARG(QObject*, this));
    if (meta->indexOfMethod(action_ + "()") >= 0)
        return QMetaObject::invokeMethod(target_, action_.constData(), Qt::DirectConnection);
    qCWarning(lcTarno, "%s has no action %s for its button", meta->className(), action_.constData());
    return false;
}

void Button::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return event->ignore();
    highlighted_ = true;
    update();
}

void Button::mouseMoveEvent(QMouseEvent* event) {
    // Dragging off the button drops the pressed look and coming back restores it; the release uses
    // the same test, so the look tells whether letting go will click.
    const bool inside = rect().contains(event->position().toPoint());
    if (inside != highlighted_) {
        highlighted_ = inside;
        update();
    }
}

void Button::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return event->ignore();
    const bool inside = rect().contains(event->position().toPoint());
    highlighted_ = false;
    update();
    if (inside) {
        // The action may delete this button, for instance by replacing the view tree, so the
        // pressed look is cleared beforehand and no member may be touched afterwards unless this
        // pointer is still set.
        QPointer<Button> self(this);
        performClick();
        if (!self) return;
    }
}

void Button::enterEvent(QEnterEvent*) {
    hovered_ = true;
    update();
}

void Button::leaveEvent(QEvent*) {
    hovered_ = false;
    update();
}

QSizeF Button::titleSize(std::optional<double> width) const {
    const AttributedString text = attributedTitle_ ? *attributedTitle_ : AttributedString(title_);
    // An image hides the title, so there is no title to measure then, whatever text is set.
    if (image_ || text.length() == 0) return {};
    QTextDocument doc;
    // The same font, alignment and spacing as in drawContent, so the result matches what is
    // painted.
    fillDocument(doc, text, font_, Color::gray(), TextAlignment::Center, 1);
    return laidOutSize(doc, width.value_or(drawingRect().width()));
}

void Button::drawContent(QPainter& painter) {
    const QRectF bounds = drawingRect();
    // Half of the thickest edge, 1.5, so that the stroke stays within the widget.
    const QRectF r = bounds.adjusted(0.75, 0.75, -0.75, -0.75);
    // Set before anything is drawn, so the pressed look dims image, bezel and title alike.
    if (highlighted_) painter.setOpacity(0.7);
    // A button with an image shows the image alone.
    if (image_) {
        drawImage(painter, *image_, bounds, ImageScaling::ProportionallyUpOrDown, ImageAlignment::Center);
        return;
    }
    if (bordered_) {
        QPainterPath path;
        // Half the height gives fully round ends: a button 40 high leaves 38.5 after the inset, so
        // a radius of 19.25. Other bezels use 8, or less when the button is too low for it.
        const double radius = bezel_ == BezelStyle::Circular ? r.height() / 2 : std::min(8.0, r.height() / 2);
        path.addRoundedRect(r, radius, radius);
        if (state_) {
            // A deep red well under the grey title, which then reads at 4.6:1 (a light red wash left
            // it at 2.6:1); the red edge says the button is on.
            painter.fillPath(path, hovered_ ? QColor(44, 22, 26) : QColor(34, 17, 20));
            painter.strokePath(path, QPen(QColor(255, 118, 118), 1.5));
        } else {
            painter.fillPath(path, QColor(255, 255, 255, hovered_ ? 20 : 8));
            painter.strokePath(path, QPen(QColor(255, 255, 255, hovered_ ? 70 : 38), 1));
        }
    }
    const AttributedString text = attributedTitle_ ? *attributedTitle_ : AttributedString(title_);
    if (text.length() > 0) {
        QTextDocument doc;
        fillDocument(doc, text, font_, Color::gray(), TextAlignment::Center, 1);
        doc.setTextWidth(bounds.width());
        // Centres the title vertically: 16 high in a button 40 high starts at 12. The shift is not
        // undone, which works because paintEvent draws nothing after the content.
        painter.translate(0, (bounds.height() - doc.size().height()) / 2);
        doc.drawContents(&painter);
    }
}

}  // namespace tarno
