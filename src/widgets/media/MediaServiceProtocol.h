#pragma once

#include "widgets/media/MediaInfo.h"

#include <QObject>

namespace quayline {

// The now-playing service as the docks and widgets see it. Main thread only.
class MediaServiceProtocol : public QObject {
    Q_OBJECT
public:
    ~MediaServiceProtocol() override = default;

    // Starts following the system's current media item.
    virtual void activate() = 0;
    virtual bool isActive() const = 0;

    virtual MediaInfo currentMedia() const = 0;
    bool hasMedia() const { return currentMedia().hasMedia(); }
    // The position to show now, in seconds.
    virtual double estimatedElapsedTime() const = 0;

    // Callers clamp the target; the service does not.
    virtual void seek(double seconds) = 0;
    // Seeks to the smaller of the duration and the estimated position plus the seconds.
    virtual void skip(double seconds) = 0;
    virtual void togglePlayPause() = 0;
    virtual void nextTrack() = 0;
    virtual void previousTrack() = 0;
    // Ends the current media item; a service without a player to stop does nothing.
    virtual void clearMediaSource() {}

Q_SIGNALS:
    // Only when the record changes by its equality.
    void currentMediaChanged();

protected:
    explicit MediaServiceProtocol(QObject* parent = nullptr)
        : QObject(parent) {}
};

} // namespace quayline
