/*
 * Shows a settings-page preview of a window preview panel, built from the real panel content fed
 * with made-up windows, icons and app names. The stored settings of the given context supply the
 * configuration, with the values that make no sense in a mock overridden. A change to an observed
 * setting throws the whole card away and builds another, while a change of the row's width only
 * hands new inputs to the content already there. The switcher's card is also wrapped in a widget
 * that paints its shadows; the other contexts put the card straight into the row.
 */
#include "settingswindow/PreviewAppearanceLivePreview.h"

#include "core/ProcessStats.h"
#include "core/ThemeFileIcon.h"
#include "dock/bar/DockNodeLayer.h"
#include "kit/DockAccentColor.h"
#include "kit/DockBackgroundConfiguration.h"
#include "kit/DockBackgroundView.h"
#include "kit/WidgetTextStyle.h"
#include "model/DockItemIconMetrics.h"
#include "services/window/WindowPreview.h"
#include "panels/previews/WindowPreviewPanelContent.h"
#include "platform/Platform.h"
#include "services/window/QuaylineService.h"
#include "settings/store/DockControlKeys.h"
#include "settings/store/DockStyleKeys.h"
#include "settings/store/PreviewAppearanceKeys.h"
#include "settings/store/RerideKeys.h"
#include "settings/store/SettingsChanges.h"
#include "settings/store/SettingsStore.h"
#include "settings/store/WindowSwitcherKeys.h"
#include "tunewell/SettingsSection.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace quayline {

