/*
 * Draws the screenshots face, the capture face and the panel, and connects them to a
 * ScreenshotsModel and the capture functions. The painted views are plain values whose geometry
 * helpers work from the slot's size, and the capture buttons are painted and hit-tested with the
 * same rectangles. The live face and the live panel each own a model, start it when they come into
 * sight and stop it when they are hidden. Its signals lead to a repaint or to
 * ScreenshotsPanel::show(), which rebuilds the body or only updates the cells' images. Clicks in
 * the panel travel outward as callbacks.
 */
#include "widgets/files/ScreenshotsViews.h"

#include "kit/FittedFont.h"
#include "kit/PanelPalette.h"
#include "kit/PanelSymbol.h"
#include "kit/WidgetGlyphTile.h"
#include "kit/WidgetHoverButtonStyle.h"
#include "kit/WidgetPanelNotice.h"
#include "kit/WidgetTextStyle.h"
#include "platform/FileViewer.h"
#include "platform/Platform.h"
#include "widgets/files/FilesEmptyState.h"
#include "widgets/files/FilesToolkit.h"
#include "widgets/files/FilesWidgetTexts.h"
#include "widgets/framework/ScaledWidgetTextStyle.h"
#include "widgets/framework/WidgetPanel.h"
#include "widgets/framework/WidgetPanelSection.h"
#include "widgets/framework/WidgetTimeline.h"

#include <QApplication>
#include <QDrag>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace quayline {

namespace {

// A rounded tile with the thumbnail in it and a fine border along its inside.
void paintTile(QPainter& painter, const QRectF& box, double radius, const QImage* image, const QColor& primary,
               double borderWidth, double borderAlpha) {
    QPainterPath shape;
    shape.addRoundedRect(box, radius, radius);
    // The faint fill is all that shows inside the border while there is no thumbnail.
    painter.fillPath(shape, PanelPalette::withAlpha(primary, 0.06));
    if (image) {
        painter.save();
        // Intersecting keeps a clip the caller has already set; the save and restore around it
        // take the rounded clip away again before the border is drawn.
        painter.setClipPath(shape, Qt::IntersectClip);
        paintAspectFill(painter, *image, box);
        painter.restore();
    }
    // A stroke lies half on each side of its path, so the path moves in by half the width: a
    // border of 0.5 is drawn 0.25 inside the box and nothing spills over the edge. The radius
    // shrinks by the same amount to keep the corners parallel.
    const double inset = borderWidth / 2;
    QPainterPath border;
    border.addRoundedRect(box.adjusted(inset, inset, -inset, -inset), std::max(0.0, radius - inset),
                          std::max(0.0, radius - inset));
    painter.strokePath(border, QPen(PanelPalette::withAlpha(primary, borderAlpha), borderWidth));
}

// The font shrunk down to `minimumScale` to fit one line of `width`.
} // namespace

// The slot's proportions choose the number of tiles, and the number of items caps it. With a
// shorter side of 50, a length above 125 asks for three tiles and a tall slot above 75 for two;
// anything else gets one. With two screenshots, the long slot therefore shows two tiles.
int ScreenshotsDockView::tileCount() const {
    if (items.empty()) return 0;
    const double s = shorterSide();
    const double along = lengthAlong();
    int wanted = 1;
    if (along > 2.5 * s)
        wanted = 3;
    else if (isTall() && along > 1.5 * s)
        wanted = 2;
    return std::min<int>(wanted, int(items.size()));
}

bool ScreenshotsDockView::showsCaption() const {
    if (items.empty()) return false;
    const double s = shorterSide();
    const double along = lengthAlong();
    // A strip carries no caption, even when it holds one screenshot.
    if (along > 2.5 * s || (isTall() && along > 1.5 * s)) return false;
    // What is left is a single tile in a slot that is not tall: with a shorter side of 50, the
    // caption shows for lengths above 75 and up to 125.
    return along > 1.5 * s;
}

