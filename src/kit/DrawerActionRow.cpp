/*
 * Builds a clickable panel row once in its constructor, after which events change just its hover,
 * press and palette state. Mouse events lead to press feedback and a click on release; with a drag
 * URL they are also forwarded to a pointer modifier that can start a drag. Two springs drive
 * repainting: the hover spring feeds the card's opacity in paintEvent, the press spring feeds a
 * graphics effect that scales the row. The press spring and effect exist only on rows without a
 * drag URL, so setPressed has no effect on the others. A drag factory must be installed before the
 * rows meant to use it are constructed.
 */
#include "kit/DrawerActionRow.h"

#include "core/SpringValueAnimation.h"
#include "kit/DockCardBackground.h"
#include "kit/DockPointerModifier.h"
#include "kit/PanelDestructiveColor.h"
#include "kit/PanelSymbol.h"
#include "kit/WidgetTextStyle.h"
#include "model/ProfileKeys.h"
#include "settings/store/BackgroundKeys.h"
#include "settings/store/DockStyleKeys.h"
#include "settings/store/SettingsStore.h"
#include "tunewell/SettingsShownText.h"

#include <QApplication>
#include <QDrag>
#include <QGraphicsEffect>
#include <QHBoxLayout>
#include <QLineF>
#include <QLinearGradient>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

namespace quayline {

namespace {

// The static is created on first use, so it does not depend on the initialisation order of other
// globals. It starts empty, which makes the constructor fall back to PlainURLDrag.
DrawerActionRow::URLDragFactory& urlDragFactory() {
    static DrawerActionRow::URLDragFactory factory;
    return factory;
}

// Hands the URL out through a plain drag once the pointer moved past the start distance.
class PlainURLDrag final : public DockPointerModifier {
public:
    PlainURLDrag(QUrl url, std::function<void()> onDragStarted, QWidget* source)
        : m_url(std::move(url))
        , m_onDragStarted(std::move(onDragStarted))
        , m_source(source) {}

    // Returns true for just the move that starts the drag; presses and releases return false, so
    // the row goes on with its own handling. Clearing m_pressed at the start of a drag allows one
    // drag per press.
    bool pointerEvent(const DockPointerEvent& event) override {
        using Kind = DockPointerEvent::Kind;
        if (event.kind == Kind::press && event.button == Qt::LeftButton) {
            m_pressedAt = event.position;
            m_pressed = true;
            return false;
        }
        if (event.kind == Kind::release) m_pressed = false;
        if (event.kind != Kind::move || !m_pressed || !(event.buttons & Qt::LeftButton)) return false;
        // With a start distance of 10, a move by (6, 7) is about 9.2 long and is ignored, while
        // (6, 8) is exactly 10 and starts the drag.
        if (QLineF(m_pressedAt, event.position).length() < QApplication::startDragDistance()) return false;
        m_pressed = false;
        if (m_onDragStarted) m_onDragStarted();
        // The drag loop runs its own events: start it once the pointer handler has returned.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [source = m_source, url = m_url] {
                // The lambda holds copies rather than `this`, so it does not need the modifier to
                // be alive when the event loop reaches it. A source destroyed meanwhile, or a
                // button already let go, means no drag.
                if (!source || !(QGuiApplication::mouseButtons() & Qt::LeftButton)) return;
                auto* data = new QMimeData;
                data->setUrls({url});
                auto* drag = new QDrag(source.data());
                // The drag takes ownership of the mime data here.
                drag->setMimeData(data);
                drag->exec(Qt::CopyAction);
            },
            Qt::QueuedConnection);
        return true;
    }
    void cancelGesture() override { m_pressed = false; }

private:
    QUrl m_url;
    std::function<void()> m_onDragStarted;
    // Turns null when the widget is destroyed, which the queued drag start tests.
    QPointer<QWidget> m_source;
    QPointF m_pressedAt;
    bool m_pressed = false;
};

