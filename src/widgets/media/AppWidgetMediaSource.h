#pragma once

#include "widgets/framework/WidgetMediaSource.h"

namespace quayline {

class MediaServiceProtocol;

// The now-playing service handed to widgets; it only carries the service, which outlives it.
class AppWidgetMediaSource final : public WidgetMediaSource {
public:
    explicit AppWidgetMediaSource(MediaServiceProtocol& service)
        : m_service(service) {}

    MediaServiceProtocol& service() const { return m_service; }

private:
    MediaServiceProtocol& m_service;
};

} // namespace quayline