std::vector<QRectF> ScreenshotsDockView::tileRects() const {
    const int count = tileCount();
    if (count == 0) return {};
    const double w = layout.size.width();
    const double h = layout.size.height();
    const double s = shorterSide();
    const double along = lengthAlong();
    // The same thresholds as in tileCount() and showsCaption(). The three must change together, or
    // the tiles, their number and the caption no longer agree.
    const bool strip = along > 2.5 * s || (isTall() && along > 1.5 * s);
    if (!strip) return {QRectF(0, 0, w, h)};
    const double spacing = 0.08 * s;
    std::vector<QRectF> rects;
    if (isTall()) {
        const double side = (h - (count - 1) * spacing) / count;
        for (int i = 0; i < count; ++i)
            rects.emplace_back(0, i * (side + spacing), w, side);
    } else {
        // The gaps come off first and the tiles share the rest. A slot of 158 by 50 with three
        // tiles has gaps of 4, so each tile is (158 - 8) / 3 = 50 wide, at 0, 54 and 108, and the
        // last one ends exactly at 158. A lone tile in a strip takes the full width.
        const double side = (w - (count - 1) * spacing) / count;
        for (int i = 0; i < count; ++i)
            rects.emplace_back(i * (side + spacing), 0, side, h);
    }
    return rects;
}

std::optional<QString> ScreenshotsDockView::emptyText() const {
    return FilesEmptyState{QStringLiteral("camera.viewfinder"), std::nullopt, std::nullopt, layout}.shownText();
}

void ScreenshotsDockView::paint(QPainter& painter, const QPalette& palette) const {
    if (items.empty()) {
        // While the model is still loading, neither text is set; only a finished or failed listing
        // gives the empty face its words.
        FilesEmptyState empty{QStringLiteral("camera.viewfinder"), std::nullopt, std::nullopt, layout};
        if (status == ScreenshotsModel::Status::denied) {
            //: The screenshots face when the folder cannot be read
            empty.message = screenshotsText("No access to screenshots");
            //: The same, short
            empty.shortMessage = screenshotsText("No access");
        } else if (status == ScreenshotsModel::Status::ready) {
            //: The screenshots face of an empty folder
            empty.message = screenshotsText("No screenshots");
            //: The same, short
            empty.shortMessage = screenshotsText("None yet");
        }
        empty.paint(painter, palette);
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const double s = shorterSide();
    const QColor primary = widgetForeground(palette, WidgetForeground::primary);
    const std::vector<QRectF> rects = tileRects();
    // There are never more rectangles than items, because tileCount() is capped by them, so
    // items[i] is in range. A screenshot whose thumbnail has not come yet is painted as a bare
    // tile.
    for (size_t i = 0; i < rects.size(); ++i) {
        const auto found = thumbnails.constFind(items[i].identity());
        paintTile(painter, rects[i], 0.14 * s, found != thumbnails.constEnd() ? &*found : nullptr, primary, 0.5, 0.12);
    }
    if (showsCaption()) {
        const QString age = relativeDateText(items.front().date, now);
        const double padX = 0.08 * s;
        const double padY = 0.03 * s;
        const double inset = 0.07 * s;
        QFont font = widgetFont(scaledWidgetTextStyle(WidgetTextStyle::caption2, 0.6 * s), QFont::DemiBold);
        // The room for the text is the slot's width without the margins outside the capsule and
        // the padding inside it. With a width of 100 and a shorter side of 50 that is 100 - 7 - 8
        // = 85. The clamp keeps a tiny slot from giving a negative width.
        const double room = std::max(0.0, layout.size.width() - 2 * inset - 2 * padX);
        font = fittedFont(font, age, room, 0.7);
        const QFontMetricsF metrics(font);
        // The capsule hugs a short text and stops growing at `room`; a text that is too wide even
        // in the fitted font is elided to the same width when it is drawn.
        const double textWidth = std::min(room, metrics.horizontalAdvance(age));
        const QRectF capsule(inset, layout.size.height() - inset - metrics.height() - 2 * padY, textWidth + 2 * padX,
                             metrics.height() + 2 * padY);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 115));
        painter.drawRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(capsule.adjusted(padX, padY, -padX, -padY), Qt::AlignCenter | Qt::TextSingleLine,
                         metrics.elidedText(age, Qt::ElideRight, room));
    }
    painter.restore();
}

