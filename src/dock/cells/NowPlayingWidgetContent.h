#pragma once

#include "core/SpringMotion.h"
#include "dock/magnification/DockFrameTicker.h"
#include "platform/Scheduler.h"
#include "widgets/framework/BuiltInWidgetFace.h"
#include "widgets/framework/MarqueeNativeBridge.h"
#include "widgets/media/AnimatedNowPlayingArtwork.h"

#include <QImage>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QTransform>

#include <memory>
#include <optional>

namespace platform {
class FrameClock;
class Platform;
} // namespace platform

namespace quayline {

class AnimatedSkipButton;
class MediaServiceProtocol;
class NowPlayingIdleVolumeView;
class VolumeController;

// The face of the built-in now-playing widget: the artwork of what plays (or its application's icon), its title
// and the previous and next buttons in slots long enough, or "Not Playing" and the idle symbol or the live volume.
// The artwork's crossfade and a long title's scrolling move cached images on the dock's frame clock; a title
// scrolls only while something plays, so an idle or paused tile asks for no frames. A tap outside the two buttons
// belongs to the stack tile. Main thread.
class NowPlayingWidgetContent : public BuiltInWidgetFace {
    Q_OBJECT
public:
    static constexpr const char* defaultIdleSymbol = "music.quarternote.3";
    static constexpr double titleStartDelay = 2; // seconds
    static constexpr double crossfadeDuration = 0.3;

    struct Inputs {
        QSizeF size;
        bool isVertical = false;
        QString idleSymbol = QString::fromLatin1(defaultIdleSymbol);
        bool showVolumeWhenIdle = false;
        // None: the shared controller, when there is one.
        VolumeController* volumeController = nullptr;
        // The dock's frame clock; none: the main display's.
        platform::FrameClock* frameClock = nullptr;
    };

    enum class Arrangement { idleVolume, wideVertical, wideHorizontal, square };

    // Where everything goes in a slot, from its shape and state.
    struct Layout {
        Arrangement arrangement = Arrangement::square;
        double m = 0;
        QRectF artwork;
        double cornerRadius = 0;
        std::optional<QRectF> title; // wide layouts only
        double fontSize = 0;
        std::optional<QRectF> buttons; // the spacer the buttons are centred on
        double buttonScale = 0;
        double buttonOpacity = 1;
    };

    NowPlayingWidgetContent(platform::Platform& platform, MediaServiceProtocol& mediaService, Inputs inputs,
                            QObject* parent = nullptr);
    ~NowPlayingWidgetContent() override;

    static bool isWide(QSizeF size, bool isVertical);
    static Layout layout(QSizeF size, bool isVertical, bool idle, bool hasArtwork, bool showVolumeWhenIdle,
                         double cardCornerRadiusExtra);
    Layout layout() const;

    // No media and no artwork.
    bool isIdle() const;
    bool isHovered() const { return m_isHovered; }
    bool hasArtwork() const { return m_hasArtwork; }
    bool previousTrackTrigger() const { return m_previousTrackTrigger; }
    bool nextTrackTrigger() const { return m_nextTrackTrigger; }
    QString titleText() const;
    // The idle symbol and how full its waves are.
    QString idleSymbolName() const;
    std::optional<double> idleVariableValue() const;
    // The symbol over the hovered artwork; none while idle or not hovered.
    std::optional<QString> hoverSymbol() const;
    // Whether the title fits its line; one that does not scrolls while something plays and otherwise stands at
    // its start with its edges faded. Where its text stands now (0 or less).
    bool titleFits() const;
    bool titleScrolls() const;
    double titleOffset() const;
    bool isTicking() const { return m_ticker.isRunning(); }
    // How far the hover overlay has faded in, 0 to 1: the artwork's blur and the symbol follow it.
    double hoverProgress() const;

    // Where the buttons were last drawn; none while they are not shown.
    std::optional<QRectF> previousButtonRect() const;
    std::optional<QRectF> nextButtonRect() const;

    AnimatedNowPlayingArtwork& artwork() { return m_artwork; }
    AnimatedSkipButton& previousButton() { return *m_previousButton; }
    AnimatedSkipButton& nextButton() { return *m_nextButton; }

    void setLayout(QSizeF size, bool isVertical);

    // The skip actions: flip the button's trigger, log, and send the command.
    void previousTrack();
    void nextTrack();

    void paint(QPainter& painter, const QSizeF& size) override;
    bool handleEvent(const BuiltInWidgetFaceEvent& event) override;

private:
    struct TitleImage {
        QString text;
        double fontSize = 0;
        double density = 0;
        QRgb colour = 0;
        bool copy = false;
        double width = 0; // of the text alone
        double height = 0;
        QImage image; // the text, and its copy when it scrolls
    };

    VolumeController* volumeController() const;
    void mediaChanged();
    void followHover();
    void refreshTitle();
    MarqueeNativeBridge titleBridge() const;
    bool titleInScrollPhase() const;
    bool isMoving() const;
    void followFrames();
    void paintArtworkArea(QPainter& painter, const Layout& layout, const QRectF& area);
    void paintFallback(QPainter& painter, const QRectF& area, double m);
    void paintIdleSymbol(QPainter& painter, const std::optional<QRectF>& placeholder, double side);
    void paintTitle(QPainter& painter, const QRectF& line, double fontSize);
    void paintButtons(QPainter& painter, const Layout& layout);
    const TitleImage& titleImage(const QString& text, double fontSize, double density, const QColor& colour);
    NowPlayingIdleVolumeView& idleVolumeView();

    platform::Platform& m_platform;
    QPointer<MediaServiceProtocol> m_service;
    Inputs m_inputs;
    bool m_isHovered = false;
    bool m_hasArtwork = false;
    bool m_previousTrackTrigger = false;
    bool m_nextTrackTrigger = false;
    bool m_painting = false;

    AnimatedNowPlayingArtwork m_artwork;
    std::unique_ptr<AnimatedSkipButton> m_previousButton;
    std::unique_ptr<AnimatedSkipButton> m_nextButton;
    std::unique_ptr<NowPlayingIdleVolumeView> m_idleVolume;
    // Where the buttons were last drawn, to aim pointer events at them.
    std::optional<QTransform> m_previousAt;
    std::optional<QTransform> m_nextAt;

    // The title line: its identity is its text, so a new text scrolls from the start.
    QString m_title;
    double m_titleStart = 0;
    double m_titleWidth = 0;   // the width the line may take
    double m_titleNatural = 0; // the text's own width
    bool m_titleRuns = false;  // scrolling as of the last refresh: a run starts from its rest
    TitleImage m_titleImage;

    // The source application's icon, looked up again when the media changes.
    QString m_iconKey;
    QImage m_icon;

    SpringMotion m_hover;
    DockFrameTicker m_ticker;
    std::optional<platform::Scheduler::Token> m_restWake;
};

} // namespace quayline
