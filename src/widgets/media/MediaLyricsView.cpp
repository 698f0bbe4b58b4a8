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

QColor primary(double opacity) {
    QColor colour = QGuiApplication::palette().color(QPalette::WindowText);
    colour.setAlphaF(std::clamp(opacity, 0.0, 1.0) * colour.alphaF());
    return colour;
}

QFont cardFont() {
    return widgetFont(WidgetTextStyle::body, QFont::Bold);
}

QFont rowFont() {
    return widgetFont(WidgetTextStyle::subheadline, QFont::Medium);
}

// Lays the text out in `width`, keeping at most `maxLines` lines (0: all), the last of a cut text elided.
struct WrappedText {
    WrappedText(const QString& text, const QFont& font, double width, int maxLines)
        : layout(text, font) {
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        double y = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            if (maxLines > 0 && layout.lineCount() > maxLines) {
                cut = true;
                break;
            }
            line.setLineWidth(width);
            line.setPosition(QPointF(0, y));
            y += line.height();
        }
        layout.endLayout();
        const int kept = maxLines > 0 ? std::min(layout.lineCount(), maxLines) : layout.lineCount();
        lines = kept;
        height = 0;
        for (int i = 0; i < kept; ++i)
            height += layout.lineAt(i).height();
        if (kept == 0) height = QFontMetricsF(font).height();
        this->width = width;
        this->font = font;
    }

    void draw(QPainter& painter, QPointF origin) const {
        for (int i = 0; i < lines; ++i) {
            const QTextLine line = layout.lineAt(i);
            if (cut && i == lines - 1) {
                const QString rest = layout.text().mid(line.textStart());
                const QFontMetricsF metrics(font);
                painter.setFont(font);
                painter.drawText(QPointF(origin.x(), origin.y() + line.y() + line.ascent()),
                                 metrics.elidedText(rest.simplified(), Qt::ElideRight, width));
            } else {
                line.draw(&painter, origin);
            }
        }
    }

    QTextLayout layout;
    QFont font;
    double width = 0;
    double height = 0;
    int lines = 0;
    bool cut = false;
};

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
    Pane(MediaLyricsView& view, LyricsService& lyrics, double height)
        : QWidget(&view)
        , m_lyrics(lyrics)
        , m_motion(std::make_unique<SpringValueAnimation>(1)) {
        setFixedHeight(int(std::round(height)));
        setAttribute(Qt::WA_OpaquePaintEvent, false);
        connect(m_motion.get(), &SpringValueAnimation::valueChanged, this, qOverload<>(&QWidget::update));
        m_spinner.setInterval(16);
        connect(&m_spinner, &QTimer::timeout, this, [this] {
            m_spinnerAngle = std::fmod(m_spinnerAngle + 6, 360);
            update();
        });
        connect(&lyrics, &LyricsService::isLoadingChanged, this, [this] { refresh(false); });
        connect(&lyrics, &LyricsService::currentLyricsChanged, this, [this] { refresh(false); });
        connect(&lyrics, &LyricsService::currentLineIndexChanged, this, [this] { refresh(true); });
        refresh(false);
    }

    Face face() const {
        if (m_lyrics.isLoading()) return Face::loading;
        if (m_lyrics.currentLyrics() && !m_lyrics.currentLyrics()->lines.empty()) return Face::lyrics;
        return Face::empty;
    }

    std::vector<Row> layout(double width) const {
        std::vector<Row> rows;
        const std::optional<SyncedLyrics>& lyrics = m_lyrics.currentLyrics();
        if (!lyrics || face() != Face::lyrics) return rows;
        const std::vector<LyricLine>& lines = lyrics->lines;
        const int index = m_lyrics.currentLineIndex();
        const bool hasCurrent = index >= 0 && index < int(lines.size());
        double listTop = 0;
        if (hasCurrent) {
            const double textWidth = std::max(1.0, width - 2 * cardInset - 2 * cardPaddingX);
            const WrappedText text(lines[size_t(index)].text, cardFont(), textWidth, 0);
            const QRectF frame(cardInset + cardPaddingX, cardInset + cardPaddingY, textWidth, text.height);
            rows.push_back({lines[size_t(index)].timestamp, lines[size_t(index)].text, frame, 1.0, 0, true});
            listTop = frame.bottom() + cardPaddingY;
        }
        const double rowWidth = std::max(1.0, width - 2 * listInsetX);
        double y = listTop + listTopInset;
        const int first = hasCurrent ? index + 1 : int(lines.size());
        for (int i = first; i < int(lines.size()); ++i) {
            const WrappedText text(lines[size_t(i)].text, rowFont(), rowWidth, listLineLimit);
            rows.push_back({lines[size_t(i)].timestamp, lines[size_t(i)].text,
                            QRectF(listInsetX, y, rowWidth, text.height), upcomingOpacity(i - first), listLineLimit,
                            false});
            y += text.height + rowSpacing;
            if (y - m_scroll > height() + 200) break; // the rest lies far below the pane
        }
        if (first >= int(lines.size())) {
            //: Shown below the last lyric line
            const QString end = QCoreApplication::translate("Quayline", "(End)");
            rows.push_back(
                {std::nullopt, end, QRectF(listInsetX, y, rowWidth, QFontMetricsF(rowFont()).height()), 0.4, 1, false});
        }
        return rows;
    }

    const std::vector<Row>& settledRows() const { return m_shown; }
    bool isMoving() const { return m_motion->isMoving(); }