bool ScreenshotCaptureDockView::showsButtons() const {
    const double along = layout.isVertical ? layout.size.height() : layout.size.width();
    // Three buttons need a long slot: with a shorter side of 50, the length must exceed 125. At or
    // below that the face is one glyph tile, and buttonRects() is empty.
    return along > 2.5 * shorterSide();
}

std::vector<QRectF> ScreenshotCaptureDockView::buttonRects() const {
    if (!showsButtons()) return {};
    const double s = shorterSide();
    // A small margin keeps the buttons off the slot's edge. A slot of 162 by 50 leaves an inner
    // area of 158 by 46; with gaps of 4, each button is (158 - 8) / 3 = 50 wide, and they start at
    // 2, 56 and 110.
    const QRectF inner = QRectF(QPointF(0, 0), layout.size).adjusted(0.04 * s, 0.04 * s, -0.04 * s, -0.04 * s);
    const double spacing = 0.08 * s;
    const int count = int(ScreenshotCaptureModes::all().size());
    std::vector<QRectF> rects;
    if (isTall()) {
        const double side = (inner.height() - (count - 1) * spacing) / count;
        for (int i = 0; i < count; ++i)
            rects.emplace_back(inner.left(), inner.top() + i * (side + spacing), inner.width(), side);
    } else {
        const double side = (inner.width() - (count - 1) * spacing) / count;
        for (int i = 0; i < count; ++i)
            rects.emplace_back(inner.left() + i * (side + spacing), inner.top(), side, inner.height());
    }
    return rects;
}

// The rectangles are in the order of ScreenshotCaptureModes::all(), so an index into one is an
// index into the other. A point in the margin or in a gap between buttons belongs to no mode, and
// neither does any point when the face shows no buttons.
std::optional<ScreenshotCaptureMode> ScreenshotCaptureDockView::modeAt(QPointF point) const {
    const std::vector<QRectF> rects = buttonRects();
    for (size_t i = 0; i < rects.size(); ++i)
        if (rects[i].contains(point)) return ScreenshotCaptureModes::all()[qsizetype(i)];
    return std::nullopt;
}

QString ScreenshotCaptureDockView::glyphTitle() const {
    //: The capture face's title in a tall slot
    if (isTall()) return screenshotsText("Capture");
    //: The capture face's title
    return screenshotsText("Screenshot");
}

