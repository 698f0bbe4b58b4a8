#pragma once

#include "core/SpringValueAnimation.h"
#include "platform/Scheduler.h"

#include <QIcon>
#include <QImage>
#include <QUrl>
#include <QWidget>

#include <optional>

namespace platform {
class Platform;
}

namespace quayline {

class FileThumbnailCache;

// A file's preview, or its icon while there is none or previews are off, fitted into the view with its aspect
// kept. Once shown it waits `thumbnailLoadDelay`, then asks the cache; a preview that comes cross-fades over the
// icon. Hiding the view or giving it another file cancels a wait that has not ended. Main thread.
class FileThumbnailView : public QWidget {
    Q_OBJECT
public:
    struct Inputs {
        QUrl url;
        QIcon fallbackIcon;
        double size = 64; // edge of the preview asked for, in points
        bool showsThumbnail = true;
        double thumbnailLoadDelay = 0; // seconds
        // A preview already at hand (the cache's entry for the file): shown at once, and nothing is asked.
        std::optional<QImage> thumbnail;
    };

    static constexpr double fadeResponse = 0.2;
    static constexpr double fadeDampingFraction = 1.0;

    // Without a cache, the application's.
    FileThumbnailView(platform::Platform& platform, Inputs inputs, FileThumbnailCache* cache = nullptr,
                      QWidget* parent = nullptr);
    ~FileThumbnailView() override;

    const QUrl& url() const { return m_inputs.url; }
    // Another file forgets the preview and loads anew.
    void setURL(const QUrl& url);
    const std::optional<QImage>& thumbnail() const { return m_inputs.thumbnail; }
    bool showsThumbnail() const { return m_inputs.showsThumbnail; }
    // How much of the preview is drawn over the icon, 0 to 1.
    double thumbnailOpacity() const;
    // Waiting for the delay to end.
    bool isWaiting() const { return m_wait.has_value(); }

    QSize sizeHint() const override;

Q_SIGNALS:
    void thumbnailChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void startLoading();
    void cancelLoading();
    void request();
    void received(const std::optional<QImage>& image);

    platform::Platform& m_platform;
    FileThumbnailCache& m_cache;
    Inputs m_inputs;
    SpringValueAnimation m_fade;
    std::optional<platform::Scheduler::Token> m_wait;
    quint64 m_generation = 0; // a load for an earlier file, or one cancelled, is dropped
    bool m_loadStarted = false;
};

} // namespace quayline
