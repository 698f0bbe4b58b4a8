/*
 * Shows synced lyrics as a card with the current line above a fading list of the lines to come, or
 * a note while loading or without lyrics. Signals from the lyrics service lead to a refresh, which
 * lays out the rows anew and, when only the line moved, starts a motion from where the rows stand
 * at that moment. Painting blends the old and new layouts by the motion's progress, from 0 to 1.
 * The outer widget just hosts the pane and passes questions on to it.
 */
#include "widgets/media/MediaLyricsView.h"

#include "core/ScaledAnimations.h"
#include "core/SpringValueAnimation.h"
#include "kit/DrawerContainer.h"
#include "kit/WidgetRestingGlyph.h"
#include "kit/WidgetTextStyle.h"
#include "widgets/media/LyricsService.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <map>
#include <memory>

namespace quayline {

namespace {

constexpr double cardInset = 8;
constexpr double cardPaddingX = 12;
constexpr double cardPaddingY = 10;
constexpr double listInsetX = 20;
constexpr double listTopInset = 6;
constexpr double rowSpacing = 6;
// Rows on their way out are drawn while they can be seen, and no more of them than this.
constexpr double minimumLeavingOpacity = 0.02;
// Counts the leaving rows only; rows of the current layout are not limited by it.
constexpr size_t leavingRowLimit = 4;

QColor primary(double opacity) {
    QColor colour = QGuiApplication::palette().color(QPalette::WindowText);
    // Scales the palette colour's own alpha instead of replacing it, so a translucent text colour
    // stays proportionally fainter.
    colour.setAlphaF(std::clamp(opacity, 0.0, 1.0) * colour.alphaF());
    return colour;
}

QFont cardFont() {
    return widgetFont(WidgetTextStyle::body, QFont::Bold);
}

QFont rowFont() {
    return widgetFont(WidgetTextStyle::subheadline, QFont::Medium);
}

// How much of a line is laid out: enough characters to fill `maxLines` lines of the narrowest glyphs a text
// normally has, so a line of any length costs no more than what can be shown of it.
qsizetype laidOutLength(const QString& text, const QFont& font, double width, int maxLines) {
    // A quarter of the average width stands for the narrowest glyph, and never less than 1. With
    // an average of 8 and a width of 200 that is 2, hence 100 + 8 characters a line and 216 for
    // two lines.
    const double narrowest = std::max(1.0, QFontMetricsF(font).averageCharWidth() / 4);
    const qsizetype perLine = qsizetype(std::ceil(std::max(1.0, width) / narrowest)) + 8;
    qsizetype length = std::min<qsizetype>(text.size(), perLine * std::max(1, maxLines));
    // Never between the halves of a surrogate pair.
    if (length < text.size() && length > 0 && text[length - 1].isHighSurrogate()) --length;
    return length;
}

// Lays the text out in `width`, keeping at most `maxLines` lines, the last of a cut text elided.
struct WrappedText {
    WrappedText(const QString& text, const QFont& font, double width, int maxLines)
        : layout(text.left(laidOutLength(text, font, width, maxLines)), font) {
        // Text dropped before layout counts as cut too, even when what remains fits into the
        // allowed lines.
        cut = layout.text().size() < text.size();
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        double y = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // One line beyond the limit is created just to learn that there is more text. It gets
            // neither width nor position, and the kept count leaves it out.
            if (layout.lineCount() > maxLines) {
                cut = true;
                break;
            }
            line.setLineWidth(width);
            line.setPosition(QPointF(0, y));
            y += line.height();
        }
        layout.endLayout();
        const int kept = std::min(layout.lineCount(), maxLines);
        lines = kept;
        height = 0;
        for (int i = 0; i < kept; ++i)
            height += layout.lineAt(i).height();
        // An empty text still takes up one line's height, so its row does not collapse.
        if (kept == 0) height = QFontMetricsF(font).height();
        this->width = width;
        this->font = font;
        if (cut && kept > 0) {
            // Elision starts from everything laid out after the last kept line's beginning, not
            // from that line alone: the line by itself fits the width and would get no ellipsis.
            const QTextLine last = layout.lineAt(kept - 1);
            elidedLast =
                QFontMetricsF(font).elidedText(layout.text().mid(last.textStart()).simplified(), Qt::ElideRight, width);
        }
    }