void ScreenshotCaptureDockView::paint(QPainter& painter, const QPalette& palette) const {
    if (!showsButtons()) {
        WidgetGlyphTile tile;
        tile.symbol = QStringLiteral("camera.viewfinder");
        tile.title = glyphTitle();
        tile.layout = layout;
        tile.paint(painter, QPointF(0, 0), palette);
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const double s = shorterSide();
    const QColor primary = widgetForeground(palette, WidgetForeground::primary);
    const std::vector<QRectF> rects = buttonRects();
    for (size_t i = 0; i < rects.size(); ++i) {
        const ScreenshotCaptureMode mode = ScreenshotCaptureModes::all()[qsizetype(i)];
        const QRectF box = rects[i];
        painter.setPen(Qt::NoPen);
        painter.setBrush(PanelPalette::withAlpha(primary, 0.07));
        painter.drawRoundedRect(box, 0.16 * s, 0.16 * s);
        const double symbol = 0.34 * s;
        const QString title = ScreenshotCaptureModes::title(mode);
        QFont font = widgetFont(scaledWidgetTextStyle(WidgetTextStyle::caption2, 0.8 * s), QFont::Medium);
        font = fittedFont(font, title, box.width() - 2, 0.6);
        // Without titles both the title's height and the gap are zero, so the formula below
        // centres the symbol alone.
        const double titleHeight = showsTitles() ? QFontMetricsF(font).height() : 0;
        const double gap = showsTitles() ? 0.06 * s : 0;
        // Symbol, gap and title are centred as one block. With a shorter side of 50 and a title 12
        // high, the block is 17 + 3 + 12 = 32, so it begins 16 above the button's centre.
        const double top = box.center().y() - (symbol + gap + titleHeight) / 2;
        PanelSymbol::paint(painter, ScreenshotCaptureModes::symbolName(mode),
                           QRectF(box.center().x() - symbol / 2, top, symbol, symbol), primary);
        if (showsTitles()) {
            painter.setFont(font);
            painter.setPen(primary);
            painter.drawText(QRectF(box.left() + 1, top + symbol + gap, box.width() - 2, titleHeight),
                             Qt::AlignCenter | Qt::TextSingleLine,
                             QFontMetricsF(font).elidedText(title, Qt::ElideRight, box.width() - 2));
        }
    }
    painter.restore();
}

ScreenshotsLiveDockView::ScreenshotsLiveDockView(const BuiltInWidgetContext& context, QObject* parent)
    : BuiltInWidgetFace(parent)
    , m_context(context)
    , m_model(std::make_unique<ScreenshotsModel>(FilesPlatform::installed()))
    , m_size(context.size) {
    connect(m_model.get(), &ScreenshotsModel::itemsChanged, this, &BuiltInWidgetFace::repaintRequested);
    connect(m_model.get(), &ScreenshotsModel::thumbnailsChanged, this, &BuiltInWidgetFace::repaintRequested);
    connect(m_model.get(), &ScreenshotsModel::statusChanged, this, &BuiltInWidgetFace::repaintRequested);
    // Without both a clock and a scheduler there is no timeline, and view() takes the time from
    // elsewhere.
    if (m_context.services.clock && m_context.services.scheduler)
        m_timeline = widgetTimeline(*this, *m_context.services.clock, *m_context.services.scheduler, 60);
    connect(&visibility(), &WidgetVisibilityView::visibilityChanged, this, [this](bool visible) {
        if (!visible) {
            m_model->stop();
            return;
        }
        // Three is the most that tileCount() can ask for. The thumbnails are requested for the
        // longer side of the last painted size, or of the context's size before the first paint.
        m_model->start(3, std::max(m_size.width(), m_size.height()));
    });
}

ScreenshotsLiveDockView::~ScreenshotsLiveDockView() {
    m_model->stop();
}

ScreenshotsDockView ScreenshotsLiveDockView::view() const {
    // The timeline's date comes first, then the clock service, then the system time, so the
    // caption's age is reckoned from a valid time even when the services are absent.
    QDateTime now = m_timeline ? m_timeline->date() : QDateTime();
    if (!now.isValid())
        now = m_context.services.clock ? m_context.services.clock->wallNow() : QDateTime::currentDateTime();
    return {m_model->items(), m_model->thumbnails(), m_model->status(), m_context.layout(), now};
}

void ScreenshotsLiveDockView::paint(QPainter& painter, const QSizeF& size) {
    m_size = size;
    ScreenshotsDockView face = view();
    // The size being painted replaces the one from the context, which this class does not update;
    // the rest of the layout stays.
    face.layout.size = size;
    face.paint(painter, QGuiApplication::palette());
}

ScreenshotCaptureFace::ScreenshotCaptureFace(const BuiltInWidgetContext& context,
                                             std::function<void(ScreenshotCaptureMode)> onCapture, QObject* parent)
    : BuiltInWidgetFace(parent)
    , m_context(context)
    , m_onCapture(std::move(onCapture)) {}

void ScreenshotCaptureFace::paint(QPainter& painter, const QSizeF& size) {
    // The size is kept in the context because handleEvent() builds its view from it: a press is
    // then tested against the buttons as they were last painted.
    m_context.size = size;
    view().paint(painter, QGuiApplication::palette());
}

// A click takes a press and a release on the same button. The press is claimed only when it hits a
// button; presses elsewhere, and all events while the face is a single glyph, are returned as
// unhandled.
bool ScreenshotCaptureFace::handleEvent(const BuiltInWidgetFaceEvent& event) {
    const ScreenshotCaptureDockView face = view();
    if (!face.showsButtons()) return false;
    switch (event.type) {
    case BuiltInWidgetFaceEvent::Type::press:
        m_pressed = face.modeAt(event.position);
        return m_pressed.has_value();
    case BuiltInWidgetFaceEvent::Type::release: {
        // Taking the value out also ends the press, so the state is already clear when the
        // callback runs.
        const std::optional<ScreenshotCaptureMode> pressed = std::exchange(m_pressed, std::nullopt);
        if (!pressed) return false;
        // Letting go over another button or a gap captures nothing, yet the release still counts
        // as handled because its press was.
        if (face.modeAt(event.position) == pressed && m_onCapture) m_onCapture(*pressed);
        return true;
    }
    case BuiltInWidgetFaceEvent::Type::leave:
        // Once the pointer has left the face, the press is forgotten, and a later release captures
        // nothing.
        m_pressed.reset();
        return false;
    default:
        return false;
    }
}

namespace {

// A round action of a grid cell: its symbol in white on a dark disc.
class CellActionButton : public QAbstractButton {
public:
    // As a button inside the cell, it takes the left press for itself, so copying or trashing a
    // screenshot does not also click the cell and open the file.
    CellActionButton(QString symbol, const QString& title, std::function<void()> action, QWidget* parent)
        : QAbstractButton(parent)
        , m_symbol(std::move(symbol)) {
        setFixedSize(20, 20);
        setToolTip(title);
        setAccessibleName(title);
        setCursor(Qt::ArrowCursor);
        connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] {
            if (action) action();
        });
    }
    const QString& symbol() const { return m_symbol; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 140));
        painter.drawEllipse(QRectF(rect()));
        const double side = widgetTextSize(WidgetTextStyle::caption);
        PanelSymbol::paint(painter, m_symbol, QRectF((width() - side) / 2, (height() - side) / 2, side, side),
                           Qt::white);
    }

