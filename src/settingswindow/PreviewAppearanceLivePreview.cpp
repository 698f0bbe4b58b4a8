#include "settingswindow/PreviewAppearanceLivePreview.h"

#include "core/ProcessStats.h"
#include "kit/PanelPalette.h"
#include "model/PreviewConfiguration.h"
#include "panels/previews/WindowPreviewPanelContent.h"
#include "platform/Platform.h"
#include "services/window/QuaylineService.h"
#include "settings/store/DockControlKeys.h"
#include "settings/store/DockStyleKeys.h"
#include "settings/store/SettingsChanges.h"
#include "settings/store/SettingsStore.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace quayline {

namespace {

QString localized(const char* text, const char* comment) {
    return QCoreApplication::translate("PreviewAppearanceLivePreview", text, comment);
}

// Above every window-server id, which fits in 32 bits: no window action can reach a real window through them.
constexpr qint64 sampleWindowBase = qint64(1) << 32;

struct SampleWindow {
    const char* title;
    QColor tint;
    bool minimized = false;
};

struct SampleApp {
    QString name;
    QString bundleId;
    QColor tint;
    QList<SampleWindow> windows;
};

// A plain window: a title bar, a sidebar and a few lines of text in the app's colours.
QImage windowPicture(const QColor& tint) {
    QImage picture(640, 400, QImage::Format_ARGB32_Premultiplied);
    picture.fill(QColor(250, 250, 250));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(QRectF(0, 0, 640, 36), tint.lighter(130));
    for (int dot = 0; dot < 3; ++dot)
        PanelPalette::fillRounded(painter, QRectF(14 + dot * 20, 12, 12, 12), 6, QColor(255, 255, 255, 170));
    painter.fillRect(QRectF(0, 36, 150, 364), tint.lighter(175));
    for (int line = 0; line < 6; ++line) {
        PanelPalette::fillRounded(painter, QRectF(16, 60 + line * 28, 110 - (line % 3) * 18, 10), 5, tint.darker(110));
        PanelPalette::fillRounded(painter, QRectF(180, 64 + line * 44, 400 - (line % 2) * 120, 14), 7,
                                  QColor(60, 60, 60, 90));
    }
    PanelPalette::fillRounded(painter, QRectF(420, 300, 180, 70), 10, tint);
    return picture;
}

SharedIconImage appIcon(const QColor& tint, QChar letter) {
    QImage pixels(128, 128, QImage::Format_ARGB32_Premultiplied);
    pixels.fill(Qt::transparent);
    QPainter painter(&pixels);
    painter.setRenderHint(QPainter::Antialiasing);
    PanelPalette::fillRounded(painter, QRectF(8, 8, 112, 112), 26, tint);
    QFont font = painter.font();
    font.setPixelSize(64);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(8, 8, 112, 112), Qt::AlignCenter, QString(letter));
    painter.end();
    auto icon = std::make_shared<IconImage>();
    icon->pixels = pixels;
    icon->size = QSizeF(128, 128);
    return icon;
}

QList<SampleApp> sampleApps() {
    return {{localized("Sample App", "Name of the sample app in the preview settings"),
             QStringLiteral("quayline.sample.app"),
             QColor(64, 132, 214),
             {{QT_TRANSLATE_NOOP("PreviewAppearanceLivePreview", "Welcome"), QColor(64, 132, 214)},
              {QT_TRANSLATE_NOOP("PreviewAppearanceLivePreview", "Project Plan"), QColor(52, 168, 120)},
              {QT_TRANSLATE_NOOP("PreviewAppearanceLivePreview", "Drafts"), QColor(222, 150, 60)}}},
            {localized("Sample Editor", "Name of the second sample app in the preview settings"),
             QStringLiteral("quayline.sample.editor"),
             QColor(150, 92, 200),
             {{QT_TRANSLATE_NOOP("PreviewAppearanceLivePreview", "Untitled"), QColor(150, 92, 200)},
              {QT_TRANSLATE_NOOP("PreviewAppearanceLivePreview", "Reading List"), QColor(210, 84, 110), true}}}};
}

QList<WindowPreview> previewsOf(const SampleApp& app, qint64& nextId) {
    const SharedIconImage icon = appIcon(app.tint, app.name.isEmpty() ? QChar('A') : app.name.front());
    DockItemIconPresentation presentation;
    presentation.content = DockItemIconPresentation::Content::image;
    presentation.image = icon;
    const QDateTime now = QDateTime::currentDateTime();
    QList<WindowPreview> previews;
    for (const SampleWindow& window : app.windows) {
        WindowPreview preview;
        preview.windowId = sampleWindowBase + nextId++;
        preview.id = app.bundleId + QLatin1Char('-') + QString::number(preview.windowId);
        preview.appName = app.name;
        preview.bundleId = app.bundleId;
        preview.image = windowPicture(window.tint);
        preview.title = QCoreApplication::translate("PreviewAppearanceLivePreview", window.title);
        preview.appIconPresentation = presentation;
        preview.isFocused = previews.isEmpty();
        preview.lastInteractionTime = now.addSecs(-420 * (previews.size() + 1));
        if (window.minimized) preview.inactiveState = WindowPreviewInactiveState::minimized;
        previews.append(preview);
    }
    return previews;
}

