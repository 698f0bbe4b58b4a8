/*
 * Builds the now-playing panel, keeps it in step with the media service and turns presses into
 * calls on that service. Media flows one way: the service's change signal reaches mediaChanged,
 * which rewrites the lines, glyph and source icon through applyMedia, then lets titleChanged
 * decide about the artwork's turn and the lyrics. Controls flow the other way and leave the
 * display alone until the service reports back, apart from the animations and the lyrics area. The
 * popover owns three springs that the artwork widget reads while painting. Construction order
 * matters: the springs and the lyrics timer must exist before build, which ends in applyMedia.
 */
#include "widgets/media/NowPlayingPopover.h"

#include "core/DebugLogger.h"
#include "core/ScaledAnimations.h"
#include "core/SpringValueAnimation.h"
#include "kit/WidgetIconButton.h"
#include "kit/WidgetRestingGlyph.h"
#include "kit/WidgetTextStyle.h"
#include "platform/Platform.h"
#include "platform/Scheduler.h"
#include "platform/Workspace.h"
#include "widgets/framework/BuiltInWidgetFaceHost.h"
#include "widgets/framework/MarqueeText.h"
#include "widgets/framework/WidgetPanel.h"
#include "widgets/media/AnimatedNowPlayingArtwork.h"
#include "widgets/media/AnimatedSkipButton.h"
#include "widgets/media/MediaButtonStyle.h"
#include "widgets/media/MediaControlButton.h"
#include "widgets/media/MediaProgressBar.h"
#include "widgets/media/MediaServiceProtocol.h"
#include "widgets/media/MediaSourceLookup.h"

#include <QCoreApplication>
#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>
#include <QTransform>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>

namespace quayline {

namespace {

// An empty string counts as missing, so a title reported as "" gets the same placeholder as no
// title.
bool isPresent(const std::optional<QString>& text) {
    return text && !text->isEmpty();
}

// The result can be empty. fadeLyrics takes that as no animation and settles at once; the other
// callers pass it on to animateTo as it is.
std::optional<double> spring(double response) {
    return SpringValueAnimation::scaledResponse(response);
}

} // namespace

// The artwork, turned about its vertical axis and scaled by the popover's springs; a press and release on it
// bring the source application forward.
class NowPlayingPopover::Artwork : public QWidget {
public:
    Artwork(NowPlayingPopover& popover, platform::Platform& platform, MediaServiceProtocol& service, double size)
        : QWidget(&popover)
        , m_popover(popover)
        , m_size(size)
        , m_artwork(service, platform.clock(), platform.scheduler(),
                    AnimatedNowPlayingArtwork::Inputs{.size = size, .cornerRadius = 10, .crossfadeDuration = 0.3}) {
        setFixedSize(int(size), int(size));
        // Connected before appear, so a change signalled during that call already leads to a
        // repaint.
        connect(&m_artwork, &AnimatedNowPlayingArtwork::changed, this, qOverload<>(&QWidget::update));
        m_artwork.appear();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QPointF centre = rect().center() + QPointF(0.5, 0.5);
        // The bounce and the press have springs of their own and multiply, so neither cancels the
        // other: a press at the top of a bounce gives 1.12 × 0.9 = 1.008.
        const double scale = m_popover.m_scale->value() * m_popover.m_pressScale->value();
        QTransform turn;
        turn.rotate(m_popover.m_rotation->value(), Qt::YAxis);
        QTransform transform;
        transform.translate(centre.x(), centre.y());
        // QTransform applies the left factor first, and the later scale and translate calls go in
        // front of what is there. A point is therefore moved so that the centre lies at the
        // origin, scaled, turned and moved back. With another order the picture would swing about
        // the widget's corner.
        transform = turn * transform;
        transform.scale(scale, scale);
        transform.translate(-centre.x(), -centre.y());
        painter.setTransform(transform);
        m_artwork.paint(painter, QRectF(0, 0, m_size, m_size), [](QPainter& p, const QRectF& area) {
            WidgetRestingGlyph{QStringLiteral("music.note"), widgetTextSize(WidgetTextStyle::body), std::nullopt,
                               QColor(255, 255, 255, 128)}
                .paint(p, area, QGuiApplication::palette());
        });
    }
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) m_popover.pressArtwork();
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        // Moves repeat while the button is held; pressArtwork ignores them once the press is
        // recorded.
        if (event->buttons() & Qt::LeftButton) m_popover.pressArtwork();
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // The press makes this widget the mouse grabber, so the release arrives here even when the
        // pointer has left the artwork, and it still activates the application.
        if (event->button() == Qt::LeftButton) m_popover.releaseArtwork();
    }

