#pragma once

#include "model/DockItemIconPresentation.h"
#include "model/PreviewConfiguration.h"
#include "panels/previews/WindowPreviewPanelContent.h"
#include "settings/store/PreviewContext.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

namespace quayline {

class AnySettingsKey;
class QuaylineService;
class SettingsChanges;

// The section "Preview" of the preview settings: the real panel content of one surface, over a made-up window,
// styled with that surface's settings and drawn again at once when one of them changes. The mock windows exist
// nowhere: their ids lie beyond every window-server id and the content gets no window service, so nothing the
// mock draws can reach a real window; the card takes no pointer input at all. Main thread.
class PreviewAppearanceLivePreview : public QWidget {
    Q_OBJECT
public:
    static constexpr double initialAvailableWidth = 460;
    static constexpr double panelWidthInset = 24;
    static constexpr double minimumPanelWidth = 100;
    static constexpr double stripCompactWidth = 420;
    static constexpr double gridCompactWidth = 520;
    static constexpr double gridScreenShare = 0.92;
    static constexpr double switcherCardInset = 10;
    static constexpr double rowPadding = 6;
    // The mock windows' ids: the fixed ids of the samples, lifted above every window-server id (32 bits).
    static constexpr qint64 mockWindowIdBase = qint64(1) << 32;
    static constexpr qint64 appMockWindowId = mockWindowIdBase + 9001;
    static constexpr qint64 browserMockWindowId = mockWindowIdBase + 9101;

    PreviewAppearanceLivePreview(PreviewContext context, QuaylineService& quaylineService, QWidget* parent = nullptr);
    ~PreviewAppearanceLivePreview() override;

    PreviewContext context() const { return m_context; }
    // The content of the mock card.
    WindowPreviewPanelContent* panel() const { return m_panel.data(); }
    // The decorated card around it.
    QWidget* card() const { return m_card.data(); }
    // The width of the section's row: the initial width until the row is first measured.
    double availableWidth() const { return m_availableWidth; }
    double panelWidth() const { return panelWidthFor(m_availableWidth); }
    static double panelWidthFor(double availableWidth);
    // How often the card was built: once, and once for each change of an observed setting.
    int redrawCount() const { return m_redrawCount; }

    // The configurations the mock cards are drawn with, read from the settings now. mockConfiguration serves the
    // dock previews and the switcher; the switcher's card takes switcherMockConfiguration, which always lays out
    // one horizontal row.
    static PreviewConfiguration mockConfiguration(PreviewContext context);
    static PreviewConfiguration switcherMockConfiguration();
    static PreviewConfiguration rerideMockConfiguration();
    // The settings whose change redraws the mock of `context`.
    static const std::vector<const AnySettingsKey*>& observedKeys(PreviewContext context);

    // The app mock is made once per process; the browser mock anew at each call.
    static const QList<WindowPreview>& mockAppPreviews();
    static QList<WindowPreview> mockBrowserPreviews();
    static QImage mockWindowThumbnail(const QColor& from, const QColor& to);
    enum class MockIcon { applicationBundle, htmlDocument };
    static SharedIconImage mockContentTypeIcon(MockIcon icon);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Card;
    class SwitcherShadow;

    void rebuild();
    void measure(double width);

    PreviewContext m_context;
    QPointer<QuaylineService> m_quaylineService;
    double m_availableWidth = initialAvailableWidth;
    int m_redrawCount = 0;
    QWidget* m_row = nullptr;
    QPointer<QWidget> m_cardHolder;
    QPointer<QWidget> m_card;
    QPointer<WindowPreviewPanelContent> m_panel;
    std::unique_ptr<SettingsChanges> m_changes;
};

} // namespace quayline
