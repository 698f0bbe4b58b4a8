/*
 * Lists the installed widget bundles as rows and carries out the reveal and remove buttons on
 * them. reload() and remove() both run the marketplace's loading pass, take its list into
 * m_installedWidgets and let showList() build the rows anew, so whatever must outlast a row, such
 * as the reason of a failed removal, is kept apart by bundle path. A removed row leaves m_rows
 * before that rebuild and is then handed to slideOut(), which tracks it in m_leavingRows until its
 * animation ends.
 */
#include "widgets/framework/marketplace/InstalledWidgetsSection.h"

#include "core/DebugLogger.h"
#include "core/PlainToolTip.h"
#include "core/SpringValueAnimation.h"
#include "core/SymbolCatalog.h"
#include "kit/NoFileManagerNotice.h"
#include "kit/PanelDestructiveColor.h"
#include "kit/WidgetTextStyle.h"
#include "platform/FileViewer.h"
#include "settings/store/SettingsStore.h"
#include "settings/store/WidgetKeys.h"
#include "tunewell/SettingsEmptyState.h"
#include "tunewell/SettingsNote.h"
#include "tunewell/SettingsRow.h"
#include "tunewell/SettingsSecondaryButton.h"
#include "tunewell/SettingsViewMarks.h"
#include "widgets/framework/WidgetMarketplace.h"
#include "widgets/framework/marketplace/FileSizeText.h"
#include "widgets/framework/marketplace/MarketplaceInstaller.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace quayline {

namespace {

constexpr double removalResponse = 0.225;
constexpr double removalDamping = 0.85;

QString localized(const char* text, const char* comment) {
    return QCoreApplication::translate("InstalledWidgetsSection", text, comment);
}

// Builds the row's subtitle, for example "Local · Not Loaded · 1.2 MB", with up to two further
// lines for the reasons. Set Aside is tested first, so it wins should a bundle also be marked as
// loaded.
QString description(const InstalledWidgetInfo& info, const QString& removalFailure) {
    const QString source = info.isMarketplace ? localized("Marketplace", "Widget source — marketplace")
                                              : localized("Local", "Widget source — local");
    const QString status = info.isSetAside ? localized("Set Aside", "Installed widget load status")
                           : info.isLoaded ? localized("Loaded", "Installed widget load status")
                                           : localized("Not Loaded", "Installed widget load status");
    const QString separator = QStringLiteral(" \u00B7 ");
    QString text = source + separator + status + separator + fileSizeText(info.bundleSize);
    // Why: a refusal of the loading pass, or a removal that failed.
    if (!info.problem.isEmpty()) text += QLatin1Char('\n') + info.problem + QLatin1Char('.');
    // Added as it comes, whereas the loading pass's problem above gets its full stop here.
    if (!removalFailure.isEmpty()) text += QLatin1Char('\n') + removalFailure;
    return text;
}

QToolButton* iconButton(const QString& symbol, QColor colour, double opacity, const QString& toolTip, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    colour.setAlphaF(opacity);
    button->setIcon(SymbolCatalog::icon(symbol, colour));
    button->setIconSize(QSize(12, 12));
    button->setToolTip(plainToolTip(toolTip));
    // The button shows only an icon, so a screen reader needs this name.
    button->setAccessibleName(toolTip);
    return button;
}

} // namespace

// The three references are kept, not copied, so their objects must outlive the page. Construction
// lists nothing yet: the closing showList() runs on an empty m_installedWidgets and merely shows
// the empty state, and the first loading pass waits for showEvent().
InstalledWidgetsSection::InstalledWidgetsSection(WidgetMarketplace& marketplace, MarketplaceInstaller& installer,
                                                 platform::FileViewer& fileViewer, QWidget* parent)
    : QWidget(parent)
    , m_marketplace(marketplace)
    , m_installer(installer)
    , m_fileViewer(fileViewer) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);

    auto* warning = new tunewell::SettingsNote(
        localized("Local widget bundles run unverified code. Only install bundles you built or trust.",
                  "Local widget security warning"),
        QStringLiteral("exclamationmark.triangle.fill"), tunewell::SettingsNote::NoteStyle::warning, this);
    tunewell::settingsSearchTarget(warning, QStringLiteral("widgets.installed"));
    tunewell::settingsNewBadge(warning, QStringLiteral("widgets.installed"));
    layout->addWidget(warning);

    m_rowsLayout = new QVBoxLayout;
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(8);
    layout->addLayout(m_rowsLayout);

    m_emptyState = new tunewell::SettingsEmptyState(
        QStringLiteral("shippingbox"), localized("No Widgets Installed", "Empty installed widgets title"),
        localized("Install from the Marketplace tab or place bundles in the widgets folder",
                  "Empty installed widgets subtitle"),
        this);
    layout->addWidget(m_emptyState);

    auto* footer = new QHBoxLayout;
    footer->addStretch(1);
    m_openFolder = new tunewell::SettingsSecondaryButton(
        localized("Open Folder", "Open widgets folder button"), [this] { openWidgetsFolder(); }, this);
    footer->addWidget(m_openFolder);
    layout->addLayout(footer);
    layout->addStretch(1);

    // Installations, removals and try-outs from anywhere: one listing for each burst of changes.
    m_generation = SettingsStore::updates(SettingsKeys::marketplaceWidgetGeneration(), false);
    // A hidden page skips the change, as showEvent() reloads anyway. The subscription is held by
    // m_generation and ends with the page.
    m_generation->onValue(this, [this](int) {
        if (isVisible()) reload();
    });
    showList();
}

