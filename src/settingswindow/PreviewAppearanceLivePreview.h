#pragma once

#include "settings/store/PreviewContext.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <memory>

namespace quayline {

class QuaylineService;
class SettingsChanges;
class WindowPreviewPanelContent;

// A mock preview panel for the preview settings: the panel content of the context over sample windows, drawn again
// whenever one of the context's preview settings changes. The dock and Reride show two strips of one app each, the
// window switcher its grid of every sample window. The samples' windows exist nowhere: their ids lie beyond every
// window-server id, and the content gets no window service, so choosing a card or pressing its buttons does
// nothing. Main thread.
class PreviewAppearanceLivePreview : public QWidget {
    Q_OBJECT
public:
    static constexpr double stripCompactWidth = 420;
    static constexpr double gridCompactWidth = 520;
    static constexpr double gridScreenShare = 0.92;
    static constexpr double sampleSpacing = 12;

    PreviewAppearanceLivePreview(PreviewContext context, QuaylineService& quaylineService, QWidget* parent = nullptr);
    ~PreviewAppearanceLivePreview() override;

    PreviewContext context() const { return m_context; }
    // The panel contents shown, top first.
    QList<WindowPreviewPanelContent*> samples() const;
    // The width the samples may take: this view's own.
    double availableWidth() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    void followWidth();

    PreviewContext m_context;
    QPointer<QuaylineService> m_quaylineService;
    QList<QPointer<WindowPreviewPanelContent>> m_samples;
    std::unique_ptr<SettingsChanges> m_changes;
};

} // namespace quayline