// On a move Qt reports no single `button`; the held ones are in `buttons`, which is why the drag
// source checks a different field for moves than for presses.
DockPointerEvent pointerEventOf(DockPointerEvent::Kind kind, const QMouseEvent& event) {
    DockPointerEvent pointer;
    pointer.kind = kind;
    pointer.position = event.position();
    pointer.globalPosition = event.globalPosition();
    pointer.button = event.button();
    pointer.buttons = event.buttons();
    pointer.modifiers = event.modifiers();
    return pointer;
}

} // namespace

// Draws the row scaled about its centre while a press shows; off (the row drawn directly) at full size.
class DrawerActionRow::PressEffect final : public QGraphicsEffect {
public:
    using QGraphicsEffect::QGraphicsEffect;

    // The tolerance keeps a spring that has almost settled from leaving the effect on: 1.00005
    // counts as full size, 0.98 does not.
    void setScale(double scale) {
        m_scale = scale;
        setEnabled(std::abs(scale - 1.0) > 1e-4);
        update();
    }

protected:
    void draw(QPainter* painter) override {
        QPoint offset;
        // The pixmap holds the row with its child widgets, so icon and labels shrink together with
        // the card. `offset` is where its top left corner belongs.
        const QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &offset);
        const QRectF bounds = boundingRect();
        painter->save();
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        // Moving the centre to the origin and back keeps it fixed while scaling. In a 200 wide row
        // at 0.98 the left edge moves from 0 to 100 - 98 = 2 and the right edge from 200 to 198.
        painter->translate(bounds.center());
        painter->scale(m_scale, m_scale);
        painter->translate(-bounds.center());
        painter->drawPixmap(offset, pixmap);
        painter->restore();
    }

private:
    double m_scale = 1;
};

// The icon column: a symbol in its colour, scaled about its centre, or an image fitted into the square.
class DrawerActionRow::Icon final : public QWidget {
public:
    Icon(DrawerActionRow* row, double side)
        : QWidget(row)
        , m_row(row) {
        const int pixels = int(std::lround(side));
        setFixedSize(pixels, pixels);
        // Pointer events over the icon go to the row, which handles them.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    // Neither this nor showImage schedules a repaint: the row's constructor calls them before the
    // first paint.
    void showSymbol(QString name, double scale) {
        m_symbol = std::move(name);
        m_scale = scale;
    }
    void showImage(QImage image) { m_image = std::move(image); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF box = rect();
        // An image wins over a symbol. A 64 × 32 image in a 22 pixel square is fitted to 22 × 11
        // and starts 5.5 down, so it sits centred.
        if (!m_image.isNull()) {
            QSizeF fitted = m_image.size().toSizeF();
            fitted.scale(box.size(), Qt::KeepAspectRatio);
            QRectF target(QPointF(), fitted);
            target.moveCenter(box.center());
            painter.drawImage(target, m_image);
            return;
        }
        if (m_symbol.isEmpty()) return;
        // A scale above 1 makes this box larger than the widget, whose edges then clip the symbol.
        QRectF symbolBox(QPointF(), box.size() * m_scale);
        symbolBox.moveCenter(box.center());
        // The colour is asked for at each paint, so after a palette change a plain update() of the
        // icon is enough.
        PanelSymbol::paint(painter, m_symbol, symbolBox, m_row->symbolColor());
    }

private:
    DrawerActionRow* m_row;
    QString m_symbol;
    double m_scale = 1;
    QImage m_image;
};

// One line of text, cut at the tail to its width; with a fade it fades out over `revealFadeWidth` points
// before a clear strip at its trailing edge. Its text stays whole for readers.
class DrawerActionRow::Text final : public QLabel {
public:
    // A name of any length is laid out and painted from its bounded prefix.
    Text(const QString& text, QWidget* parent)
        : QLabel(tunewell::shownText(text), parent) {
        setTextFormat(Qt::PlainText);
        // The layout ignores the text's own width and gives the label what is left, so a long
        // title is cut instead of widening the row.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    }

    void setClearTrailing(double clear) {
        if (clear == m_clear) return;
        m_clear = clear;
        update();
    }

    // Rounded up so that a fraction of a pixel does not cause a cut: an advance of 61.2 asks for
    // 62.
    QSize sizeHint() const override {
        const QFontMetricsF metrics(font());
        return {int(std::ceil(metrics.horizontalAdvance(text()))), int(std::ceil(metrics.height()))};
    }
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::TextAntialiasing);
        const QColor colour = palette().color(foregroundRole());
        const double width = this->width();
        // With width 200 and a clear strip of 40 the text is opaque up to 144 and gone from 160.
        // When the strip is wider than the label both ends clamp to 0; the end is then pushed to 1
        // so that the gradient keeps a length.
        if (m_clear > 0) {
            const double fadeEnd = std::max(0.0, width - m_clear);
            const double fadeStart = std::max(0.0, fadeEnd - revealFadeWidth);
            QLinearGradient fade(QPointF(fadeStart, 0), QPointF(std::max(fadeEnd, fadeStart + 1), 0));
            fade.setColorAt(0, colour);
            QColor clear = colour;
            clear.setAlphaF(0);
            fade.setColorAt(1, clear);
            painter.setPen(QPen(QBrush(fade), 1));
        } else {
            painter.setPen(colour);
        }
        const QFontMetricsF metrics(font());
        // Cut to the full width, not to the part left of the clear strip, so the ellipsis does not
        // jump when the trailing content appears.
        const QString shown = metrics.elidedText(text(), Qt::ElideRight, width);
        painter.setFont(font());
        painter.drawText(QRectF(rect()), int(Qt::AlignLeft | Qt::AlignVCenter) | Qt::TextSingleLine, shown);
    }

private:
    double m_clear = 0;
};