// Defined here because the header only declares SettingsUpdates, and the unique_ptr needs the
// complete type to delete it.
InstalledWidgetsSection::~InstalledWidgetsSection() = default;

void InstalledWidgetsSection::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    reload();
}

// The loading pass comes first, so that the list taken after it carries the load states and
// problems that pass has just settled.
void InstalledWidgetsSection::reload() {
    m_marketplace.loadAll();
    m_installedWidgets = m_marketplace.installedWidgets();
    showList();
}

// Removes the folder, takes the row out of m_rows if that worked, lists again, and only then
// starts the slide. The order matters: showList() deletes every row still in m_rows, so the
// leaving row has to be out of it by then.
void InstalledWidgetsSection::remove(const InstalledWidgetInfo& info) {
    // The row's own folder: two folders may name one id, and one may name none.
    const std::optional<QString> failure = m_installer.removeBundle(info.bundlePath);
    if (failure) {
        // Kept by path because the row is about to be rebuilt; makeRow() looks the reason up
        // again. Success erases it, so a bundle placed later at the same path does not inherit an
        // old message.
        m_removalFailures[info.bundlePath] = *failure;
    } else {
        m_removalFailures.erase(info.bundlePath);
    }
    // Stays -1 when no row shows this path, for example when the list has changed since the call
    // was queued; the bundle is still removed, just without a slide.
    int position = -1;
    for (std::size_t index = 0; index < m_rows.size(); ++index)
        if (m_rows[index].row->property("bundlePath").toString() == info.bundlePath) position = int(index);
    QWidget* leaving = nullptr;
    if (position >= 0 && !failure) {
        leaving = m_rows[std::size_t(position)].row;
        m_rows.erase(m_rows.begin() + position);
        // Takes the row out of the layout only. It remains a child widget of its parent, so it is
        // not leaked if the page goes away now.
        m_rowsLayout->removeWidget(leaving);
    }

    m_marketplace.loadAll();
    // `info` may refer into m_installedWidgets, which this assignment replaces, so it must not be
    // read from here on.
    m_installedWidgets = m_marketplace.installedWidgets();
    showList();
    if (leaving) slideOut(leaving, position);
}

// Puts the removed row back where it stood and shrinks it to nothing. With rows A, B, C and B
// removed, showList() has laid out A and C, and B goes in again at position 1, between them.
void InstalledWidgetsSection::slideOut(QWidget* row, int position) {
    const std::optional<double> response = SpringValueAnimation::scaledResponse(removalResponse);
    // No response means no animation: the row is deleted at once and never enters m_leavingRows.
    if (!response) {
        delete row;
        return;
    }
    // The new list may be shorter than the old one by more than this row, so the position is
    // capped at the end of the layout.
    m_rowsLayout->insertWidget(std::min(position, m_rowsLayout->count()), row);
    // Its buttons must not start a second removal while it shrinks.
    row->setEnabled(false);
    m_leavingRows.push_back(row);
    // A child of the row, so the animation goes when the row does.
    auto* height = new SpringValueAnimation(row->height(), row);
    connect(height, &SpringValueAnimation::valueChanged, row, [this, row, height](double value) {
        // A spring can swing past its target, and a widget's maximum height must not be negative.
        row->setMaximumHeight(std::max(0, int(std::lround(value))));
        if (height->isMoving()) return;
        std::erase(m_leavingRows, row);
        // Not a plain delete: this runs inside a signal of the animation, which the row owns and
        // would take down with it.
        row->deleteLater();
    });
    height->animateTo(0, response, removalDamping);
}