private:
    QString m_symbol;
};

// The face of a capture button of the panel: the mode's symbol over its title.
class CaptureButtonLabel : public QWidget {
public:
    explicit CaptureButtonLabel(ScreenshotCaptureMode mode)
        : m_mode(mode) {
        // The label lies over the real button; letting mouse events through is what makes the
        // button beneath get the hover and the click.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    QSize sizeHint() const override {
        const QFontMetricsF caption(widgetFont(WidgetTextStyle::caption));
        // Top margin, symbol band, gap, title and bottom margin. A caption 14.2 high gives 51.2,
        // rounded up to 52 so the title is not cut. paintEvent() places its parts with the same
        // numbers, so both must change together.
        return {60, int(std::ceil(6 + 22 + 3 + caption.height() + 6))};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor primary = widgetForeground(palette(), WidgetForeground::primary);
        const double symbol = widgetTextSize(WidgetTextStyle::title3);
        // The symbol is centred in the 22-high band: at a size of 16 it starts at 6 + 3 = 9.
        PanelSymbol::paint(painter, ScreenshotCaptureModes::symbolName(m_mode),
                           QRectF((width() - symbol) / 2, 6 + (22 - symbol) / 2, symbol, symbol), primary);
        const QFont font = widgetFont(WidgetTextStyle::caption);
        painter.setFont(font);
        painter.setPen(primary);
        const QString title = ScreenshotCaptureModes::title(m_mode);
        painter.drawText(QRectF(0, 6 + 22 + 3, width(), QFontMetricsF(font).height()),
                         Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
                         QFontMetricsF(font).elidedText(title, Qt::ElideRight, width()));
    }

private:
    ScreenshotCaptureMode m_mode;
};

} // namespace

