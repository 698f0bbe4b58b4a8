#pragma once

#include "settings/store/NowPlayingPanelMode.h"
#include "widgets/media/NowPlayingLyricsHooks.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QTimer;
class QVBoxLayout;

namespace platform {
class Platform;
struct RunningApp;
} // namespace platform

namespace quayline {

class AnimatedSkipButton;
class BuiltInWidgetFaceHost;
class MarqueeText;
class MediaControlButton;
class MediaServiceProtocol;
class SpringValueAnimation;
class WidgetIconButton;

// The panel of the now-playing widget while media is reported: artwork, title, artist and album, progress, the
// transport controls and the source application's button. A new title turns the artwork once and bounces it;
// pressing the artwork brings the source application forward. No control closes the panel.
class NowPlayingPopover : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        NowPlayingPanelMode panelMode = NowPlayingPanelMode::compact;
        std::function<void()> onDismiss; // kept for the host
        // Brings the media's application forward; unset: the workspace unhides and activates it.
        std::function<void(const platform::RunningApp&)> activateSource;
        NowPlayingLyricsHooks lyrics;
    };

    static constexpr double widgetWidth = 320;

    NowPlayingPopover(platform::Platform& platform, MediaServiceProtocol& mediaService, Inputs inputs,
                      QWidget* parent = nullptr);
    ~NowPlayingPopover() override;

    // The three lines as shown: a missing title shows "Not Playing", a missing artist or album one space.
    struct Lines {
        QString title;
        double titleOpacity = 1;
        QString artist;
        double artistOpacity = 0;
        QString album;
        double albumOpacity = 0;
    };
    static Lines lines(const std::optional<QString>& title, const std::optional<QString>& artist,
                       const std::optional<QString>& album);
    Lines shownLines() const;

    NowPlayingPanelMode panelMode() const { return m_inputs.panelMode; }
    double artworkSize() const;
    // Where the artwork's springs are heading.
    double artworkRotationY() const;
    double artworkScale() const;
    bool isArtworkPressed() const { return m_isArtworkPressed; }
    bool showLyrics() const { return m_showLyrics; }
    const QString& lastFetchedTrack() const { return m_lastFetchedTrack; }
    bool previousTrackTrigger() const { return m_previousTrackTrigger; }
    bool nextTrackTrigger() const { return m_nextTrackTrigger; }

    // The controls, for the host's tests and keyboard-free use.
    void previous();
    void back10();
    void playPause();
    void forward10();
    void next();
    void toggleLyrics();
    // The artwork's press and its release.
    void pressArtwork();
    void releaseArtwork();
    // The source icon's click: ends the media while hovered, else activates its application.
    void clickSourceIcon(bool hovered);
    // Asks for the source application and brings it forward; nothing without one.
    void activateSourceApplication();

    MediaControlButton* playPauseButton() const { return m_playPause; }
    WidgetIconButton* lyricsButton() const { return m_lyricsButton; }
    QWidget* sourceIcon() const;
    QWidget* lyricsView() const { return m_lyricsView; }
    MarqueeText* titleLine() const { return m_title; }

private:
    class Artwork;
    class SourceIcon;

    void build();
    void mediaChanged();
    void titleChanged(const std::optional<QString>& old, const std::optional<QString>& now);
    void flipArtwork();
    void requestLyrics();
    // Moves shown lyrics to the line being sung now.
    void followLyricsLine();
    // Fades the lyrics area in, or out and then away, on the lyrics spring.
    void fadeLyrics(QWidget* view, bool appearing);
    void applyMedia();
    QWidget* controlsRow();
    QWidget* textLine(MarqueeText*& line, double height, Qt::Alignment alignment);

    platform::Platform& m_platform;
    MediaServiceProtocol& m_mediaService;
    Inputs m_inputs;
    std::optional<QString> m_observedTitle;
    bool m_previousTrackTrigger = false;
    bool m_nextTrackTrigger = false;
    bool m_showLyrics = false;
    QString m_lastFetchedTrack;
    bool m_isArtworkPressed = false;
    std::unique_ptr<SpringValueAnimation> m_rotation;
    std::unique_ptr<SpringValueAnimation> m_scale;
    std::unique_ptr<SpringValueAnimation> m_pressScale;
    std::optional<std::uint64_t> m_scaleReset;

    QVBoxLayout* m_column = nullptr;
    Artwork* m_artwork = nullptr;
    MarqueeText* m_title = nullptr;
    MarqueeText* m_artist = nullptr;
    MarqueeText* m_album = nullptr;
    MediaControlButton* m_playPause = nullptr;
    AnimatedSkipButton* m_previous = nullptr;
    AnimatedSkipButton* m_next = nullptr;
    SourceIcon* m_sourceIcon = nullptr;
    WidgetIconButton* m_lyricsButton = nullptr;
    QWidget* m_lyricsView = nullptr;
    QTimer* m_lyricsTick = nullptr;
};

} // namespace quayline