private:
    NowPlayingPopover& m_popover;
    double m_size;
    AnimatedNowPlayingArtwork m_artwork;
};

// The source application's button: its icon, swapped for a cross while hovered. Empty without an icon.
class NowPlayingPopover::SourceIcon : public QWidget {
public:
    SourceIcon(NowPlayingPopover& popover, platform::Platform& platform, MediaServiceProtocol& service)
        : QWidget(&popover)
        , m_popover(popover)
        , m_platform(platform)
        , m_service(service)
        , m_style(40, false) {
        setFixedSize(40, 40);
        // Without this attribute Qt need not send the hover events that event() translates, and
        // the cross would not show.
        setAttribute(Qt::WA_Hover);
        connect(&m_style, &MediaButtonStyle::changed, this, qOverload<>(&QWidget::update));
        refresh();
    }

    // Looks the icon up afresh from the current media. applyMedia calls it on each media change,
    // so the button appears and disappears with the source.
    void refresh() {
        m_icon = MediaSourceLookup::sourceAppIcon(m_platform, m_service.currentMedia());
        setVisible(m_icon && !m_icon->isNull());
        update();
    }
    bool isHovering() const { return m_style.isHovering(); }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!m_icon) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF frame(0, 0, 40, 40);
        const bool hovered = m_style.isHovering();
        const QColor primary = MediaButtonStyle::primaryColour();
        painter.save();
        // Scales about the button's centre: the centre is moved to the origin, the scale applied,
        // and the centre moved back.
        painter.translate(frame.center());
        painter.scale(m_style.scale(), m_style.scale());
        painter.translate(-frame.center());
        if (hovered) {
            QColor faint = primary;
            faint.setAlphaF(0.1);
            QPainterPath back;
            back.addRoundedRect(frame, 10, 10);
            painter.fillPath(back, faint);
            WidgetRestingGlyph{QStringLiteral("xmark"), widgetTextSize(WidgetTextStyle::title3), std::nullopt,
                               QColor(primary.red(), primary.green(), primary.blue(), int(0.7 * 255))}
                .paint(painter, frame, palette());
        } else {
            // The 22-wide icon is centred in the 40-wide button: (40 − 22) / 2 = 9 on each side.
            const QRectF iconRect(9, 9, 22, 22);
            QPainterPath clip;
            clip.addRoundedRect(iconRect, 5, 5);
            painter.setClipPath(clip);
            painter.drawImage(iconRect, m_icon->pixels);
        }
        painter.restore();
    }
    // Translates Qt's hover and mouse events into the face events that MediaButtonStyle
    // understands, so this plain widget shares the hover, press and click logic of the media
    // buttons. Other events go straight to QWidget.
    bool event(QEvent* event) override {
        BuiltInWidgetFaceEvent face;
        switch (event->type()) {
        case QEvent::HoverEnter: face.type = BuiltInWidgetFaceEvent::Type::enter; break;
        case QEvent::HoverLeave: face.type = BuiltInWidgetFaceEvent::Type::leave; break;
        case QEvent::HoverMove: face.type = BuiltInWidgetFaceEvent::Type::move; break;
        case QEvent::MouseButtonPress: face.type = BuiltInWidgetFaceEvent::Type::press; break;
        case QEvent::MouseButtonRelease: face.type = BuiltInWidgetFaceEvent::Type::release; break;
        default: return QWidget::event(event);
        }
        // In Qt 6 hover and mouse events both derive from QSinglePointEvent, so one cast supplies
        // position and buttons for the five types handled above.
        if (auto* mouse = dynamic_cast<QSinglePointEvent*>(event)) {
            face.position = mouse->position();
            face.buttons = mouse->buttons();
        }
        // Read before the release ends the hover the click depends on.
        const bool hovered = m_style.isHovering();
        if (m_style.handle(face, QRectF(rect())) == MediaButtonStyle::Outcome::clicked)
            m_popover.clickSourceIcon(hovered);
        return QWidget::event(event);
    }