ScreenshotGridCell::ScreenshotGridCell(ScreenshotItem item, QImage image, std::function<void()> onOpen,
                                       const Actions& actions, QWidget* parent)
    : QAbstractButton(parent)
    , m_item(std::move(item))
    , m_image(std::move(image)) {
    setFixedSize(cellWidth, cellHeight);
    setToolTip(QFileInfo(m_item.url.toLocalFile()).fileName());
    connect(this, &QAbstractButton::clicked, this, [onOpen = std::move(onOpen)] {
        if (onOpen) onOpen();
    });
    const QUrl url = m_item.url;
    // Turns an action that takes a URL into one that takes nothing. The closure copies both the
    // action and the URL, since `actions` is only a reference for the length of the constructor.
    const auto bound = [url](const std::function<void(const QUrl&)>& action) {
        return [action, url] {
            if (action) action(url);
        };
    };
    //: Copies a screenshot to the clipboard
    m_actions.append(
        new CellActionButton(QStringLiteral("doc.on.doc"), screenshotsText("Copy"), bound(actions.copy), this));
    // The middle button exists only when there is a way to reveal the file. Copy and trash are
    // added regardless, and an empty action makes their click do nothing.
    if (actions.reveal)
        m_actions.append(
            new CellActionButton(QStringLiteral("magnifyingglass"), actions.revealTitle, bound(actions.reveal), this));
    //: Moves a screenshot to the Trash
    m_actions.append(
        new CellActionButton(QStringLiteral("trash"), screenshotsText("Move to Trash"), bound(actions.trash), this));
    // The buttons are placed from the right edge inward, last one first, so the trash stays in the
    // corner whether there are two or three. In a cell 100 wide they would start at 77, 55 and 33.
    int right = cellWidth - 3;
    for (qsizetype i = m_actions.size() - 1; i >= 0; --i) {
        m_actions[i]->move(right - 20, 3);
        right -= 20 + 2;
        m_actions[i]->hide();
    }
}

void ScreenshotGridCell::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QColor primary = widgetForeground(palette(), WidgetForeground::primary);
    paintTile(painter, QRectF(rect()), 7, m_image.isNull() ? nullptr : &m_image, primary, m_hovered ? 1 : 0.5,
              m_hovered ? 0.3 : 0.1);
}

void ScreenshotGridCell::enterEvent(QEnterEvent* event) {
    QAbstractButton::enterEvent(event);
    setHovered(true);
}

void ScreenshotGridCell::leaveEvent(QEvent* event) {
    QAbstractButton::leaveEvent(event);
    setHovered(false);
}

// The early return saves repaints when the state is unchanged. Moving from the picture onto one of
// the action buttons stays within the cell, so the buttons do not vanish under the pointer.
void ScreenshotGridCell::setHovered(bool hovered) {
    if (m_hovered == hovered) return;
    m_hovered = hovered;
    for (QAbstractButton* action : m_actions)
        action->setVisible(hovered);
    update();
}

void ScreenshotGridCell::mousePressEvent(QMouseEvent* event) {
    m_pressPosition = event->position().toPoint();
    QAbstractButton::mousePressEvent(event);
}

void ScreenshotGridCell::mouseMoveEvent(QMouseEvent* event) {
    // A move becomes a drag only with the left button held and far enough from the press, measured
    // as the horizontal plus the vertical distance. With a start distance of 10, a move of 6 and 5
    // is enough; less is left to the button, so a slightly shaky click still opens the file.
    if (!(event->buttons() & Qt::LeftButton) ||
        (event->position().toPoint() - m_pressPosition).manhattanLength() < QApplication::startDragDistance()) {
        QAbstractButton::mouseMoveEvent(event);
        return;
    }
    // Releasing the button's pressed state first keeps the end of the drag from counting as a
    // click that opens the file.
    setDown(false);
    auto* data = new QMimeData;
    data->setUrls({m_item.url});
    auto* drag = new QDrag(this);
    // The drag takes ownership of the data.
    drag->setMimeData(data);
    // The picture under the pointer keeps its proportions within 64 by 64: an image of 1600 by 900
    // becomes 64 by 36.
    if (!m_image.isNull()) drag->setPixmap(QPixmap::fromImage(m_image.scaled(64, 64, Qt::KeepAspectRatio)));
    // Copying is the only action offered, so a drop target is not invited to move the file out of
    // the folder.
    drag->exec(Qt::CopyAction);
}

