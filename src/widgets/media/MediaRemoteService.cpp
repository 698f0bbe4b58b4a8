#include "widgets/media/MediaRemoteService.h"

namespace quayline {
namespace {
MediaRemoteService* sharedInstance = nullptr;
}

MediaRemoteService::MediaRemoteService(platform::Platform& platform)
    : m_platform(platform) {}

MediaRemoteService::~MediaRemoteService() {
    if (sharedInstance == this) sharedInstance = nullptr;
}

MediaRemoteService* MediaRemoteService::shared() {
    return sharedInstance;
}

void MediaRemoteService::setShared(MediaRemoteService* instance) {
    sharedInstance = instance;
}

void MediaRemoteService::activate() {
    m_active = true;
}

} // namespace quayline