namespace {

// All texts share one translation context, so the second argument is what tells translators where
// a text is used.
QString mockText(const char* text, const char* comment) {
    return QCoreApplication::translate("PreviewAppearanceLivePreview", text, comment);
}

// The desktop's named colours the mock thumbnails are painted in.
const QColor mockSystemBlue(0, 122, 255);
const QColor mockSystemPurple(175, 82, 222);
const QColor mockSystemGreen(52, 199, 89);
const QColor mockSystemCyan(50, 173, 230);

constexpr int mockIconSide = 128;

// Drawn when the icon theme has neither icon, so the mock still shows an app icon.
QIcon mockFallbackIcon(PreviewAppearanceLivePreview::MockIcon icon) {
    // Without an application style the icon is empty, and the image made from it is then null.
    const QStyle* style = QApplication::style();
    if (!style) return {};
    return style->standardIcon(icon == PreviewAppearanceLivePreview::MockIcon::applicationBundle
                                   ? QStyle::SP_ComputerIcon
                                   : QStyle::SP_FileIcon);
}

SharedIconImage makeMockIcon(PreviewAppearanceLivePreview::MockIcon icon) {
    const QString name = icon == PreviewAppearanceLivePreview::MockIcon::applicationBundle
                             ? QStringLiteral("application-x-executable")
                             : QStringLiteral("text-html");
    const QIcon themed = ThemeFileIcon::fromTheme(name, mockFallbackIcon(icon));
    auto image = std::make_shared<IconImage>();
    image->source = themed;
    // The pixmap may come back smaller than asked for, or larger on a dense screen, so the size in
    // pixels is checked next and brought to 128. A null image is left alone, as there is nothing
    // to scale.
    image->pixels = themed.pixmap(mockIconSide, mockIconSide).toImage();
    if (!image->pixels.isNull() && image->pixels.size() != QSize(mockIconSide, mockIconSide))
        image->pixels = image->pixels.scaled(mockIconSide, mockIconSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // The stated size is the full square even when the picture kept another aspect ratio in
    // scaling.
    image->size = QSizeF(mockIconSide, mockIconSide);
    return image;
}

// The icon is presented as a plain image at scale 1, with padding and base size from the current
// dock metrics, and is marked as not being an icon the user configured.
DockItemIconPresentation mockPresentation(const SharedIconImage& icon) {
    const DockItemIconMetrics metrics = DockItemIconMetrics::current();
    DockItemIconPresentation presentation;
    presentation.content = DockItemIconPresentation::Content::image;
    presentation.image = icon;
    presentation.customIconScale = 1;
    presentation.customIconInsetPadding = metrics.iconInsetPadding;
    presentation.customIconBaseSize = metrics.dockIconSize;
    presentation.hasConfiguredCustomIcon = false;
    return presentation;
}

WindowPreview mockWindow(qint64 windowId, const QString& appName, const QString& bundleId, const QImage& thumbnail,
                         const QString& title, const SharedIconImage& icon) {
    WindowPreview preview;
    // The id joins bundle and window number, so mocks of different apps stay distinct even with
    // equal window numbers.
    preview.id = bundleId + QLatin1Char('-') + QString::number(windowId);
    preview.windowId = windowId;
    preview.appName = appName;
    preview.bundleId = bundleId;
    preview.image = thumbnail;
    preview.title = title;
    preview.appIconPresentation = mockPresentation(icon);
    preview.isFocused = true;
    return preview;
}

// The keys the mock's configuration takes from the settings; the rest of PreviewConfiguration::current's keys have
// fixed values in the mock.
bool mockReadsKey(const AnySettingsKey* key) {
    namespace K = SettingsKeys;
    // These are the settings whose values mockConfiguration or switcherMockConfiguration replaces,
    // so a change to one could not alter the picture and would only cause a needless rebuild. The
    // list and those overrides have to be kept in step: a key listed here without an override
    // would leave the mock showing an old value.
    static const std::vector<const AnySettingsKey*> fixed = {
        &K::previewHoverAction(),
        &K::previewHoverActionDelay(),
        &K::previewScrollUpAction(),
        &K::previewScrollDownAction(),
        &K::previewFullSizeDimPanel(),
        &K::windowSwitcherScrollDirection(),
        &K::windowSwitcherMaxGridTracks(),
        &K::windowSwitcherIgnoreScreenLimit(),
        &K::dockPreviewShowMinimizedHiddenLabels(),
        &K::windowSwitcherShowMinimizedHiddenLabels(),
        &K::rerideShowMinimizedHiddenLabels(),
    };
    // Keys are compared by address, which relies on each accessor returning a reference to the
    // same object every time.
    return std::find(fixed.begin(), fixed.end(), key) == fixed.end();
}

// Takes the keys the real configuration observes for the context, drops those fixed in the mock,
// and adds the two that the configuration's own list is not relied on to hold.
std::vector<const AnySettingsKey*> mockKeysOf(PreviewContext context) {
    std::vector<const AnySettingsKey*> keys;
    for (const AnySettingsKey* key : PreviewConfiguration::observedKeys(context))
        if (mockReadsKey(key)) keys.push_back(key);
    // Read by the panel content itself when it is built.
    keys.push_back(&SettingsKeys::panelCornerRadius());
    keys.push_back(&SettingsKeys::panelSpacing());
    return keys;
}

// The shadows are cut from the same shape function family that masks the card, so their outlines
// match its corners.
QPainterPath mockCardShape(const QSizeF& size, double radius) {
    return DockBackgroundView::shape(QRectF(QPointF(0, 0), size), radius);
}

} // namespace

// The panel's card as the real panel draws it: the panel background behind the content, clipped to its rounded
// shape, at the content's own size, taking no pointer input.
class PreviewAppearanceLivePreview::Card : public QWidget {
public:
    // The fixed-size constraint makes the card follow the content's size hint, also when the
    // content later changes its inputs. Adding the content to the layout makes the card its
    // parent, so it is deleted with the card.
    explicit Card(WindowPreviewPanelContent* content) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSizeConstraint(QLayout::SetFixedSize);
        layout->addWidget(content);
    }

    // Read from the store at each call. The mask is set only on a resize, which is enough because
    // the radius is an observed key and a change of it makes a new card.
    double cornerRadius() const { return SettingsStore::read(SettingsKeys::panelCornerRadius()); }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        // The mask clips the content's own drawing too.
        setMask(DockBackgroundView::shapeRegion(rect(), cornerRadius()));
    }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        DockBackgroundView background(cornerRadius(), DockBackgroundConfiguration::current(),
                                      DockBackgroundSurface::panel);
        // The scheme comes from this widget's palette, so the background matches the light or dark
        // look of the settings window around it.
        background.setEnvironmentColorScheme(colorSchemeOf(palette()));
        background.paint(painter, QRectF(rect()));
    }
};