    // Draws in the painter's current pen, which the caller sets first. The elided line is drawn as
    // plain text, whose origin is the baseline, hence the added ascent.
    void draw(QPainter& painter, QPointF origin) const {
        for (int i = 0; i < lines; ++i) {
            const QTextLine line = layout.lineAt(i);
            if (cut && i == lines - 1) {
                painter.setFont(font);
                painter.drawText(QPointF(origin.x(), origin.y() + line.y() + line.ascent()), elidedLast);
            } else {
                line.draw(&painter, origin);
            }
        }
    }

    QTextLayout layout;
    QFont font;
    QString elidedLast;
    double width = 0;
    double height = 0;
    int lines = 0;
    bool cut = false;
};

using SharedWrappedText = std::shared_ptr<const WrappedText>;

double lerp(double from, double to, double t) {
    return from + (to - from) * t;
}

QRectF lerp(const QRectF& from, const QRectF& to, double t) {
    return QRectF(lerp(from.x(), to.x(), t), lerp(from.y(), to.y(), t), lerp(from.width(), to.width(), t),
                  lerp(from.height(), to.height(), t));
}

} // namespace

// The painted face. Rows are matched by their line's timestamp between the layout before a change of line and
// the one after it, so a line slides from the list into the card.
class MediaLyricsView::Pane : public QWidget {
public:
    // The pane keeps a reference to the lyrics service and asks it for state whenever it lays out
    // or paints, so the service must outlive the pane. The motion starts at 1, which means
    // settled, and the closing refresh shows the present state without moving anything.
    Pane(MediaLyricsView& view, LyricsService& lyrics, double height)
        : QWidget(&view)
        , m_lyrics(lyrics)
        , m_motion(std::make_unique<SpringValueAnimation>(1)) {
        setFixedHeight(int(std::round(height)));
        setAttribute(Qt::WA_OpaquePaintEvent, false);
        connect(m_motion.get(), &SpringValueAnimation::valueChanged, this, qOverload<>(&QWidget::update));
        m_spinner.setInterval(16);
        connect(&m_spinner, &QTimer::timeout, this, [this] {
            // Six degrees every 16 ms make a full turn in 60 steps, a little under a second.
            m_spinnerAngle = std::fmod(m_spinnerAngle + 6, 360);
            update();
        });
        connect(&lyrics, &LyricsService::isLoadingChanged, this, [this] { refresh(false); });
        connect(&lyrics, &LyricsService::currentLyricsChanged, this, [this] { refresh(false); });
        connect(&lyrics, &LyricsService::currentLineIndexChanged, this, [this] { refresh(true); });
        refresh(false);
    }

    Face face() const {
        // Loading is asked first: lyrics that arrive just before the loading flag drops are not
        // shown until it does.
        if (m_lyrics.isLoading()) return Face::loading;
        if (m_lyrics.currentLyrics() && !m_lyrics.currentLyrics()->lines.empty()) return Face::lyrics;
        return Face::empty;
    }

    const std::vector<Row>& settledRows() const { return m_settledRows; }
    bool isMoving() const { return m_motion->isMoving(); }
    std::vector<Row> rowsDrawnNow() const {
        std::vector<Row> rows;
        for (const Drawn& item : drawnRows())
            rows.push_back(item.row);
        return rows;
    }

protected:
    void resizeEvent(QResizeEvent*) override {
        // Frames laid out for the old width are no starting point for rows of the new one.
        m_previous.clear();
        setShown(laidOut(width()));
    }

