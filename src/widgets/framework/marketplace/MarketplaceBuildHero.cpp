/*
 * Shows the card that invites the user to build a widget: a header with two buttons, the numbered
 * steps, and chips for the tools a build needs. Each visit to the card asks the shared background
 * probe for the tools' state, and the watcher m_probe brings the result back to setToolchain(),
 * which updates the chips. arrange() puts steps and chips side by side or one above the other, and
 * is run after a resize and after the chips change, since both affect what fits.
 */
#include "widgets/framework/marketplace/MarketplaceBuildHero.h"

#include "BuildInfo.h"
#include "core/DebugLogger.h"
#include "core/ScaledFont.h"
#include "core/SymbolCatalog.h"
#include "kit/DockAccentColor.h"
#include "platform/BlockingCallPool.h"
#include "platform/FileViewer.h"
#include "platform/Platform.h"
#include "tunewell/SettingsCard.h"
#include "tunewell/SettingsPrimaryButton.h"
#include "tunewell/SettingsSecondaryButton.h"
#include "widgets/framework/WidgetMarketplace.h"
#include "widgets/framework/marketplace/BuildStep.h"
#include "widgets/framework/marketplace/PrerequisiteChip.h"
#include "widgets/framework/marketplace/WidgetPrerequisite.h"

#include <QCoreApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QPainter>
#include <QShowEvent>
#include <QSpacerItem>
#include <QThreadPool>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace quayline {

namespace {

constexpr int stepSpacing = 14;
constexpr int minimumGap = 12;
// One style serves the layout's margins, the width reckoning in arrange() and the painted card, so
// the three agree.
const tunewell::SettingsStyle cardStyle{14, false, 12, 10};

QString localized(const char* text) {
    return QCoreApplication::translate("MarketplaceBuildHero", text);
}

// No value means the built-in address is used. An empty URL is a value of its own: it makes
// guideUrl() return nothing, as if there were no guide.
std::optional<QUrl>& guideUrlOverride() {
    static std::optional<QUrl> url;
    return url;
}

QUrl guideSection(const QString& fragment) {
    QUrl url = MarketplaceBuildHero::guideUrl();
    // An empty URL must stay empty: with a fragment set it would no longer count as empty, and
    // callers could not tell that there is no guide.
    if (!url.isEmpty()) url.setFragment(fragment);
    return url;
}

// An empty widget with a margin-free horizontal layout. Callers add to it through layout() and can
// measure it as one piece by its size hint, as arrange() does.
QWidget* row(int spacing, QWidget* parent) {
    auto* widget = new QWidget(parent);
    auto* layout = new QHBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return widget;
}

// The hammer on an accent tile, 34 points square.
class HammerBadge : public QWidget {
public:
    explicit HammerBadge(QWidget* parent)
        : QWidget(parent) {
        setFixedSize(34, 34);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(dockAccentColor(palette()));
        painter.drawRoundedRect(QRectF(rect()), 8, 8);
        // Centred on the tile: 8 + 18 + 8 = 34.
        const QRectF symbol(8, 8, 18, 18);
        // Rendered for the screen's pixel ratio, so the symbol stays sharp on a scaled display.
        painter.drawImage(symbol, SymbolCatalog::render(QStringLiteral("hammer.fill"), QSize(18, 18), Qt::white,
                                                        devicePixelRatioF()));
    }
};

} // namespace

// Gives the address of the guide, or an empty URL when it is malformed, is not https or has no
// host. An address set for testing passes the same checks.
QUrl MarketplaceBuildHero::guideUrl() {
    const QUrl url =
        guideUrlOverride() ? *guideUrlOverride() : QUrl(QString::fromUtf8(BuildInfo::widgetGuideUrl), QUrl::StrictMode);
    // Only a web page goes to the browser.
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty()) return {};
    return url;
}

QUrl MarketplaceBuildHero::prerequisitesUrl() {
    return guideSection(QStringLiteral("prerequisites"));
}

QUrl MarketplaceBuildHero::submittingUrl() {
    return guideSection(QStringLiteral("submitting"));
}

// Call this before making a card, which reads the addresses once in its constructor. std::nullopt
// brings back the built-in address.
void MarketplaceBuildHero::setGuideUrlForTesting(std::optional<QUrl> url) {
    guideUrlOverride() = std::move(url);
}