private:
    NowPlayingPopover& m_popover;
    platform::Platform& m_platform;
    MediaServiceProtocol& m_service;
    MediaButtonStyle m_style;
    SharedIconImage m_icon;
};

NowPlayingPopover::NowPlayingPopover(platform::Platform& platform, MediaServiceProtocol& mediaService, Inputs inputs,
                                     QWidget* parent)
    : QWidget(parent)
    , m_platform(platform)
    , m_mediaService(mediaService)
    , m_inputs(std::move(inputs))
    , m_rotation(std::make_unique<SpringValueAnimation>(0))
    , m_scale(std::make_unique<SpringValueAnimation>(1))
    , m_pressScale(std::make_unique<SpringValueAnimation>(1)) {
    // The popover never takes the keyboard.
    setFocusPolicy(Qt::NoFocus);
    // Taken before the change signal is connected, so the track already playing when the panel
    // opens does not count as new and the artwork does not turn for it. Its lyrics are first asked
    // for when the user shows them.
    m_observedTitle = m_mediaService.currentMedia().title;
    for (SpringValueAnimation* animation : {m_rotation.get(), m_scale.get(), m_pressScale.get()})
        connect(animation, &SpringValueAnimation::valueChanged, this, [this] {
            // The artwork widget is made later, in build; until then there is nothing to repaint.
            if (m_artwork) m_artwork->update();
        });
    // Must come before build, because applyMedia starts or stops this timer through the pointer
    // without a null check.
    m_lyricsTick = new QTimer(this);
    m_lyricsTick->setInterval(250);
    connect(m_lyricsTick, &QTimer::timeout, this, &NowPlayingPopover::followLyricsLine);
    build();
    // Connected after build, so mediaChanged finds the lines and buttons it writes to.
    connect(&m_mediaService, &MediaServiceProtocol::currentMediaChanged, this, &NowPlayingPopover::mediaChanged);
    // Lyrics that arrive while shown start at the line being sung, not at the next tick.
    if (m_inputs.lyrics.observeLyrics)
        m_inputs.lyrics.observeLyrics(this, [this] { followLyricsLine(); });
}

NowPlayingPopover::~NowPlayingPopover() {
    // The scheduled callback captures this popover, so one still waiting must not outlive it.
    if (m_scaleReset) m_platform.scheduler().cancel(*m_scaleReset);
}

// Works on its arguments alone. For example, title "Song", no artist and album "" give "Song" at
// opacity 1 and two single spaces at opacity 0.
NowPlayingPopover::Lines NowPlayingPopover::lines(const std::optional<QString>& title,
                                                  const std::optional<QString>& artist,
                                                  const std::optional<QString>& album) {
    Lines shown;
    //: Now playing placeholder
    shown.title = isPresent(title) ? *title : QCoreApplication::translate("Quayline", "Not Playing");
    shown.titleOpacity = isPresent(title) ? 1.0 : 0.5;
    shown.artist = isPresent(artist) ? *artist : QStringLiteral(" ");
    shown.artistOpacity = isPresent(artist) ? 0.7 : 0;
    shown.album = isPresent(album) ? *album : QStringLiteral(" ");
    shown.albumOpacity = isPresent(album) ? 0.6 : 0;
    return shown;
}

NowPlayingPopover::Lines NowPlayingPopover::shownLines() const {
    const MediaInfo media = m_mediaService.currentMedia();
    return lines(media.title, media.artist, media.album);
}

double NowPlayingPopover::artworkSize() const {
    return m_inputs.panelMode == NowPlayingPanelMode::full ? 200 : 56;
}

double NowPlayingPopover::artworkRotationY() const {
    return m_rotation->target();
}

double NowPlayingPopover::artworkScale() const {
    return m_scale->target();
}

QWidget* NowPlayingPopover::sourceIcon() const {
    return m_sourceIcon;
}

// Returns the frame to put in a layout and hands the text line back through the reference. The
// frame's fixed height keeps the rows below from moving when the text changes. Both widgets start
// without a parent; the layouts they are added to take them over.
QWidget* NowPlayingPopover::textLine(MarqueeText*& line, double height, Qt::Alignment alignment) {
    auto* frame = new QWidget;
    frame->setFixedHeight(int(height));
    auto* layout = new QHBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    line = new MarqueeText;
    line->setStartDelay(3);
    layout->addWidget(line, 0, alignment | Qt::AlignVCenter);
    return frame;
}