    void wheelEvent(QWheelEvent* event) override {
        if (face() != Face::lyrics) return QWidget::wheelEvent(event);
        double bottom = 0;
        for (const Drawn& laid : m_shown)
            bottom = std::max(bottom, laid.row.frame.bottom());
        const double room = std::max(0.0, bottom - height() + rowSpacing);
        // A usual wheel notch of 120 moves the list by 30. Turning the wheel down gives a negative
        // delta, which increases the scroll.
        m_scroll = std::clamp(m_scroll - event->angleDelta().y() / 4.0, 0.0, room);
        update();
        event->accept();
    }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        switch (face()) {
        case Face::loading:
            paintLoading(painter);
            break;
        case Face::empty:
            paintEmpty(painter);
            break;
        case Face::lyrics:
            paintLyrics(painter);
            break;
        }
    }

private:
    struct Drawn {
        Row row;
        QRectF card; // the card's background, for the card's row
        SharedWrappedText text;
    };

    // The card holds as many lines as the pane can show and one more: what lies below the pane is never drawn.
    int cardLineLimit() const {
        return int(std::ceil(std::max(1, height()) / QFontMetricsF(cardFont()).lineSpacing())) + 1;
    }

    // Builds the rows for the service's present state in pane coordinates, before any scrolling.
    // The card comes first if the index points at a line, and the list begins below it. Outside
    // the lyrics face the result is empty, which also leaves the next change of line nothing to
    // start a motion from.
    std::vector<Drawn> laidOut(double width) const {
        std::vector<Drawn> rows;
        const std::optional<SyncedLyrics>& lyrics = m_lyrics.currentLyrics();
        if (!lyrics || face() != Face::lyrics) return rows;
        const std::vector<LyricLine>& lines = lyrics->lines;
        const int index = m_lyrics.currentLineIndex();
        const bool hasCurrent = index >= 0 && index < int(lines.size());
        double listTop = 0;
        if (hasCurrent) {
            // Inset and padding add up to 20 on each side, the same as the list's inset, so card
            // text and list rows share their left edge and width. A line moving between them
            // changes only its height and vertical place.
            const double textWidth = std::max(1.0, width - 2 * cardInset - 2 * cardPaddingX);
            auto text =
                std::make_shared<const WrappedText>(lines[size_t(index)].text, cardFont(), textWidth, cardLineLimit());
            const QRectF frame(cardInset + cardPaddingX, cardInset + cardPaddingY, textWidth, text->height);
            rows.push_back({{lines[size_t(index)].timestamp, lines[size_t(index)].text, frame, 1.0, 0, true},
                            cardBackground(frame),
                            std::move(text)});
            // This is the bottom of the card's background. For text 20 high the frame runs from 18
            // to 38, the card ends at 48 and the first list row starts at 54.
            listTop = frame.bottom() + cardPaddingY;
        }
        const double rowWidth = std::max(1.0, width - 2 * listInsetX);
        double y = listTop + listTopInset;
        const int first = hasCurrent ? index + 1 : int(lines.size());
        for (int i = first; i < int(lines.size()); ++i) {
            auto text = std::make_shared<const WrappedText>(lines[size_t(i)].text, rowFont(), rowWidth, listLineLimit);
            // Read before the text is moved into the row, because the moved-from pointer is null
            // afterwards.
            const double rowHeight = text->height;
            rows.push_back(
                {{lines[size_t(i)].timestamp, lines[size_t(i)].text, QRectF(listInsetX, y, rowWidth, rowHeight),
                  upcomingOpacity(i - first), listLineLimit, false},
                 {},
                 std::move(text)});
            y += rowHeight + rowSpacing;
            if (y - m_scroll > height() + 200) break; // the rest lies far below the pane
        }
        // Holds when the current line is the last one. The closing row has no timestamp, so it is
        // never matched with an earlier row and fades in where it stands.
        if (first >= int(lines.size())) {
            //: Shown below the last lyric line
            const QString end = QCoreApplication::translate("Quayline", "(End)");
            const QRectF frame(listInsetX, y, rowWidth, QFontMetricsF(rowFont()).height());
            rows.push_back({{std::nullopt, end, frame, 0.4, 1, false},
                            {},
                            std::make_shared<const WrappedText>(end, rowFont(), rowWidth, 1)});
        }
        return rows;
    }

    // Both lists are written here and nowhere else, so the settled rows always mirror the layout
    // being shown.
    void setShown(std::vector<Drawn> rows) {
        m_shown = std::move(rows);
        m_settledRows.clear();
        for (const Drawn& laid : m_shown)
            m_settledRows.push_back(laid.row);
    }

    // Brings the pane in line with the service. With lineMoved the user's scroll is kept and the
    // rows may glide; any other change scrolls back to the top and shows the new layout at once.
    void refresh(bool lineMoved) {
        const Face shown = face();
        // With animations turned off the ring is still drawn but stands still, and outside the
        // loading face the timer stops, so it causes no needless repaints.
        const bool spins =
            shown == Face::loading && !ScaledAnimations::skipsAnimation(ScaledAnimations::currentSpeed());
        if (spins && !m_spinner.isActive()) m_spinner.start();
        if (!spins) m_spinner.stop();
        if (!lineMoved) m_scroll = 0;
        const std::optional<SyncedLyrics>& lyrics = m_lyrics.currentLyrics();
        const QString track = lyrics ? lyrics->trackId : QString();
        // The track is compared because timestamps mean nothing across tracks: two songs may each
        // have a line at 12 seconds, and one must not slide into the other.
        if (lineMoved && shown == Face::lyrics && track == m_shownTrack && !m_shown.empty()) {
            // Where everything stands now, mid-motion or not, is where the next motion starts.
            m_previous = drawnRows();
            // Must follow the snapshot above, which depends on the motion's old value as well as
            // on the rows not yet replaced.
            m_motion->jumpTo(0);
            m_motion->animateTo(1, SpringValueAnimation::scaledResponse(0.3), 1.0);
        } else {
            m_previous.clear();
            m_motion->jumpTo(1);
        }
        m_shownTrack = track;
        setShown(laidOut(width()));
        update();
    }

    static QRectF cardBackground(const QRectF& text) {
        return text.adjusted(-cardPaddingX, -cardPaddingY, cardPaddingX, cardPaddingY);
    }

    // The rows as drawn at this moment of the motion, with those on their way out: only the few of these that can
    // still be seen, so that lines changing faster than the motion settles leave no growing trail.
    std::vector<Drawn> drawnRows() const {
        const double t = m_motion->value();
        std::vector<Drawn> drawn;
        // Old rows by timestamp. Entries are removed as the new layout claims them, so what is
        // left at the end are the rows on their way out. Lines sharing a timestamp share one
        // entry: the first of them slides and the next fades in.
        std::map<double, const Drawn*> before;
        for (const Drawn& old : m_previous)
            if (old.row.timestamp) before[*old.row.timestamp] = &old;
        for (const Drawn& laid : m_shown) {
            const Row& row = laid.row;
            Drawn now = laid;
            const auto old = row.timestamp ? before.find(*row.timestamp) : before.end();
            if (old != before.end() && t < 1) {
                now.row.frame = lerp(old->second->row.frame, row.frame, t);
                now.row.opacity = lerp(old->second->row.opacity, row.opacity, t);
                if (row.isCard) {
                    // A line coming from the list had no card, so its background grows out of the
                    // padded box around its old frame.
                    const QRectF from =
                        old->second->row.isCard ? old->second->card : cardBackground(old->second->row.frame);
                    now.card = lerp(from, cardBackground(row.frame), t);
                }
                before.erase(old);
            } else if (t < 1) {
                // New to the layout, so it fades in at its final place: a target opacity of 0.4 is
                // 0.1 when t is 0.25.
                now.row.opacity *= t;
            }
            drawn.push_back(now);
        }
        if (t < 1) {
            std::vector<Drawn> leaving;
            for (const auto& [timestamp, old] : before) {
                Drawn gone = *old;
                // The fade starts from the opacity the row had when the motion began. A row caught
                // in several quick changes thus keeps getting fainter until it drops below the
                // minimum.
                gone.row.opacity *= 1 - t;
                // The list is painted shifted by the scroll and the card is not, so visibility is
                // judged the same way.
                const QRectF seen = gone.row.isCard ? gone.card : gone.row.frame.translated(0, -m_scroll);
                if (gone.row.opacity >= minimumLeavingOpacity && seen.bottom() >= 0 && seen.top() <= height())
                    leaving.push_back(std::move(gone));
            }
            // The most visible rows come first, so cutting to the limit drops the faintest.
            std::sort(leaving.begin(), leaving.end(),
                      [](const Drawn& a, const Drawn& b) { return a.row.opacity > b.row.opacity; });
            if (leaving.size() > leavingRowLimit) leaving.resize(leavingRowLimit);
            for (Drawn& gone : leaving)
                drawn.push_back(std::move(gone));
        }
        return drawn;
    }

    // A picture of `side` points above a caption, `spacing` apart, the pair centred in the pane.
    void paintNote(QPainter& painter, double side, double spacing, const std::function<void(const QRectF&)>& picture,
                   const QString& caption, double captionOpacity) {
        const QFont font = widgetFont(WidgetTextStyle::subheadline, QFont::Medium);
        const QFontMetricsF metrics(font);
        // In a pane 200 high, a side of 16, a spacing of 16 and a caption of 18 add up to 50,
        // which puts the top at 75.
        const double top = (height() - (side + spacing + metrics.height())) / 2;
        picture(QRectF(width() / 2.0 - side / 2, top, side, side));
        painter.setFont(font);
        painter.setPen(primary(captionOpacity));
        painter.drawText(QRectF(0, top + side + spacing, width(), metrics.height()), Qt::AlignCenter, caption);
    }

    void paintLoading(QPainter& painter) {
        const auto spinner = [&](const QRectF& square) {
            // Shrunk by half the pen's width so that the stroke stays inside the square.
            const QRectF ring = square.adjusted(1, 1, -1, -1);
            painter.setPen(QPen(primary(0.15), 2));
            painter.drawEllipse(ring);
            painter.setPen(QPen(primary(0.5), 2, Qt::SolidLine, Qt::RoundCap));
            // Qt counts arc angles in sixteenths of a degree, anticlockwise. The negated start
            // makes the 100 degree arc run clockwise as the angle grows.
            painter.drawArc(ring, int(-m_spinnerAngle * 16), 100 * 16);
        };
        //: Shown while lyrics are fetched
        paintNote(painter, 16, 16, spinner, QCoreApplication::translate("Quayline", "Finding lyrics..."), 0.5);
    }

    void paintEmpty(QPainter& painter) {
        const double side = widgetTextSize(WidgetTextStyle::title);
        const auto symbol = [&](const QRectF& square) {
            WidgetRestingGlyph{QStringLiteral("music.note.list"), side, std::nullopt, primary(0.3)}.paint(
                painter, square, palette());
        };
        //: Shown when a track has no synced lyrics
        paintNote(painter, side, 14, symbol, QCoreApplication::translate("Quayline", "No lyrics available"), 0.4);
    }

    void paintLyrics(QPainter& painter) {
        // Texts laid out for the previous paint are dropped only now, since the references that
        // wrapped() returns point into this container.
        m_inMotion.clear();
        const std::vector<Drawn> drawn = drawnRows();
        double listTop = 0;
        for (const Drawn& item : drawn)
            if (item.row.isCard) listTop = std::max(listTop, item.card.bottom());

        // The list, scrolled by the user only, fading out towards the bottom of the pane.
        QImage list(size() * devicePixelRatioF(), QImage::Format_ARGB32_Premultiplied);
        list.setDevicePixelRatio(devicePixelRatioF());
        list.fill(Qt::transparent);
        {
            QPainter rows(&list);
            rows.setRenderHint(QPainter::Antialiasing);
            rows.setRenderHint(QPainter::TextAntialiasing);
            // Set before the translation, so the clip stays put while the rows scroll beneath it
            // and none shows above the card's bottom edge.
            rows.setClipRect(QRectF(0, listTop, width(), height() - listTop));
            rows.translate(0, -m_scroll);
            for (const Drawn& item : drawn) {
                if (item.row.isCard) continue;
                rows.setPen(primary(item.row.opacity));
                wrapped(item, rowFont()).draw(rows, item.row.frame.topLeft());
            }
            // The fade belongs to the pane, not to the scrolled rows, so the scroll offset is
            // taken off again.
            rows.resetTransform();
            rows.setClipping(false);
            // With the list starting at 100 in a pane 300 high, rows are at full strength down to
            // 240 and gone at 300.
            QLinearGradient fade(0, listTop, 0, height());
            fade.setColorAt(0, Qt::black);
            fade.setColorAt(0.7, Qt::black);
            fade.setColorAt(1, Qt::transparent);
            // Keeps what is already drawn in proportion to the gradient's alpha; the black itself
            // is never seen.
            rows.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            rows.fillRect(QRectF(0, listTop, width(), height() - listTop), fade);
        }
        painter.drawImage(QPointF(0, 0), list);

        // Cards are painted after the list and without the scroll offset, so they stay in place
        // while the list moves.
        for (const Drawn& item : drawn) {
            if (!item.row.isCard) continue;
            QPainterPath card;
            card.addRoundedRect(item.card, 8, 8);
            // A card on its way out fades with its line; the one coming in brightens with it.
            painter.fillPath(card, primary(0.06 * std::min(1.0, item.row.opacity)));
            painter.setPen(primary(item.row.opacity));
            wrapped(item, cardFont()).draw(painter, item.row.frame.topLeft());
        }
    }

    // The row's text as laid out with its row, or laid out again at the width and in the font it has in motion
    // (a line on its way into the card).
    const WrappedText& wrapped(const Drawn& item, const QFont& font) {
        const double width = item.row.frame.width();
        // The half-point tolerance keeps rounding in an interpolated width from forcing a new
        // layout.
        if (item.text && std::abs(item.text->width - width) < 0.5 && item.text->font == font) return *item.text;
        // A card's row carries a line limit of 0, so its limit is taken from the pane's height
        // instead.
        const int maxLines = item.row.isCard ? cardLineLimit() : std::max(1, item.row.maxLines);
        // A deque leaves references to its elements valid when it grows at the end, so texts
        // returned earlier in the same paint still hold.
        m_inMotion.emplace_back(item.row.text, font, width, maxLines);
        return m_inMotion.back();
    }

    LyricsService& m_lyrics;
    std::unique_ptr<SpringValueAnimation> m_motion;
    QTimer m_spinner;
    double m_spinnerAngle = 0;
    double m_scroll = 0;
    QString m_shownTrack;
    std::vector<Drawn> m_shown;
    std::vector<Row> m_settledRows;
    std::vector<Drawn> m_previous;
    std::deque<WrappedText> m_inMotion; // laid out for one paint
};