ScreenshotsPanel::ScreenshotsPanel(Services services, QWidget* parent)
    : QWidget(parent)
    , m_services(std::move(services)) {
    auto* buttons = new QWidget;
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    for (ScreenshotCaptureMode mode : ScreenshotCaptureModes::all()) {
        auto* button = new WidgetHoverButtonBody(new CaptureButtonLabel(mode), WidgetHoverButtonStyle{8, false, 0.14});
        button->setToolTip(ScreenshotCaptureModes::title(mode));
        button->setAccessibleName(ScreenshotCaptureModes::title(mode));
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        connect(button, &QAbstractButton::clicked, this, [this, mode] {
            if (m_services.onCapture) m_services.onCapture(mode);
        });
        row->addWidget(button, 1);
        m_captureButtons.append(button);
    }
    // The body is the part that show() empties and fills again; the capture buttons and the
    // section header are built once and stay.
    m_body = new QWidget;
    auto* bodyLayout = new QVBoxLayout(m_body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->setSpacing(0);
    //: The screenshots panel's section header
    auto* section = new WidgetPanelSection(screenshotsText("Recent Screenshots"), false, m_body);
    auto* panel = new WidgetPanel(318, 360, std::nullopt, std::nullopt, {buttons, section}, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel);
    // Fills the body before any model has reported. m_hasShown lets this first call through to the
    // building part, where the comparison with the current content alone could stop it.
    show({}, {}, ScreenshotsModel::Status::loading);
}

void ScreenshotGridCell::setImage(QImage image) {
    m_image = std::move(image);
    update();
}

void ScreenshotsPanel::show(const std::vector<ScreenshotItem>& items, const QHash<QString, QImage>& thumbnails,
                            ScreenshotsModel::Status status) {
    // Denied wins over everything, and items at hand win over the loading state. The model signals
    // its items before its status, so a first listing already shows as a grid while the status
    // still says loading.
    const Content content = status == ScreenshotsModel::Status::denied  ? Content::denied
                            : !items.empty()                            ? Content::grid
                            : status == ScreenshotsModel::Status::ready ? Content::empty
                                                                        : Content::loading;
    // Both content and items must match. When a denied folder becomes readable, the new items
    // arrive while the status is still denied; the status change then brings the same items but
    // other content, and the grid has to be built.
    if (m_hasShown && content == m_content && items == m_shownItems) {
        // The same screenshots: each cell takes its thumbnail and keeps its hover and buttons.
        for (ScreenshotGridCell* cell : cells()) {
            // Comparing cache keys limits the repaint to cells whose picture changed. A thumbnail
            // that is missing from the hash leaves the cell's present picture alone.
            const auto found = thumbnails.constFind(cell->item().identity());
            if (found != thumbnails.constEnd() && found->cacheKey() != cell->imageKey()) cell->setImage(*found);
        }
        return;
    }
    m_hasShown = true;
    m_content = content;
    m_shownItems = items;
    QLayout* layout = m_body->layout();
    removeLayoutItems(layout);
    // cells() goes through this pointer, so it is cleared with the old body; it stays null in
    // every state but the grid.
    m_scroll = nullptr;
    switch (content) {
    case Content::loading:
        layout->addWidget(filesProgressArea(80));
        return;
    case Content::denied:
        //: The screenshots panel when the folder cannot be read
        layout->addWidget(new WidgetPanelNotice({QStringLiteral("lock"),
                                                 screenshotsText("No access to screenshots"),
                                                 //: The explanation under it
                                                 screenshotsText("Quayline Pro cannot read the screenshot folder. "
                                                                 "Check that it exists and that you may open it."),
                                                 std::nullopt,
                                                 {},
                                                 12,
                                                 8}));
        return;
    case Content::empty:
        //: The screenshots panel of an empty folder
        layout->addWidget(new WidgetPanelNotice({QStringLiteral("camera.viewfinder"),
                                                 screenshotsText("No screenshots yet"),
                                                 std::nullopt,
                                                 std::nullopt,
                                                 {},
                                                 12,
                                                 8}));
        return;
    case Content::grid:
        break;
    }
    auto* grid = new QWidget;
    auto* gridLayout = new QGridLayout(grid);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->setHorizontalSpacing(6);
    gridLayout->setVerticalSpacing(6);
    constexpr int columns = 3;
    for (size_t i = 0; i < items.size(); ++i) {
        const ScreenshotItem item = items[i];
        const auto found = thumbnails.constFind(item.identity());
        // The click closure holds copies of the callback and the item, so it does not depend on
        // the vector passed to show().
        auto* cell = new ScreenshotGridCell(
            item, found != thumbnails.constEnd() ? *found : QImage(),
            [open = m_services.onOpen, item] {
                if (open) open(item);
            },
            m_services.actions);
        // Row and column follow from the index: item 4 goes to row 1, column 1, counted from zero.
        gridLayout->addWidget(cell, int(i) / columns, int(i) % columns, Qt::AlignCenter);
    }
    // Rounds up to whole rows: 7 items give (7 + 2) / 3 = 3. The height is then three cells and
    // two gaps of 6, or gridMaxHeight if that is less.
    const int rows = (int(items.size()) + columns - 1) / columns;
    m_scroll = filesRowList(grid, 1, std::min(gridMaxHeight, rows * ScreenshotGridCell::cellHeight + (rows - 1) * 6),
                            gridMaxHeight);
    layout->addWidget(m_scroll);
}

QList<ScreenshotGridCell*> ScreenshotsPanel::cells() const {
    if (!m_scroll || !m_scroll->widget()) return {};
    return m_scroll->widget()->findChildren<ScreenshotGridCell*>(Qt::FindDirectChildrenOnly);
}

ScreenshotsLivePanel::ScreenshotsLivePanel(const BuiltInWidgetContext& context, std::function<void()> dismiss,
                                           QWidget* parent)
    : QWidget(parent)
    , m_model(std::make_unique<ScreenshotsModel>(FilesPlatform::installed())) {
    ScreenshotsPanel::Services services;
    // Opening goes through the platform's file viewer; without a platform nothing is opened, but
    // the panel is still dismissed.
    services.onOpen = [dismiss](const ScreenshotItem& item) {
        if (platform::Platform* platform = FilesPlatform::installed())
            platform->fileViewer().openWithDefaultApplication(item.url, {});
        if (dismiss) dismiss();
    };
    platform::Scheduler* scheduler = context.services.scheduler;
    services.onCapture = [dismiss, scheduler](ScreenshotCaptureMode mode) {
        // The panel goes first, so that it is not in the picture.
        if (dismiss) dismiss();
        // The delay gives the dismissed panel time to leave the screen. The scheduled call holds
        // only the mode, so it works without the panel; with no scheduler the capture begins at
        // once.
        if (scheduler)
            scheduler->scheduleAfter(captureDelay, [mode] { captureScreenshot(mode); });
        else
            captureScreenshot(mode);
    };
    services.actions.copy = [](const QUrl& url) { copyScreenshotToPasteboard(url); };
    services.actions.trash = [](const QUrl& url) { moveScreenshotToTrash(url); };
    // Leaving `reveal` empty when the service is absent is what makes the cells omit that button.
    // The title may be an empty string if only the action is provided.
    if (context.services.revealInFileManager) {
        services.actions.reveal = context.services.revealInFileManager;
        services.actions.revealTitle =
            context.services.fileManagerRevealTitle ? context.services.fileManagerRevealTitle() : QString();
    }
    m_panel = new ScreenshotsPanel(std::move(services), this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_panel);
    // All three signals lead to the same full call; show() itself works out whether to rebuild or
    // to hand over new thumbnails. It reads the model afresh each time, so the order of the
    // signals does not matter to it.
    const auto refresh = [this] { m_panel->show(m_model->items(), m_model->thumbnails(), m_model->status()); };
    connect(m_model.get(), &ScreenshotsModel::itemsChanged, this, refresh);
    connect(m_model.get(), &ScreenshotsModel::thumbnailsChanged, this, refresh);
    connect(m_model.get(), &ScreenshotsModel::statusChanged, this, refresh);
}

ScreenshotsLivePanel::~ScreenshotsLivePanel() {
    m_model->stop();
}

void ScreenshotsLivePanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Twelve screenshots fill four rows of three. Each showing lists the folder again, and only
    // items without a thumbnail have one loaded.
    m_model->start(12, 96);
}

void ScreenshotsLivePanel::hideEvent(QHideEvent* event) {
    // Stopping drops the watcher and any late results but keeps the items, so the next showing
    // begins with the last known grid.
    m_model->stop();
    QWidget::hideEvent(event);
}

} // namespace quayline