MarketplaceBuildHero::MarketplaceBuildHero(WidgetMarketplace& marketplace, QWidget* parent)
    : QWidget(parent)
    , m_marketplace(marketplace) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(cardStyle.horizontalPadding, cardStyle.verticalPadding, cardStyle.horizontalPadding,
                               cardStyle.verticalPadding);
    layout->setSpacing(10);

    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    header->addWidget(new HammerBadge(this), 0, Qt::AlignVCenter);
    auto* title = new QLabel(localized("Build your own widget"), this);
    QFont headline = title->font();
    headline.setWeight(QFont::DemiBold);
    headline = scaledFont(headline, 1.1);
    title->setFont(headline);
    header->addWidget(title, 0, Qt::AlignVCenter);
    header->addSpacing(minimumGap);
    header->addStretch(1);
    // The viewer belongs to the platform, not to the card. The guide button's handler keeps a
    // reference to it, so it must live as long as the card.
    platform::FileViewer& fileViewer = m_marketplace.platform().fileViewer();
    m_openFolder = new tunewell::SettingsSecondaryButton(
        localized("Open Widgets Folder"), [this] { openWidgetsFolder(); }, this);
    m_openFolder->setIcon(SymbolCatalog::icon(QStringLiteral("folder"), palette().color(QPalette::WindowText)));
    const QUrl guide = guideUrl();
    m_readGuide = new tunewell::SettingsPrimaryButton(
        localized("Read the Guide"), [guide, &fileViewer] { fileViewer.openWithDefaultApplication(guide, {}); }, this);
    m_readGuide->setIcon(SymbolCatalog::icon(QStringLiteral("book.fill"), palette().color(QPalette::HighlightedText)));
    // With no usable guide the button stays visible but cannot be pressed, so its handler never
    // opens an empty URL.
    m_readGuide->setEnabled(!guide.isEmpty());
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addWidget(m_openFolder);
    buttons->addWidget(m_readGuide);
    header->addLayout(buttons);
    layout->addLayout(header);

    m_stepsRow = row(stepSpacing, this);
    // The texts are only marked for translation here; localized() looks them up in the loop below,
    // in the context that is named in each mark.
    const struct {
        const char* symbol;
        const char* title;
        const char* detail;
    } steps[] = {
        {"doc.on.doc", QT_TRANSLATE_NOOP("MarketplaceBuildHero", "Copy the template"),
         QT_TRANSLATE_NOOP("MarketplaceBuildHero", "Duplicate the example folder. It already builds.")},
        {"pencil", QT_TRANSLATE_NOOP("MarketplaceBuildHero", "Write your view"),
         QT_TRANSLATE_NOOP("MarketplaceBuildHero", "One C++ class paints the face. The host passes you the size.")},
        {"shippingbox", QT_TRANSLATE_NOOP("MarketplaceBuildHero", "Build and drop in"),
         QT_TRANSLATE_NOOP("MarketplaceBuildHero",
                           "One script, build-bundle.sh. The bundle lands in your widgets folder.")},
    };
    for (const auto& step : steps) {
        // The number comes from the steps made so far, so it runs 1, 2, 3 and follows the order of
        // the table.
        auto* view = new BuildStep(int(m_steps.size()) + 1, QString::fromLatin1(step.symbol), localized(step.title),
                                   localized(step.detail), m_stepsRow);
        m_stepsRow->layout()->addWidget(view);
        m_steps.push_back(view);
    }

    m_chipsRow = row(6, this);
    // No status is known yet. These chips are kept for the card's lifetime, and setToolchain()
    // later refills them by index, so the list must have the same order whatever the status.
    for (WidgetPrerequisite& prerequisite : WidgetPrerequisite::list(std::nullopt)) {
        auto* chip = new PrerequisiteChip(std::move(prerequisite), prerequisitesUrl(), fileViewer, m_chipsRow);
        m_chipsRow->layout()->addWidget(chip);
        m_chips.push_back(chip);
    }

    // A QBoxLayout rather than a QHBoxLayout, as arrange() turns its direction.
    m_arrangement = new QBoxLayout(QBoxLayout::LeftToRight);
    m_arrangement->setSpacing(stepSpacing);
    m_arrangement->addWidget(m_stepsRow, 0, Qt::AlignLeft | Qt::AlignVCenter);
    // The layout owns the spacer once it is added; m_gap is kept so that arrange() can resize it.
    m_gap = new QSpacerItem(minimumGap, 0, QSizePolicy::Expanding, QSizePolicy::Minimum);
    m_arrangement->addSpacerItem(m_gap);
    m_arrangement->addWidget(m_chipsRow, 0, Qt::AlignLeft | Qt::AlignVCenter);
    layout->addLayout(m_arrangement);

    // The watcher lives on the card's thread and reports there, so the chips are never touched
    // from the probe's thread.
    connect(&m_probe, &QFutureWatcher<WidgetToolchainStatus>::finished, this,
            [this] { setToolchain(m_probe.result()); });
}