// The switcher's card, inset on every side, over its two shadows. The shadows are one blurred picture, made again
// only when the card's size, radius or the screen's pixel ratio changes.
class PreviewAppearanceLivePreview::SwitcherShadow : public QWidget {
public:
    // The margins around the card leave room for the shadow, as a widget cannot paint outside its
    // own rectangle. The layout takes ownership of the card through this widget, so deleting the
    // wrapper deletes card and content too.
    explicit SwitcherShadow(Card* card)
        : m_card(card) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* layout = new QVBoxLayout(this);
        const int inset = int(switcherCardInset);
        layout->setContentsMargins(inset, inset, inset, inset);
        layout->setSizeConstraint(QLayout::SetFixedSize);
        layout->addWidget(card);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        // The pointer turns null if the card is deleted first, and a card not yet laid out has an
        // empty geometry; neither has a shadow to draw.
        if (!m_card) return;
        const QRect cardRect = m_card->geometry();
        if (cardRect.isEmpty()) return;
        QPainter painter(this);
        const Shadow& shadow = shadowFor(cardRect.size(), m_card->cornerRadius(), devicePixelRatioF());
        // The picture reaches beyond the card by its margin on each side, so it starts that far up
        // and left of the card's corner. The card itself is a child widget and is painted on top
        // afterwards.
        painter.drawImage(QPointF(cardRect.topLeft()) - QPointF(shadow.margin, shadow.margin), shadow.picture);
    }