void InstalledWidgetsSection::revealInFinder(const InstalledWidgetInfo& info) {
    m_fileViewer.selectInFileViewer({QUrl::fromLocalFile(info.bundlePath)}, {});
}

// A folder that cannot be made is only logged, and opening it is still tried.
void InstalledWidgetsSection::openWidgetsFolder() {
    const QString folder = m_marketplace.widgetsDirectory();
    if (!QDir().mkpath(folder))
        DebugLogger::log(QStringLiteral("[Marketplace] Could not create the widgets folder"), folder);
    // Where no file manager shows it, the default application for folders; with none, the user is told.
    platform::FileViewer* viewer = &m_fileViewer;
    const QUrl url = QUrl::fromLocalFile(folder);
    // The callbacks capture the viewer and the URL but not the page, so they do not depend on the
    // page still existing when they run. The viewer itself must.
    viewer->showFoldersInFileViewer({url}, [viewer, url](bool shown) {
        if (shown) return;
        viewer->openWithDefaultApplication(url, [](bool opened) {
            if (!opened) NoFileManagerNotice::tell();
        });
    });
}

std::vector<tunewell::SettingsRow*> InstalledWidgetsSection::rows() const {
    std::vector<tunewell::SettingsRow*> rows;
    for (const Row& row : m_rows)
        rows.push_back(row.row);
    return rows;
}

// Null for a position outside the list, negative ones included. The pointer is good only until the
// next showList(), which deletes the rows with their buttons.
QAbstractButton* InstalledWidgetsSection::revealButton(int position) const {
    return position >= 0 && position < int(m_rows.size()) ? m_rows[std::size_t(position)].reveal : nullptr;
}

QAbstractButton* InstalledWidgetsSection::removeButton(int position) const {
    return position >= 0 && position < int(m_rows.size()) ? m_rows[std::size_t(position)].remove : nullptr;
}

// Deletes the rows in m_rows and builds new ones in list order. Rows in m_leavingRows are not
// touched and finish their slide.
void InstalledWidgetsSection::showList() {
    for (const Row& row : m_rows)
        delete row.row;
    m_rows.clear();
    for (const InstalledWidgetInfo& info : m_installedWidgets) {
        Row row = makeRow(info);
        m_rowsLayout->addWidget(row.row);
        m_rows.push_back(row);
    }
    // Goes by the list, not by what is on screen, so it already appears while the last removed row
    // is still sliding out.
    m_emptyState->setVisible(m_installedWidgets.empty());
}

InstalledWidgetsSection::Row InstalledWidgetsSection::makeRow(const InstalledWidgetInfo& info) {
    auto* actions = new QWidget;
    auto* actionsLayout = new QHBoxLayout(actions);
    actionsLayout->setContentsMargins(0, 0, 0, 0);
    actionsLayout->setSpacing(12);
    QToolButton* reveal = iconButton(QStringLiteral("folder"), palette().color(QPalette::WindowText), 0.68,
                                     localized("Show in Finder", "Tooltip for reveal widget in Finder"), actions);
    QToolButton* trash = iconButton(QStringLiteral("trash"), panelDestructiveColor(colorSchemeOf(palette())), 0.70,
                                    localized("Remove Widget", "Tooltip for remove widget"), actions);
    actionsLayout->addWidget(reveal, 0, Qt::AlignVCenter);
    actionsLayout->addWidget(trash, 0, Qt::AlignVCenter);

    const auto failure = m_removalFailures.find(info.bundlePath);
    auto* row = new tunewell::SettingsRow(
        info.name, description(info, failure != m_removalFailures.end() ? failure->second : QString()), actions, this);
    row->setProperty("widgetId", info.id);
    // remove() finds the row by this property, since the path is unique where the id may not be.
    row->setProperty("bundlePath", info.bundlePath);
    // May run directly, as revealing rebuilds no rows. Both handlers hold a copy of `info`,
    // because the list it came from is replaced on each reload.
    connect(reveal, &QToolButton::clicked, this, [this, info] { revealInFinder(info); });
    // Queued: the removal lists the folder again, which replaces this row and its button.
    connect(
        trash, &QToolButton::clicked, this, [this, info] { remove(info); }, Qt::QueuedConnection);
    return {row, reveal, trash};
}

} // namespace quayline