// Affects rows constructed afterwards; existing rows keep the drag source they were given. An
// empty factory brings back the plain drag.
void DrawerActionRow::setURLDragFactory(URLDragFactory factory) {
    urlDragFactory() = std::move(factory);
}

PanelTextStyle DrawerActionRow::currentPanelTextStyle() {
    return {SettingsStore::read(SettingsKeys::panelTextScale()), SettingsStore::read(SettingsKeys::panelTextColor())};
}

double DrawerActionRow::standardHeight() {
    const double scale = SettingsStore::read(SettingsKeys::panelTextScale());
    return std::max(22.0, std::ceil(13.0 * 1.25 * scale)) + 2.0 * SettingsStore::read(SettingsKeys::panelSpacing());
}

// In a native menu an icon size of 22 becomes 18 at scale 1, but stays 22 at scale 1.5, where the
// cap is 27.
double DrawerActionRow::iconSide(double iconSize, bool isNativeMenu, double textScale) {
    return isNativeMenu ? std::min(iconSize, 18.0 * textScale) : iconSize;
}

// Spacing 4 gives 3 in a native menu and 4 elsewhere; the two agree at spacing 2.
double DrawerActionRow::defaultVerticalPadding(const PanelSpacingMetrics& metrics) {
    return metrics.isNativeMenu ? metrics.spacing * 0.5 + 1 : metrics.spacing;
}