// Creates the buttons that applyMedia, previous, next and toggleLyrics reach through members, so
// it must run before the first applyMedia.
QWidget* NowPlayingPopover::controlsRow() {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);

    m_sourceIcon = new SourceIcon(*this, m_platform, m_mediaService);
    layout->addWidget(m_sourceIcon);
    layout->addStretch(1);

    // Moves a face into a host widget, which then owns it, and appends that widget to the row. The
    // order of the calls below is the order on screen, left to right.
    const auto host = [&](std::unique_ptr<BuiltInWidgetFace> face, QSizeF size) {
        auto* made = new BuiltInWidgetFaceHost(std::move(face), size.toSize());
        made->setFixedSize(size.toSize());
        layout->addWidget(made);
        return made;
    };
    const auto skip = [&](AnimatedSkipButton::SkipDirection direction, std::function<void()> action) {
        auto button = std::make_unique<AnimatedSkipButton>(
            AnimatedSkipButton::Inputs{direction, false, true, std::move(action)}, m_platform.scheduler());
        // The pointer is taken before the move, which empties the unique_ptr. It stays good for as
        // long as the host widget keeps the face.
        AnimatedSkipButton* kept = button.get();
        host(std::move(button), QSizeF(36, 36));
        return kept;
    };
    const auto control = [&](const char* symbol, std::function<void()> action) {
        auto button = std::make_unique<MediaControlButton>(
            MediaControlButton::Inputs{QString::fromLatin1(symbol), true, false, false, true, std::move(action)});
        MediaControlButton* kept = button.get();
        host(std::move(button), QSizeF(36, 36));
        return kept;
    };
    m_previous = skip(AnimatedSkipButton::SkipDirection::backward, [this] { previous(); });
    control("gobackward.10", [this] { back10(); });
    m_playPause = control("play.fill", [this] { playPause(); });
    control("goforward.10", [this] { forward10(); });
    m_next = skip(AnimatedSkipButton::SkipDirection::forward, [this] { next(); });

    layout->addStretch(1);
    // Decided once, while the row is built. Without lyrics m_lyricsButton stays null, and
    // toggleLyrics makes the same test before it uses the button.
    if (m_inputs.lyrics.isAvailable()) {
        m_lyricsButton =
            new WidgetIconButton(QStringLiteral("text.bubble"), WidgetIconButton::Size::medium, false, false,
                                 [this] { toggleLyrics(); });
        layout->addWidget(m_lyricsButton);
    } else {
        // Keeps the transport buttons centred across the row.
        layout->addSpacing(40);
    }
    return row;
}