// The tools' probe runs programs that may each take seconds: one at a time on threads of its own (never Qt's
// pool), and a visit while one runs waits for that one rather than starting another. Main thread.
QFuture<WidgetToolchainStatus> MarketplaceBuildHero::sharedToolchainProbe() {
    static QThreadPool& probes = platform::BlockingCallPool::create(1);
    // Shared by all cards. Only a probe still running is handed out again: the result of a
    // finished one is not reused, and the next call starts afresh.
    static QFuture<WidgetToolchainStatus> running;
    if (!running.isValid() || running.isFinished())
        running = QtConcurrent::run(&probes, [] { return WidgetToolchainStatus::probe(); });
    return running;
}

// A probe still running goes on on its own; its watcher goes with the card, so nothing hears of it.
MarketplaceBuildHero::~MarketplaceBuildHero() = default;

// Asks for the tools' state on each visit. The chips keep what they show until the watcher
// reports, so showing the card does not wait for the probe.
void MarketplaceBuildHero::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Coming back from a minimised window is no new visit.
    if (event->spontaneous()) return;
    m_probe.setFuture(sharedToolchainProbe());
}

void MarketplaceBuildHero::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Minimising the window hides the card this way. The status must then stay, because
    // showEvent() starts no probe on the way back and the chips would be left without one.
    if (event->spontaneous()) return;
    // The tools may change before the next visit, which shows them as being checked again.
    setToolchain(std::nullopt);
}

// Stores the status, where std::nullopt means not known, and passes it on to the chips.
void MarketplaceBuildHero::setToolchain(std::optional<WidgetToolchainStatus> toolchain) {
    m_toolchain = std::move(toolchain);
    const std::vector<WidgetPrerequisite> prerequisites = WidgetPrerequisite::list(m_toolchain);
    // Stops at the shorter of the two, so a list of another length cannot run past either end.
    for (std::size_t index = 0; index < m_chips.size() && index < prerequisites.size(); ++index)
        m_chips[index]->setPrerequisite(prerequisites[index]);
    // The chips' new contents may change the width they ask for, and no resize event need follow.
    arrange(width());
}

void MarketplaceBuildHero::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    arrange(width());
}

// Chooses between one line and two. One line needs both size hints plus 14 + 12 + 14 = 40 for the
// gap and the spacing on its two sides: steps of 500 and chips of 200 need 740, so they stay on
// one line at 740 available and stack at 739.
void MarketplaceBuildHero::arrange(int width) {
    const int available = width - cardStyle.horizontalPadding * 2;
    const int oneLine =
        m_stepsRow->sizeHint().width() + stepSpacing + minimumGap + stepSpacing + m_chipsRow->sizeHint().width();
    const bool stacked = oneLine > available;
    // Resizing calls this many times over, and the layout is only disturbed when the choice
    // changes.
    if (stacked == m_stacked) return;
    m_stacked = stacked;
    m_arrangement->setDirection(stacked ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    m_arrangement->setSpacing(stacked ? 8 : stepSpacing);
    // Stacked, the spacer would only push the rows apart, so it shrinks to nothing; on one line it
    // takes up the spare width and keeps the chips at the right.
    m_gap->changeSize(stacked ? 0 : minimumGap, 0, stacked ? QSizePolicy::Fixed : QSizePolicy::Expanding,
                      QSizePolicy::Minimum);
    // A layout does not notice changeSize() on its spacer by itself; without this it could go on
    // using the old size.
    m_arrangement->invalidate();
}

// Failing to make the folder is logged and does not stop the attempt to show it.
void MarketplaceBuildHero::openWidgetsFolder() {
    const QString folder = m_marketplace.widgetsDirectory();
    if (!QDir().mkpath(folder))
        DebugLogger::log(QStringLiteral("[Marketplace] Could not create the widgets folder"), folder);
    m_marketplace.platform().fileViewer().showFoldersInFileViewer({QUrl::fromLocalFile(folder)}, {});
}

// Paints the card's background over the whole widget; the child widgets are drawn on top of it
// afterwards.
void MarketplaceBuildHero::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    tunewell::paintSettingsStyle(painter, QRectF(rect()), cardStyle, palette());
}

} // namespace quayline
