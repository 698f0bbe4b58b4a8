#pragma once

#include "settings/store/PreviewContext.h"

#include <QWidget>

namespace quayline {

class PreviewAppearanceLivePreview;
class QuaylineService;

// The preview appearance block of a settings page, for one preview context: its live mock panel, or the controls
// of that context's cards and buttons.
class PreviewAppearanceSettings : public QWidget {
    Q_OBJECT
public:
    enum class ContentMode { livePreview, settings };

    PreviewAppearanceSettings(QuaylineService& quaylineService, PreviewContext context, ContentMode mode,
                              QWidget* parent = nullptr);

    PreviewContext context() const { return m_context; }
    ContentMode mode() const { return m_mode; }
    // The mock panel; none in the settings mode.
    PreviewAppearanceLivePreview* livePreview() const { return m_livePreview; }

private:
    PreviewContext m_context;
    ContentMode m_mode;
    PreviewAppearanceLivePreview* m_livePreview = nullptr;
};

} // namespace quayline