private:
    // The starting radius of -1 and ratio of 0 match no real card, so the first request always
    // draws a picture.
    struct Shadow {
        QSize cardSize;
        double radius = -1;
        double ratio = 0;
        double margin = 0;
        // An image, not a pixmap: it outlives the application object at exit.
        QImage picture;
    };

    // One kept per process: every switcher mock shows the same card, and a change of setting makes a new view.
    static const Shadow& shadowFor(const QSize& cardSize, double radius, double ratio) {
        // The returned reference points at this one object, and a later call with other values
        // overwrites it. It should be used at once, as the paint event does, and not be stored.
        static Shadow kept;
        if (kept.cardSize == cardSize && kept.radius == radius && kept.ratio == ratio) return kept;
        struct Layer {
            double opacity, blur, offsetY;
        };
        static constexpr Layer layers[] = {{0.28, 28, 18}, {0.12, 2, 1}};
        // The margin has to hold the blur plus the downward shift of the larger layer: 28 + 18 =
        // 46. The smaller layer needs only 2 + 1 = 3 and fits inside.
        const double margin = layers[0].blur + layers[0].offsetY;
        const QSizeF whole = QSizeF(cardSize) + QSizeF(2 * margin, 2 * margin);
        // The picture is made in device pixels: a card of 400 by 200 becomes 492 by 292 with its
        // margins, and at a ratio of 2 the image is 984 by 584.
        QImage composed((whole * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        composed.fill(Qt::transparent);
        QPainter into(&composed);
        for (const Layer& layer : layers) {
            // Each layer gets its own blank image, because the blur works on a whole picture and
            // must not take in the layer composed before it.
            QImage shape(composed.size(), QImage::Format_ARGB32_Premultiplied);
            shape.fill(Qt::transparent);
            {
                // The inner block ends this painter before the shape is read for blurring. Scaling
                // comes before translating, so margin and offset are given in logical units and
                // grow with the ratio.
                QPainter draw(&shape);
                draw.setRenderHint(QPainter::Antialiasing);
                draw.scale(ratio, ratio);
                draw.translate(margin, margin + layer.offsetY);
                draw.fillPath(mockCardShape(QSizeF(cardSize), radius), Qt::black);
            }
            // The black shape only supplies the outline to be blurred; the layer's strength comes
            // from the opacity of the colour passed here.
            into.drawImage(0, 0, DockNodeLayer::shadow(shape, layer.blur, ratio, QColor::fromRgbF(0, 0, 0, layer.opacity)));
        }
        // Painting has to be finished before the image is given another pixel ratio and moved into
        // the kept entry.
        into.end();
        // The ratio is set only now, so that the layers above were drawn pixel for pixel; from
        // here on the picture measures itself in logical units, as the paint event expects.
        composed.setDevicePixelRatio(ratio);
        kept = {cardSize, radius, ratio, margin, std::move(composed)};
        return kept;
    }

    QPointer<Card> m_card;
};

PreviewAppearanceLivePreview::PreviewAppearanceLivePreview(PreviewContext context, QuaylineService& quaylineService,
                                                           QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_quaylineService(&quaylineService) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // The card follows the row's width, not the other way round.
    column->setSizeConstraint(QLayout::SetNoConstraint);
    // The width hint is ignored, so a wide mock card cannot force the settings page wider, while
    // the height still follows the content.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);

    auto* section = new tunewell::SettingsSection(mockText("Preview", "Settings section title"));
    section->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_row = new QWidget;
    m_row->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(m_row);
    row->setSizeConstraint(QLayout::SetNoConstraint);
    row->setContentsMargins(0, int(rowPadding), 0, int(rowPadding));
    row->setSpacing(0);
    // The two stretches keep the card centred. Index 1, between them, is where rebuild inserts it,
    // so nothing else may be put into this row without changing that index.
    row->addStretch(1);
    row->addStretch(1);
    // The filter is how the width reaches the panel: showing or resizing the row leads to measure.
    m_row->installEventFilter(this);
    section->addRow(m_row);
    column->addWidget(section);

    // The subscription lives as long as this object holds it. Each change leads to a full rebuild.
    m_changes = SettingsStore::changes(observedKeys(context), false);
    connect(m_changes.get(), &SettingsChanges::changed, this, &PreviewAppearanceLivePreview::rebuild);
    // This comes last because rebuild inserts into the row's layout, which must already exist.
    rebuild();
}

PreviewAppearanceLivePreview::~PreviewAppearanceLivePreview() = default;

double PreviewAppearanceLivePreview::panelWidthFor(double availableWidth) {
    // The inset leaves space beside the panel. When a narrow row would leave less than the
    // minimum, the minimum wins and the panel may be wider than the space left for it.
    return std::max(availableWidth - panelWidthInset, minimumPanelWidth);
}

PreviewConfiguration PreviewAppearanceLivePreview::mockConfiguration(PreviewContext context) {
    // The user's stored values come first and the fixed ones overwrite them, so the order of these
    // steps matters.
    PreviewConfiguration configuration = PreviewConfiguration::current(context);
    // The mock takes no pointer: nothing a hover or a scroll would do applies, and its delay is never the user's.
    configuration.hoverAction = PreviewHoverAction::none;
    // The default value is taken from the key itself, without reading the store.
    configuration.hoverActionDelay = SettingsKeys::previewHoverActionDelay().defaultValue();
    configuration.scrollUpAction = PreviewScrollAction::none;
    configuration.scrollDownAction = PreviewScrollAction::none;
    configuration.fullSizeDimsPanel = false;
    configuration.showsMinimizedHiddenLabels = true;
    return configuration;
}

PreviewConfiguration PreviewAppearanceLivePreview::switcherMockConfiguration() {
    PreviewConfiguration configuration = mockConfiguration(PreviewContext::altTabWindowSwitcher);
    // One track scrolled horizontally lays the mock out as a single row whatever grid the user has
    // chosen.
    configuration.gridScrollDirection = PreviewPanelScrollDirection::horizontal;
    configuration.maxGridTracks = 1;
    configuration.ignoresScreenLimit = false;
    return configuration;
}

PreviewConfiguration PreviewAppearanceLivePreview::rerideMockConfiguration() {
    return mockConfiguration(PreviewContext::reride);
}

const std::vector<const AnySettingsKey*>& PreviewAppearanceLivePreview::observedKeys(PreviewContext context) {
    // Each list is built once and kept for the life of the process, so the returned reference
    // stays valid. The first call for one context builds the lists of all three.
    static const std::vector<const AnySettingsKey*> dock = mockKeysOf(PreviewContext::dockPreview);
    static const std::vector<const AnySettingsKey*> switcher = mockKeysOf(PreviewContext::altTabWindowSwitcher);
    static const std::vector<const AnySettingsKey*> reride = mockKeysOf(PreviewContext::reride);
    switch (context) {
    case PreviewContext::dockPreview:
        return dock;
    case PreviewContext::altTabWindowSwitcher:
        return switcher;
    case PreviewContext::reride:
        return reride;
    }
    // Reached only for a value outside the enum; the dock list then serves as the fallback.
    return dock;
}

const QList<WindowPreview>& PreviewAppearanceLivePreview::mockAppPreviews() {
    // Kept after the first call, so the thumbnail is painted and the texts are looked up only
    // once.
    static const QList<WindowPreview> previews{
        mockWindow(appMockWindowId, mockText("Preview App", "Preview settings mock app name"),
                   QStringLiteral("com.quayline.preview.mock"),
                   mockWindowThumbnail(mockSystemBlue, mockSystemPurple),
                   mockText("Main Window", "Preview settings mock window title"),
                   mockContentTypeIcon(MockIcon::applicationBundle))};
    return previews;
}

QList<WindowPreview> PreviewAppearanceLivePreview::mockBrowserPreviews() {
    WindowPreview preview = mockWindow(browserMockWindowId, mockText("Browser", "Preview settings mock browser app name"),
                                       QStringLiteral("com.quayline.preview.browser"),
                                       mockWindowThumbnail(mockSystemBlue, mockSystemGreen),
                                       mockText("Design Review", "Preview settings mock browser window title"),
                                       mockContentTypeIcon(MockIcon::htmlDocument));
    // The list is built at each call because this time is relative to now: 300 seconds back always
    // reads as five minutes ago, where a kept list would grow older. Only the icon is shared
    // between calls.
    preview.lastInteractionTime = QDateTime::currentDateTime().addSecs(-300);
    return {preview};
}

QImage PreviewAppearanceLivePreview::mockWindowThumbnail(const QColor& from, const QColor& to) {
    constexpr int width = 720;
    constexpr int height = 450;
    // A new image has undefined pixels, so the gradient has to cover all of it before the
    // translucent shapes are blended on top.
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // At 315 degrees: from the top-left corner down to the bottom-right one.
    QLinearGradient gradient(0, 0, width, height);
    // Both colours must be valid for either to be used; with one of them invalid, the application
    // palette supplies both ends.
    if (from.isValid() && to.isValid()) {
        gradient.setColorAt(0, from);
        gradient.setColorAt(1, to);
    } else {
        const QPalette palette = QGuiApplication::palette();
        gradient.setColorAt(0, palette.color(QPalette::Window));
        gradient.setColorAt(1, palette.color(QPalette::Highlight));
    }
    painter.fillRect(image.rect(), gradient);
    // The shapes are placed from the bottom-left corner.
    const auto fromBottom = [](double x, double y, double w, double h) { return QRectF(x, height - y - h, w, h); };
    const auto fill = [&painter](const QRectF& rect, double radius, const QColor& colour) {
        QPainterPath path;
        path.addRoundedRect(rect, radius, radius);
        painter.fillPath(path, colour);
    };
    // Measured from the bottom, this bar has its top at 450 - 310 - 52 = 88 and ends at 140. The
    // opacity 0.18 becomes an alpha of 46 out of 255.
    fill(fromBottom(34, 310, 300, 52), 14, QColor(0, 0, 0, qRound(0.18 * 255)));
    fill(fromBottom(34, 238, 520, 38), 10, QColor(255, 255, 255, qRound(0.16 * 255)));
    fill(fromBottom(34, 184, 430, 34), 10, QColor(255, 255, 255, qRound(0.11 * 255)));
    painter.setPen(QPen(QColor(255, 255, 255, qRound(0.20 * 255)), 2));
    painter.setBrush(Qt::NoBrush);
    // The outline's top is at 450 - 64 - 150 = 236. Its 2 pixel pen is centred on the edge, so one
    // pixel falls outside the rectangle.
    painter.drawRoundedRect(fromBottom(430, 64, 220, 150), 18, 18);
    return image;
}

SharedIconImage PreviewAppearanceLivePreview::mockContentTypeIcon(MockIcon icon) {
    // Both icons are made at the first call, whichever one was asked for, and later calls hand out
    // the same shared images. Changing one in place would therefore change it in every mock that
    // holds it.
    static const SharedIconImage application = makeMockIcon(MockIcon::applicationBundle);
    static const SharedIconImage html = makeMockIcon(MockIcon::htmlDocument);
    return icon == MockIcon::applicationBundle ? application : html;
}

void PreviewAppearanceLivePreview::rebuild() {
    // A new content for every change: the cards and their panel state take their settings when they are made.
    if (m_cardHolder) delete m_cardHolder.data();

    // The display stays empty when there is no service, and may be empty with one; the switcher
    // case below then uses its fixed width.
    std::optional<platform::DisplayInfo> screen;
    if (m_quaylineService) screen = m_quaylineService->platform().displays().mainDisplay();
    WindowPreviewPanelContent::Inputs inputs;
    // No window service, no key router and no navigation: the cards act on nothing.
    inputs.screen = screen;
    // At the first build the row has not been shown, so this rests on the initial width; measure
    // corrects it later without another rebuild.
    inputs.maxViewportWidth = panelWidth();
    // Callbacks that do nothing are given in place of real handlers, so selecting or dismissing
    // has no effect here.
    inputs.onWindowSelected = [](qint64) {};
    inputs.onDismiss = [] {};
    switch (m_context) {
    case PreviewContext::dockPreview: {
        inputs.appIcon = mockContentTypeIcon(MockIcon::applicationBundle);
        inputs.appName = mockText("Preview App", "Mock app name in preview appearance settings");
        inputs.highlightColors = {dockAccentColor(palette()), mockSystemCyan};
        // The settings process itself plays the running app, which gives the header a real process
        // id, name and path to work with.
        platform::RunningApp self;
        self.pid = pid_t(QCoreApplication::applicationPid());
        self.name = QCoreApplication::applicationName();
        self.executablePath = QCoreApplication::applicationFilePath();
        inputs.runningApp = self;
        // The figures are fixed and handed in beforehand, so they say nothing about the actual
        // load of this process.
        inputs.prefetchedProcessStats = ProcessStats{4.0, 432'013'312};
        inputs.showsHeader = true;
        inputs.compactWidth = stripCompactWidth;
        inputs.layout = WindowPreviewPanelLayout::strip;
        inputs.configuration = mockConfiguration(PreviewContext::dockPreview);
        inputs.sourcePreviews = mockAppPreviews();
        break;
    }
    case PreviewContext::reride:
        inputs.appIcon = mockContentTypeIcon(MockIcon::htmlDocument);
        inputs.appName = mockText("Browser", "Preview settings mock browser app name");
        inputs.showsHeader = true;
        inputs.compactWidth = stripCompactWidth;
        inputs.layout = WindowPreviewPanelLayout::strip;
        inputs.configuration = rerideMockConfiguration();
        inputs.sourcePreviews = mockBrowserPreviews();
        break;
    case PreviewContext::altTabWindowSwitcher: {
        const QList<WindowPreview> previews = mockBrowserPreviews();
        // The only mock window is marked as selected, so the switcher's selection look can be
        // judged in the preview.
        if (!previews.isEmpty()) inputs.selectedWindowId = previews.first().windowId;
        inputs.showsHeader = false;
        // The compact width is a share of the visible screen, capped by a fixed value, so a small
        // screen gives a narrower card and a large one stops growing at the cap.
        inputs.compactWidth =
            screen ? std::min(gridScreenShare * screen->visibleFrame.width(), gridCompactWidth) : gridCompactWidth;
        inputs.layout = WindowPreviewPanelLayout::grid;
        inputs.fitsCompactContentHeight = true;
        inputs.configuration = switcherMockConfiguration();
        inputs.sourcePreviews = previews;
        break;
    }
    }

    // The inputs are moved away here and must not be read after this line; measure gets them back
    // from the panel itself.
    auto* content = new WindowPreviewPanelContent(std::move(inputs));
    auto* card = new Card(content);
    QWidget* holder = card;
    if (m_context == PreviewContext::altTabWindowSwitcher) holder = new SwitcherShadow(card);
    // Deleting the old holder also took its item out of the layout, leaving just the two
    // stretches, so index 1 is again the middle.
    static_cast<QHBoxLayout*>(m_row->layout())->insertWidget(1, holder, 0, Qt::AlignVCenter);
    // The outermost widget is remembered as the one to delete, since its children go with it. For
    // the switcher that is the shadow wrapper, otherwise the card itself.
    m_cardHolder = holder;
    m_card = card;
    m_panel = content;
    // Counts rebuilt cards only; a new width passed on by measure does not add to it.
    ++m_redrawCount;
    updateGeometry();
}

void PreviewAppearanceLivePreview::measure(double width) {
    // Repeated show and resize events with an unchanged width end here, before any inputs are
    // copied.
    if (width == m_availableWidth) return;
    m_availableWidth = width;
    // The width is already stored at this point, so even without a panel the next rebuild uses it.
    // The panel is left alone when its viewport width would stay the same.
    if (!m_panel || m_panel->inputs().maxViewportWidth == panelWidth()) return;
    // A copy of the current inputs with only the width replaced keeps windows, selection and
    // configuration as they were, and avoids making the card anew during a live resize.
    WindowPreviewPanelContent::Inputs inputs = m_panel->inputs();
    inputs.maxViewportWidth = panelWidth();
    m_panel->setInputs(std::move(inputs));
}

// The event is only observed: the base class gives the result, so the row still handles its own
// show and resize.
bool PreviewAppearanceLivePreview::eventFilter(QObject* watched, QEvent* event) {
    // The row's width counts from its first showing on; before that the initial width stands.
    if (watched == m_row && (event->type() == QEvent::Show || (event->type() == QEvent::Resize && m_row->isVisible())))
        measure(m_row->width());
    return QWidget::eventFilter(watched, event);
}

} // namespace quayline