// Full mode stacks the artwork above centred lines; otherwise the artwork stands beside
// left-aligned lines. The progress bar and the controls follow in both. The artwork is created
// with the popover as parent, then moves under its row's layout, while its reference to the
// popover stays as it was.
void NowPlayingPopover::build() {
    const bool full = m_inputs.panelMode == NowPlayingPanelMode::full;
    const Qt::Alignment alignment = full ? Qt::AlignHCenter : Qt::AlignLeft;
    m_artwork = new Artwork(*this, m_platform, m_mediaService, artworkSize());

    auto* lines = new QWidget;
    auto* lineColumn = new QVBoxLayout(lines);
    lineColumn->setContentsMargins(0, 0, 0, 0);
    lineColumn->setSpacing(2);
    // textLine sets m_title, m_artist and m_album, so the fonts can only be set after these three
    // calls.
    lineColumn->addWidget(textLine(m_title, 18, alignment));
    lineColumn->addWidget(textLine(m_artist, 16, alignment));
    lineColumn->addWidget(textLine(m_album, 14, alignment));
    QFont titleFont = full ? widgetFont(WidgetTextStyle::headline, QFont::Black) : widgetFont(WidgetTextStyle::body, QFont::Black);
    m_title->setFont(titleFont);
    m_artist->setFont(widgetFont(WidgetTextStyle::subheadline));
    m_album->setFont(widgetFont(WidgetTextStyle::caption));

    QList<QWidget*> rows;
    if (full) {
        auto* artworkRow = new QWidget;
        auto* centred = new QHBoxLayout(artworkRow);
        centred->setContentsMargins(0, 0, 0, 0);
        centred->addWidget(m_artwork, 0, Qt::AlignHCenter);
        rows << artworkRow << lines;
    } else {
        auto* header = new QWidget;
        auto* headerRow = new QHBoxLayout(header);
        headerRow->setContentsMargins(0, 0, 0, 0);
        headerRow->setSpacing(10);
        headerRow->addWidget(m_artwork, 0, Qt::AlignVCenter);
        headerRow->addWidget(lines, 1, Qt::AlignVCenter);
        rows << header;
    }
    auto bar = std::make_unique<MediaProgressBar>(m_mediaService, m_platform.scheduler(),
                                                  MediaProgressBar::Inputs{.showRemainingTime = full});
    auto* progress = new BuiltInWidgetFaceHost(std::move(bar), QSize(int(widgetWidth - 24), 28));
    progress->setFixedHeight(28);
    rows << progress << controlsRow();

    auto* panel = new WidgetPanel(widgetWidth, widgetWidth, 12, 8, rows, this);
    // Kept so that toggleLyrics can append the lyrics view below the controls. The cast gives null
    // if the panel's layout is of another kind, which toggleLyrics checks for.
    m_column = qobject_cast<QVBoxLayout*>(panel->column()->layout());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel);
    // Last, because it writes through the pointers set above.
    applyMedia();
}

// Rebuilds the display from the service's current media and keeps no copy, so it may be called at
// any time after build. toggleLyrics calls it too, since the timer depends on whether lyrics are
// shown.
void NowPlayingPopover::applyMedia() {
    const MediaInfo media = m_mediaService.currentMedia();
    const Lines shown = lines(media.title, media.artist, media.album);
    const auto set = [](MarqueeText* line, const QString& text, double opacity) {
        line->setText(text);
        QPalette palette = line->palette();
        // The colour comes from the application's palette, not from the line's own, which already
        // holds an earlier faded colour. The alpha is set, not multiplied, so repeated calls do
        // not fade the text further.
        QColor colour = QGuiApplication::palette().color(QPalette::WindowText);
        colour.setAlphaF(opacity);
        palette.setColor(QPalette::WindowText, colour);
        line->setPalette(palette);
    };
    set(m_title, shown.title, shown.titleOpacity);
    set(m_artist, shown.artist, shown.artistOpacity);
    set(m_album, shown.album, shown.albumOpacity);
    m_playPause->setSystemName(media.playbackRate > 0 ? QStringLiteral("pause.fill") : QStringLiteral("play.fill"));
    if (m_sourceIcon) m_sourceIcon->refresh();
    // Paused media stays on the same lyrics line, so the timer runs only while lyrics are shown
    // and the playback rate is above 0.
    const bool ticking = m_showLyrics && media.playbackRate > 0;
    // Starting a running QTimer restarts its interval. Without the check, media reports less than
    // 250 ms apart would keep putting the next tick off.
    if (ticking && !m_lyricsTick->isActive()) m_lyricsTick->start();
    if (!ticking) m_lyricsTick->stop();
}

void NowPlayingPopover::mediaChanged() {
    const std::optional<QString> now = m_mediaService.currentMedia().title;
    // Stores the new title and yields the former one in a single step, so titleChanged can compare
    // the two.
    const std::optional<QString> old = std::exchange(m_observedTitle, now);
    applyMedia();
    titleChanged(old, now);
}

// From "A" to none clears the lyrics without a turn; from none to "A", or from "A" to "B", turns
// the artwork and asks for lyrics; an unchanged title, as on pause or seek, does neither.
void NowPlayingPopover::titleChanged(const std::optional<QString>& old, const std::optional<QString>& now) {
    if (old && !now) {
        if (m_inputs.lyrics.clear) m_inputs.lyrics.clear();
        // The cleared lyrics are gone, so the same track coming back asks for them again.
        m_lastFetchedTrack.clear();
        return;
    }
    if (old == now) return;
    flipArtwork();
    requestLyrics();
}