protected:
    void resizeEvent(QResizeEvent*) override {
        m_previous.clear();
        m_shown = layout(width());
    }

    void wheelEvent(QWheelEvent* event) override {
        if (face() != Face::lyrics) return QWidget::wheelEvent(event);
        const std::vector<Row> rows = layout(width());
        double bottom = 0;
        for (const Row& row : rows)
            bottom = std::max(bottom, row.frame.bottom());
        const double room = std::max(0.0, bottom - height() + rowSpacing);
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
    void refresh(bool lineMoved) {
        const Face shown = face();
        const bool spins =
            shown == Face::loading && !ScaledAnimations::skipsAnimation(ScaledAnimations::currentSpeed());
        if (spins && !m_spinner.isActive()) m_spinner.start();
        if (!spins) m_spinner.stop();
        if (!lineMoved) m_scroll = 0;
        const std::optional<SyncedLyrics>& lyrics = m_lyrics.currentLyrics();
        const QString track = lyrics ? lyrics->trackId : QString();
        if (lineMoved && shown == Face::lyrics && track == m_shownTrack && !m_shown.empty()) {
            // Where everything stands now, mid-motion or not, is where the next motion starts.
            m_previous = drawnRows();
            m_motion->jumpTo(0);
            m_motion->animateTo(1, SpringValueAnimation::scaledResponse(0.3), 1.0);
        } else {
            m_previous.clear();
            m_motion->jumpTo(1);
        }
        m_shownTrack = track;
        m_shown = layout(width());
        update();
    }

    struct Drawn {
        Row row;
        QRectF card; // the card's background, for the card's row
    };

    static QRectF cardBackground(const QRectF& text) {
        return text.adjusted(-cardPaddingX, -cardPaddingY, cardPaddingX, cardPaddingY);
    }

    // The rows as drawn at this moment of the motion, with those on their way out.
    std::vector<Drawn> drawnRows() const {
        const double t = m_motion->value();
        std::vector<Drawn> drawn;
        std::map<double, const Drawn*> before;
        for (const Drawn& old : m_previous)
            if (old.row.timestamp) before[*old.row.timestamp] = &old;
        for (const Row& row : m_shown) {
            Drawn now{row, row.isCard ? cardBackground(row.frame) : QRectF()};
            const auto old = row.timestamp ? before.find(*row.timestamp) : before.end();
            if (old != before.end() && t < 1) {
                now.row.frame = lerp(old->second->row.frame, row.frame, t);
                now.row.opacity = lerp(old->second->row.opacity, row.opacity, t);
                if (row.isCard) {
                    const QRectF from =
                        old->second->row.isCard ? old->second->card : cardBackground(old->second->row.frame);
                    now.card = lerp(from, cardBackground(row.frame), t);
                }
                before.erase(old);
            } else if (t < 1) {
                now.row.opacity *= t;
            }
            drawn.push_back(now);
        }
        if (t < 1)
            for (const auto& [timestamp, old] : before) {
                Drawn leaving = *old;
                leaving.row.opacity *= 1 - t;
                drawn.push_back(leaving);
            }
        return drawn;
    }

    // A picture of `side` points above a caption, `spacing` apart, the pair centred in the pane.
    void paintNote(QPainter& painter, double side, double spacing, const std::function<void(const QRectF&)>& picture,
                   const QString& caption, double captionOpacity) {
        const QFont font = widgetFont(WidgetTextStyle::subheadline, QFont::Medium);
        const QFontMetricsF metrics(font);
        const double top = (height() - (side + spacing + metrics.height())) / 2;
        picture(QRectF(width() / 2.0 - side / 2, top, side, side));
        painter.setFont(font);
        painter.setPen(primary(captionOpacity));
        painter.drawText(QRectF(0, top + side + spacing, width(), metrics.height()), Qt::AlignCenter, caption);
    }

    void paintLoading(QPainter& painter) {
        const auto spinner = [&](const QRectF& square) {
            const QRectF ring = square.adjusted(1, 1, -1, -1);
            painter.setPen(QPen(primary(0.15), 2));
            painter.drawEllipse(ring);
            painter.setPen(QPen(primary(0.5), 2, Qt::SolidLine, Qt::RoundCap));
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
            rows.setClipRect(QRectF(0, listTop, width(), height() - listTop));
            rows.translate(0, -m_scroll);
            for (const Drawn& item : drawn) {
                if (item.row.isCard) continue;
                rows.setPen(primary(item.row.opacity));
                WrappedText(item.row.text, rowFont(), item.row.frame.width(), item.row.maxLines)
                    .draw(rows, item.row.frame.topLeft());
            }
            rows.resetTransform();
            rows.setClipping(false);
            QLinearGradient fade(0, listTop, 0, height());
            fade.setColorAt(0, Qt::black);
            fade.setColorAt(0.7, Qt::black);
            fade.setColorAt(1, Qt::transparent);
            rows.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            rows.fillRect(QRectF(0, listTop, width(), height() - listTop), fade);
        }
        painter.drawImage(QPointF(0, 0), list);

        for (const Drawn& item : drawn) {
            if (!item.row.isCard) continue;
            QPainterPath card;
            card.addRoundedRect(item.card, 8, 8);
            // A card on its way out fades with its line; the one coming in brightens with it.
            painter.fillPath(card, primary(0.06 * std::min(1.0, item.row.opacity)));
            painter.setPen(primary(item.row.opacity));
            WrappedText(item.row.text, cardFont(), item.row.frame.width(), 0).draw(painter, item.row.frame.topLeft());
        }
    }

    LyricsService& m_lyrics;
    std::unique_ptr<SpringValueAnimation> m_motion;
    QTimer m_spinner;
    double m_spinnerAngle = 0;
    double m_scroll = 0;
    QString m_shownTrack;
    std::vector<Row> m_shown;
    std::vector<Drawn> m_previous;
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

std::vector<MediaLyricsView::Row> MediaLyricsView::rows() const {
    return m_pane->settledRows();
}

double MediaLyricsView::upcomingOpacity(int position) {
    return std::max(0.15, 0.5 - 0.1 * position);
}

bool MediaLyricsView::isMoving() const {
    return m_pane->isMoving();
}

} // namespace quayline
