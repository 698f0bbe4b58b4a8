#pragma once

namespace quayline {

// The now-playing service as widgets see it. The tile hands it in only when it has a media service; no
// widget reads it yet, so it carries no operations until a media widget needs one.
class WidgetMediaSource {
public:
    virtual ~WidgetMediaSource() = default;

protected:
    WidgetMediaSource() = default;
};

} // namespace quayline