// Text style, colours and metrics are fixed here, so a later change of the text settings does not
// reach a row already built. The row becomes the parent of `iconView` and `trailing` and so
// deletes them with itself.
DrawerActionRow::DrawerActionRow(QString title, std::optional<QString> iconName, PanelSpacingMetrics spacingMetrics,
                                 std::function<void()> action, Options options, QWidget* parent)
    : QWidget(parent)
    , m_title(std::move(title))
    , m_iconName(std::move(iconName))
    , m_spacingMetrics(spacingMetrics)
    , m_action(std::move(action))
    , m_panelTextStyle(options.panelTextStyle.value_or(currentPanelTextStyle()))
    , m_tint(options.tint)
    , m_iconTint(options.iconTint)
    , m_isDestructive(options.isDestructive) {
    setAttribute(Qt::WA_Hover);
    setAccessibleName(m_title);
    m_hover = new SpringValueAnimation(0, this);
    connect(m_hover, &SpringValueAnimation::valueChanged, this, qOverload<>(&QWidget::update));

    auto* row = new QHBoxLayout(this);
    // Layout margins are whole pixels, with halves rounded up: spacing 4.5 gives 6.5 and so 7.
    const int horizontal = int(std::lround(m_spacingMetrics.spacing + 2));
    const int vertical = int(std::lround(options.verticalPadding.value_or(defaultVerticalPadding(m_spacingMetrics))));
    row->setContentsMargins(horizontal, vertical, horizontal, vertical);
    row->setSpacing(8);

    const double side = iconSide(options.iconSize, m_spacingMetrics.isNativeMenu, m_panelTextStyle.scale);
    const int sidePixels = int(std::lround(side));
    // The first match wins: a view, then a non-null image, then the symbol. A null image falls
    // through to the symbol, and a symbol dropped in a native menu falls through to the reserved
    // column.
    if (options.iconView) {
        m_iconKind = IconKind::view;
        options.iconView->setParent(this);
        options.iconView->setFixedSize(sidePixels, sidePixels);
        row->addWidget(options.iconView);
    } else if (options.image && !options.image->isNull()) {
        m_iconKind = IconKind::image;
        m_icon = new Icon(this, side);
        m_icon->showImage(*options.image);
        row->addWidget(m_icon);
    } else if (m_iconName && (!m_spacingMetrics.isNativeMenu || options.keepsSymbolInMenus)) {
        m_iconKind = IconKind::sfSymbol;
        m_icon = new Icon(this, side);
        m_icon->showSymbol(*m_iconName, options.iconScale);
        row->addWidget(m_icon);
    } else if (m_spacingMetrics.reservesIconColumn) {
        // An empty column as wide as an icon keeps the titles of rows with and without icons aligned.
        auto* column = new QWidget(this);
        // One pixel high, so the column takes up width without making the row taller.
        column->setFixedSize(sidePixels, 1);
        row->addWidget(column);
    }
    if (m_iconKind != IconKind::none || m_spacingMetrics.reservesIconColumn) m_iconColumnWidth = sidePixels;

    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    m_titleLabel = new Text(m_title, this);
    QFont font = options.titleFont.value_or(m_titleLabel->font());
    if (!options.titleFont) {
        // Qt rejects pixel sizes of 0 or less, so a tiny scale still gives 1. At scale 1.2 the
        // title is 15.6, rounded to 16.
        font.setPixelSize(std::max(1, int(std::lround(13.0 * m_panelTextStyle.scale))));
        font.setWeight(QFont::Medium);
    }
    m_titleLabel->setFont(font);
    texts->addWidget(m_titleLabel);
    if (options.subtitle && !options.subtitle->isEmpty()) {
        m_subtitleLabel = new Text(*options.subtitle, this);
        QFont subtitleFont = options.subtitleFont.value_or(m_subtitleLabel->font());
        if (!options.subtitleFont)
            subtitleFont.setPixelSize(std::max(1, int(std::lround(11.0 * m_panelTextStyle.scale))));
        m_subtitleLabel->setFont(subtitleFont);
        texts->addWidget(m_subtitleLabel);
    }
    // The stretch gives the texts all spare width, which pushes a trailing widget in the layout to
    // the row's edge.
    row->addLayout(texts, 1);

    m_trailing = options.trailing;
    // True only when there is a trailing widget; setHovered, placeTrailing and
    // revealedTrailingWidth rely on this to dereference m_trailing without a null check.
    m_revealsTrailingOnHover = options.revealsTrailingOnHover && m_trailing;
    if (m_trailing) {
        // Reparented after the icon and labels were created, it stacks above them, as the overlaid
        // form needs.
        m_trailing->setParent(this);
        if (m_revealsTrailingOnHover) {
            // Laid over the trailing edge, outside the layout: the title keeps its whole width until hovered.
            m_trailing->setVisible(false);
        } else {
            row->addSpacing(6);
            row->addWidget(m_trailing);
        }
    }
    // Must come after both labels exist, since it writes to their palettes.
    applyForeground();

    if (options.dragURL) {
        const URLDragFactory& factory = urlDragFactory();
        m_dragSource = factory ? factory(*options.dragURL, options.onDragStarted, this)
                               : std::make_unique<PlainURLDrag>(*options.dragURL, options.onDragStarted, this);
    } else {
        m_press = new SpringValueAnimation(1, this);
        m_pressEffect = new PressEffect(this);
        // Starts off, so a row at rest is painted directly and not through a pixmap.
        m_pressEffect->setEnabled(false);
        setGraphicsEffect(m_pressEffect);
        connect(m_press, &SpringValueAnimation::valueChanged, this,
                [this](double scale) { m_pressEffect->setScale(scale); });
    }
}