void NowPlayingPopover::flipArtwork() {
    // Adds a turn to the target, not to the angle reached so far. A second new title in the middle
    // of a turn moves the target from 360 to 720, so the artwork still comes to rest facing
    // forward.
    m_rotation->animateTo(m_rotation->target() + 360, spring(0.5), 1.0);
    m_scale->animateTo(1.12, spring(0.3), 0.5);
    // A return left over from an earlier turn would cut the new bounce short, and once its id was
    // overwritten the destructor could no longer cancel it.
    if (m_scaleReset) m_platform.scheduler().cancel(*m_scaleReset);
    const double delay = ScaledAnimations::derivedDuration(0.3, ScaledAnimations::currentSpeed());
    m_scaleReset = m_platform.scheduler().scheduleAfter(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<double>(delay)), [this] {
            // The callback has run, so its id is dropped; otherwise the next turn or the
            // destructor would cancel an id that is no longer waiting.
            m_scaleReset.reset();
            m_scale->animateTo(1.0, spring(0.4), 0.6);
        });
}

void NowPlayingPopover::followLyricsLine() {
    // New lyrics can arrive while the area is hidden, because a title change fetches them whether
    // or not they are shown. The current line is then left alone.
    if (m_showLyrics && m_inputs.lyrics.updateCurrentLine)
        m_inputs.lyrics.updateCurrentLine(m_mediaService.estimatedElapsedTime());
}

void NowPlayingPopover::requestLyrics() {
    if (!m_inputs.lyrics.fetch) return;
    const MediaInfo media = m_mediaService.currentMedia();
    if (!isPresent(media.title) || !isPresent(media.artist)) return;
    // For example "Artist|Song". Only the last key is kept: showing the lyrics again for the same
    // track sends nothing, while going from one track to another and back fetches again.
    const QString key = *media.artist + QLatin1Char('|') + *media.title;
    if (key == m_lastFetchedTrack) return;
    // Stored before the fetch, so a failed fetch is not repeated each time the lyrics are shown
    // for this track.
    m_lastFetchedTrack = key;
    m_inputs.lyrics.fetch(*media.artist, *media.title, media.album,
                          media.duration > 0 ? std::optional<double>(media.duration) : std::nullopt);
}

void NowPlayingPopover::previous() {
    // The flag flips on each call, so the button is handed a value that differs from the last one.
    // Neither value means anything by itself.
    m_previousTrackTrigger = !m_previousTrackTrigger;
    m_previous->setTrigger(m_previousTrackTrigger);
    DebugLogger::log(QStringLiteral("[Media] previousTrack"));
    m_mediaService.previousTrack();
}

void NowPlayingPopover::back10() {
    const double target = m_mediaService.estimatedElapsedTime() - 10;
    // Held at the start of the track: 95 seconds in seeks to 85, and 4 seconds in seeks to 0
    // instead of −6.
    m_mediaService.seek(target <= 0 ? 0 : target);
}

void NowPlayingPopover::playPause() {
    DebugLogger::log(QStringLiteral("[Media] togglePlayPause"));
    // The glyph is not touched here. It changes in applyMedia once the service reports a new
    // playback rate.
    m_mediaService.togglePlayPause();
}

void NowPlayingPopover::forward10() {
    m_mediaService.skip(10);
}

void NowPlayingPopover::next() {
    m_nextTrackTrigger = !m_nextTrackTrigger;
    m_next->setTrigger(m_nextTrackTrigger);
    DebugLogger::log(QStringLiteral("[Media] nextTrack"));
    m_mediaService.nextTrack();
}

void NowPlayingPopover::toggleLyrics() {
    if (!m_inputs.lyrics.isAvailable()) return;
    m_showLyrics = !m_showLyrics;
    m_lyricsButton->setSystemName(m_showLyrics ? QStringLiteral("text.bubble.fill") : QStringLiteral("text.bubble"));
    m_lyricsButton->setActive(m_showLyrics);
    if (m_showLyrics) {
        // Each showing gets a new view, since the previous one is deleted after its fade. The hook
        // may return none; the button then still switches, but no area is added.
        m_lyricsView = m_inputs.lyrics.makeView(m_inputs.panelMode == NowPlayingPanelMode::full ? 160 : 130);
        if (m_lyricsView && m_column) {
            m_column->addWidget(m_lyricsView);
            fadeLyrics(m_lyricsView, true);
        }
        requestLyrics();
    } else if (m_lyricsView) {
        // The member is cleared before the fade starts, so showing the lyrics again meanwhile
        // makes a fresh view instead of reusing the one on its way out.
        fadeLyrics(std::exchange(m_lyricsView, nullptr), false);
    }
    applyMedia();
}