MediaLyricsView::MediaLyricsView(LyricsService& lyricsService, double maxHeight, QWidget* parent)
    : QWidget(parent)
    , m_maxHeight(maxHeight) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 8, 0, 0);
    layout->setSpacing(0);
    m_pane = new Pane(*this, lyricsService, maxHeight);
    layout->addWidget(new DrawerContainer(false, false, m_pane));
}

MediaLyricsView::~MediaLyricsView() = default;

MediaLyricsView::Face MediaLyricsView::face() const {
    return m_pane->face();
}

// Where the rows will come to rest, even while a motion is still running.
std::vector<MediaLyricsView::Row> MediaLyricsView::rows() const {
    return m_pane->settledRows();
}

// Unlike rows(), gives the frames and opacities of this moment, including rows still fading out.
std::vector<MediaLyricsView::Row> MediaLyricsView::drawnRows() const {
    return m_pane->rowsDrawnNow();
}

double MediaLyricsView::upcomingOpacity(int position) {
    // Gives 0.5, 0.4, 0.3 and 0.2 for the first four rows and 0.15 from the fifth on, so distant
    // lines stay faintly readable.
    return std::max(0.15, 0.5 - 0.1 * position);
}

bool MediaLyricsView::isMoving() const {
    return m_pane->isMoving();
}

} // namespace quayline