// A sample in the panel's own shape, so that it reads as a panel on the settings page.
class SampleFrame : public QWidget {
public:
    explicit SampleFrame(QWidget* content) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSizeConstraint(QLayout::SetFixedSize);
        layout->addWidget(content);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double radius = SettingsStore::read(SettingsKeys::panelCornerRadius());
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        PanelPalette::fillRounded(painter, box, radius, PanelPalette::withAlpha(palette().window().color(), 0.92));
        PanelPalette::strokeInside(painter, box, radius, PanelPalette::withAlpha(palette().windowText().color(), 0.12),
                                   1);
    }
};

std::vector<const AnySettingsKey*> observedKeys(PreviewContext context) {
    std::vector<const AnySettingsKey*> keys = PreviewConfiguration::observedKeys(context);
    // Read by the panel itself rather than through its configuration.
    keys.push_back(&SettingsKeys::panelCornerRadius());
    keys.push_back(&SettingsKeys::panelSpacing());
    return keys;
}

} // namespace

PreviewAppearanceLivePreview::PreviewAppearanceLivePreview(PreviewContext context, QuaylineService& quaylineService,
                                                           QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_quaylineService(&quaylineService) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(int(sampleSpacing));
    // The samples follow this view's width, not the other way round.
    column->setSizeConstraint(QLayout::SetNoConstraint);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_changes = SettingsStore::changes(observedKeys(context), false);
    connect(m_changes.get(), &SettingsChanges::changed, this, &PreviewAppearanceLivePreview::rebuild);
    rebuild();
}

PreviewAppearanceLivePreview::~PreviewAppearanceLivePreview() = default;

QList<WindowPreviewPanelContent*> PreviewAppearanceLivePreview::samples() const {
    QList<WindowPreviewPanelContent*> shown;
    for (const QPointer<WindowPreviewPanelContent>& sample : m_samples)
        if (sample) shown.append(sample.data());
    return shown;
}

double PreviewAppearanceLivePreview::availableWidth() const {
    return width();
}

void PreviewAppearanceLivePreview::rebuild() {
    // A new content for every change: the cards and their panel state take their settings when they are made.
    for (const QPointer<WindowPreviewPanelContent>& sample : m_samples)
        if (sample) delete sample->parentWidget();
    m_samples.clear();

    std::optional<platform::DisplayInfo> screen;
    if (m_quaylineService) screen = m_quaylineService->platform().displays().mainDisplay();
    WindowPreviewPanelContent::Inputs base;
    // No window service and no key router: the samples' cards act on nothing.
    base.screen = screen;
    base.maxViewportWidth = availableWidth();
    base.configuration = PreviewConfiguration::current(m_context);

    qint64 nextId = 1;
    QList<WindowPreviewPanelContent::Inputs> inputs;
    const QList<SampleApp> apps = sampleApps();
    QList<QList<WindowPreview>> perApp;
    for (const SampleApp& app : apps)
        perApp.append(previewsOf(app, nextId));
    if (m_context == PreviewContext::altTabWindowSwitcher) {
        WindowPreviewPanelContent::Inputs grid = base;
        grid.showsHeader = false;
        grid.compactWidth =
            screen ? std::min(gridCompactWidth, gridScreenShare * screen->visibleFrame.width()) : gridCompactWidth;
        grid.layout = WindowPreviewPanelLayout::grid;
        grid.fitsCompactContentHeight = true;
        QList<WindowPreview> every;
        for (const QList<WindowPreview>& previews : perApp)
            every.append(previews);
        grid.sourcePreviews = every;
        inputs.append(grid);
    } else {
        for (qsizetype i = 0; i < apps.size(); ++i) {
            WindowPreviewPanelContent::Inputs strip = base;
            strip.showsHeader = true;
            strip.compactWidth = stripCompactWidth;
            strip.layout = WindowPreviewPanelLayout::strip;
            strip.fitsCompactContentHeight = false;
            strip.appIcon = perApp[i].first().appIconPresentation->image;
            strip.appName = apps[i].name;
            if (i == 0) strip.prefetchedProcessStats = ProcessStats{4, 432'013'312};
            strip.sourcePreviews = perApp[i];
            inputs.append(strip);
        }
    }
    for (WindowPreviewPanelContent::Inputs& sampleInputs : inputs) {
        auto* content = new WindowPreviewPanelContent(std::move(sampleInputs));
        auto* frame = new SampleFrame(content);
        layout()->addWidget(frame);
        layout()->setAlignment(frame, Qt::AlignHCenter);
        m_samples.append(content);
    }
    updateGeometry();
}

void PreviewAppearanceLivePreview::followWidth() {
    const double available = availableWidth();
    for (WindowPreviewPanelContent* sample : samples()) {
        if (sample->inputs().maxViewportWidth == available) continue;
        WindowPreviewPanelContent::Inputs inputs = sample->inputs();
        inputs.maxViewportWidth = available;
        sample->setInputs(std::move(inputs));
    }
}

void PreviewAppearanceLivePreview::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (event->size().width() != event->oldSize().width()) followWidth();
}

} // namespace quayline