// Defined here, where DockPointerModifier is a complete type, as the unique_ptr to it needs for
// deletion.
DrawerActionRow::~DrawerActionRow() = default;

// Destructive beats the tint, the tint beats the text style's colour, and the palette comes last.
QColor DrawerActionRow::foregroundColor() const {
    if (m_isDestructive) return panelDestructiveColor(colorSchemeOf(palette()));
    if (m_tint) return *m_tint;
    if (m_panelTextStyle.color)
        return QColor::fromRgbF(float(m_panelTextStyle.color->red), float(m_panelTextStyle.color->green),
                                float(m_panelTextStyle.color->blue));
    return palette().color(QPalette::WindowText);
}

// An icon tint holds on a destructive row too, where just the title and subtitle turn to the
// destructive colour.
QColor DrawerActionRow::symbolColor() const {
    return m_iconTint.value_or(foregroundColor());
}

void DrawerActionRow::applyForeground() {
    const QColor foreground = foregroundColor();
    QPalette titlePalette = m_titleLabel->palette();
    titlePalette.setColor(QPalette::WindowText, foreground);
    m_titleLabel->setPalette(titlePalette);
    if (m_subtitleLabel) {
        QPalette subtitlePalette = m_subtitleLabel->palette();
        // Derived from the title's palette, so the subtitle is a secondary shade of the tint or
        // destructive colour as well.
        subtitlePalette.setColor(QPalette::WindowText, widgetForeground(titlePalette, WidgetForeground::secondary));
        m_subtitleLabel->setPalette(subtitlePalette);
    }
}

void DrawerActionRow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The null check covers palette changes that arrive before the constructor has made the
    // labels.
    if (event->type() == QEvent::PaletteChange && m_titleLabel) {
        // Only the row's own palette counts: the labels' palettes are derived from it.
        applyForeground();
        if (m_icon) m_icon->update();
    }
}

double DrawerActionRow::currentScale() const {
    return m_press ? m_press->value() : 1.0;
}

double DrawerActionRow::targetScale() const {
    return m_press ? m_press->target() : 1.0;
}

// A press counts as full opacity at once, while hover fades with its spring. The clamp is for a
// spring that swings past its target: 1.02 is drawn as 1.
double DrawerActionRow::cardOpacity() const {
    return std::clamp(std::max(m_hover->value(), m_isPressed ? 1.0 : 0.0), 0.0, 1.0);
}

namespace {
// A widget without a usable hint, such as a plain QWidget without a layout, counts with its
// current size. A hint of 40 × 16 with a minimum width of 48 gives 48 × 16.
QSize trailingSize(const QWidget& trailing) {
    const QSize hint = trailing.sizeHint();
    return (hint.isValid() ? hint : trailing.size())
        .expandedTo(trailing.minimumSize())
        .boundedTo(trailing.maximumSize());
}
} // namespace

// Follows the hover flag and not the spring, so the strip is cleared at once while the card is
// still fading in.
double DrawerActionRow::revealedTrailingWidth() const {
    return m_revealsTrailingOnHover && m_isHovered ? trailingSize(*m_trailing).width() : 0.0;
}

void DrawerActionRow::trigger() {
    if (isEnabled() && m_action) m_action();
}

// A drag row has no press spring and returns here, so m_isPressed stays false and its card is
// never drawn as pressed.
void DrawerActionRow::setPressed(bool pressed) {
    if (pressed == m_isPressed || !m_press) return;
    m_isPressed = pressed;
    m_press->animateTo(pressed ? pressScale : 1.0, SpringValueAnimation::scaledResponse(pressResponse), springDamping);
    update();
}

