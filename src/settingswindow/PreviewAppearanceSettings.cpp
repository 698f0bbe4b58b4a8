#include "settingswindow/PreviewAppearanceSettings.h"

#include "settingswindow/PreviewAppearanceLivePreview.h"

#include <QVBoxLayout>

namespace quayline {

PreviewAppearanceSettings::PreviewAppearanceSettings(QuaylineService& quaylineService, PreviewContext context,
                                                     ContentMode mode, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_mode(mode) {
    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(8);
    switch (mode) {
    case ContentMode::livePreview:
        m_livePreview = new PreviewAppearanceLivePreview(context, quaylineService, this);
        rows->addWidget(m_livePreview);
        break;
    case ContentMode::settings:
        // The card and button controls join here with the preview settings pages.
        break;
    }
}

} // namespace quayline