// The spring and the opacity effect are children of the view, so they go when it goes. A view that
// is already fading keeps both, and the new direction starts from the opacity reached.
void NowPlayingPopover::fadeLyrics(QWidget* view, bool appearing) {
    // One fade per view: hiding the lyrics while they still fade in turns that fade round, so no effect is
    // replaced under a running animation.
    auto* fade = view->findChild<SpringValueAnimation*>(QStringLiteral("lyricsFade"), Qt::FindDirectChildrenOnly);
    // The earlier handler holds the earlier direction. Left connected, it would finish a fade-out
    // as if the view had appeared.
    if (fade) QObject::disconnect(fade, &SpringValueAnimation::valueChanged, nullptr, nullptr);
    const auto settle = [view, appearing](SpringValueAnimation* done) {
        // The fade stays with its view, at rest, for a later turn.
        if (done) {
            // Disconnected first, so a value signalled by jumpTo cannot run this ending a second
            // time.
            QObject::disconnect(done, &SpringValueAnimation::valueChanged, nullptr, nullptr);
            done->jumpTo(done->target());
        }
        if (appearing) {
            // Removing the effect deletes it and lets the view draw directly again, without the
            // detour through an offscreen picture.
            view->setGraphicsEffect(nullptr);
        } else {
            view->hide();
            // This can run inside a signal of the spring, which is a child of the view, so
            // deleting the view on the spot would destroy the sender while it is still signalling.
            view->deleteLater();
        }
    };
    const std::optional<double> response = spring(0.35);
    if (!response) return settle(fade);
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(view->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(view);
        // A new effect starts at the end the fade leaves from: 0 for a view coming in, 1 for one
        // that is fully shown and going out.
        effect->setOpacity(appearing ? 0 : 1);
        view->setGraphicsEffect(effect);
    }
    if (!fade) {
        fade = new SpringValueAnimation(effect->opacity(), view);
        fade->setObjectName(QStringLiteral("lyricsFade"));
    }
    // settle can delete the effect while the spring lives on, so the handler holds a guarded
    // pointer.
    const QPointer<QGraphicsOpacityEffect> held = effect;
    connect(fade, &SpringValueAnimation::valueChanged, view, [held, fade, settle](double opacity) {
        // A spring may run past its target, so the opacity is kept between 0 and 1.
        if (held) held->setOpacity(std::clamp(opacity, 0.0, 1.0));
        // The value that arrives once the spring has come to rest ends the fade.
        if (!fade->isMoving()) settle(fade);
    });
    fade->animateTo(appearing ? 1 : 0, response, 0.85);
}

void NowPlayingPopover::pressArtwork() {
    if (m_isArtworkPressed) return;
    m_isArtworkPressed = true;
    m_pressScale->animateTo(0.9, spring(0.15), 0.6);
}

void NowPlayingPopover::releaseArtwork() {
    // Cleared so that the next press shrinks the artwork again. The application is activated
    // without waiting for the spring to return.
    m_isArtworkPressed = false;
    m_pressScale->animateTo(1.0, spring(0.15), 0.6);
    activateSourceApplication();
}

void NowPlayingPopover::clickSourceIcon(bool hovered) {
    if (hovered)
        m_mediaService.clearMediaSource();
    else
        activateSourceApplication();
}

void NowPlayingPopover::activateSourceApplication() {
    const std::optional<platform::RunningApp> app =
        MediaSourceLookup::sourceApplication(m_platform, m_mediaService.currentMedia());
    // With no source application found, the click or release has no further effect.
    if (!app) return;
    if (m_inputs.activateSource) {
        m_inputs.activateSource(*app);
        return;
    }
    // A hidden application is unhidden before it is activated. The activateSource hook, when set,
    // replaces both steps.
    if (app->isHidden) m_platform.workspace().unhide(app->pid);
    m_platform.workspace().activate(app->pid);
}

} // namespace quayline