// The drag source sees every button before the filter below. Other buttons go to the base class,
// which lets the parent have them.
void DrawerActionRow::mousePressEvent(QMouseEvent* event) {
    if (m_dragSource) m_dragSource->pointerEvent(pointerEventOf(DockPointerEvent::Kind::press, *event));
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    m_pressedAt = event->position();
    setPressed(isEnabled());
}

// A true result means the drag has begun, and the row does nothing more with that move. Press
// feedback that has ended does not return when the pointer comes back, as only a new press sets
// it.
void DrawerActionRow::mouseMoveEvent(QMouseEvent* event) {
    if (m_dragSource && m_dragSource->pointerEvent(pointerEventOf(DockPointerEvent::Kind::move, *event))) return;
    // Moving more than 10 points off the press ends the press feedback; the click still counts on release.
    if (m_isPressed && QLineF(m_pressedAt, event->position()).length() > 10) setPressed(false);
}

void DrawerActionRow::mouseReleaseEvent(QMouseEvent* event) {
    if (m_dragSource) m_dragSource->pointerEvent(pointerEventOf(DockPointerEvent::Kind::release, *event));
    if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
    // Feedback ends wherever the button is let go; the action runs just for a release inside the
    // row.
    setPressed(false);
    if (rect().contains(event->position().toPoint())) trigger();
}

void DrawerActionRow::enterEvent(QEnterEvent*) {
    setHovered(true);
}

void DrawerActionRow::leaveEvent(QEvent*) {
    setHovered(false);
}

void DrawerActionRow::setHovered(bool hovered) {
    if (hovered == m_isHovered) return;
    // Set before placeTrailing, which reads it through revealedTrailingWidth; the callback comes
    // last and so sees the finished state.
    m_isHovered = hovered;
    m_hover->animateTo(hovered ? 1.0 : 0.0, SpringValueAnimation::scaledResponse(hoverResponse), springDamping);
    if (m_revealsTrailingOnHover) {
        m_trailing->setVisible(hovered);
        placeTrailing();
    }
    update();
    if (m_onHoverChanged) m_onHoverChanged(hovered);
}

void DrawerActionRow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeTrailing();
}

// Runs on resize and on each hover change, because the overlaid widget belongs to no layout.
void DrawerActionRow::placeTrailing() {
    if (!m_revealsTrailingOnHover) return;
    const QRect content = contentsRect().marginsRemoved(layout()->contentsMargins());
    const QSize hint = trailingSize(*m_trailing);
    const int trailingWidth = std::min(hint.width(), content.width());
    const int trailingHeight = std::min(hint.height(), height());
    // QRect::right() is the last pixel inside, hence the + 1. In a 200 wide row with side margins
    // of 6 it is 193, so a 40 wide widget starts at 154 and ends at 193.
    m_trailing->setGeometry(content.right() + 1 - trailingWidth, content.center().y() - trailingHeight / 2,
                            trailingWidth, trailingHeight);
    // The labels end at the same content edge as the trailing widget, so its width is also the
    // width to clear; 0 removes the fade.
    const double clear = revealedTrailingWidth();
    m_titleLabel->setClearTrailing(clear);
    if (m_subtitleLabel) m_subtitleLabel->setClearTrailing(clear);
}

void DrawerActionRow::paintEvent(QPaintEvent*) {
    // A disabled row shows no card even under the pointer. The children paint after this, on top
    // of the card.
    const double opacity = isEnabled() ? cardOpacity() : 0.0;
    if (opacity <= 0) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(opacity);
    DockCardBackground::Inputs card;
    card.state = m_isPressed ? DockCardState::focused : DockCardState::idle;
    card.isHovered = m_isHovered;
    card.cornerRadius = m_spacingMetrics.rowCornerRadius();
    DockCardBackground::paintCached(painter, QRectF(rect()), card, DockCardBackground::Colors::of(palette()));
}

} // namespace quayline
