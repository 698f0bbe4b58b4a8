#pragma once

#include "widgets/media/MediaServiceProtocol.h"

#include <QObject>

namespace platform {
class Platform;
}

namespace quayline {

// The now-playing service. One instance, owned by the service container and reached through shared().
class MediaRemoteService : public QObject, public MediaServiceProtocol {
    Q_OBJECT
public:
    explicit MediaRemoteService(platform::Platform& platform);
    ~MediaRemoteService() override;

    static MediaRemoteService* shared();
    static void setShared(MediaRemoteService* instance);

    void activate() override;
    bool isActive() const override { return m_active; }

private:
    platform::Platform& m_platform;
    bool m_active = false;
};

} // namespace quayline
