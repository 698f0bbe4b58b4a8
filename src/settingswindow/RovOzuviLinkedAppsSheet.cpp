/*
 * Lists a profile's linked apps as rows with dividers in a fixed-height box, or shows a
 * placeholder when there are none. The widget holds its own copy of the bundle ids and draws
 * everything from it in rebuild(), which runs at construction, when different ids are set and when
 * the profile manager reports new icons. Removing a row or clearing the list only calls back to
 * the owner; the display changes once the owner calls setLinkedAppBundleIds.
 */
#include "settingswindow/RovOzuviLinkedAppsSheet.h"
#include "core/ThemeFileIcon.h"

#include "model/DockProfileManager.h"
#include "settingswindow/LinkedAppRow.h"
#include "tunewell/SettingsPrimaryButton.h"
#include "tunewell/SettingsSecondaryButton.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace quayline {

// Only onRemove is kept as a member, because each rebuild hands it to new rows. The other two
// callbacks move straight into their buttons, which live as long as the sheet content.
RovOzuviLinkedAppsSheet::RovOzuviLinkedAppsSheet(const platform::Platform& platform,
                                                 const QStringList& linkedAppBundleIds,
                                                 std::function<void(const QString&)> onRemove,
                                                 std::function<void()> onClearAll, std::function<void()> onDone,
                                                 QWidget* parent)
    : QWidget(parent)
    , m_platform(platform)
    , m_linkedAppBundleIds(linkedAppBundleIds)
    , m_onRemove(std::move(onRemove)) {
    setFixedWidth(380);

    auto* box = new QFrame;
    box->setObjectName(QStringLiteral("linkedAppsBox"));
    box->setFixedHeight(260);
    // The id selector keeps the border and background off the widgets inside the box. Alpha runs
    // to 255 here, so 15 is about 6% and 46 about 18% opaque.
    box->setStyleSheet(QStringLiteral("#linkedAppsBox { background-color: rgba(128, 128, 128, 15);"
                                      " border: 1px solid rgba(128, 128, 128, 46); border-radius: 10px; }"));
    m_box = new QStackedLayout(box);

    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_listPage = new QWidget;
    m_listPage->setAttribute(Qt::WA_TranslucentBackground);
    m_list = new QVBoxLayout(m_listPage);
    m_list->setContentsMargins(0, 0, 0, 0);
    m_list->setSpacing(0);
    scroll->setWidget(m_listPage);
    // The scroll area must be added first: rebuild() reaches it as widget(0) and keeps no other
    // pointer to it.
    m_box->addWidget(scroll);

    m_emptyPage = new QWidget;
    auto* empty = new QVBoxLayout(m_emptyPage);
    empty->setSpacing(8);
    empty->addStretch();
    auto* symbol = new QLabel;
    symbol->setPixmap(ThemeFileIcon::fromTheme(QStringLiteral("insert-link")).pixmap(28, 28));
    symbol->setAlignment(Qt::AlignCenter);
    // Disabled only for the greyed look, like the text below it.
    symbol->setEnabled(false);
    //: RovOzuvi linked apps empty state
    auto* text = new QLabel(QCoreApplication::translate("Quayline", "No Linked Apps"));
    text->setAlignment(Qt::AlignCenter);
    text->setEnabled(false);
    empty->addWidget(symbol);
    empty->addWidget(text);
    empty->addStretch();
    m_box->addWidget(m_emptyPage);

    //: Settings control title
    m_clearAll = new tunewell::SettingsSecondaryButton(QCoreApplication::translate("Quayline", "Clear All"),
                                                       std::move(onClearAll));
    //: Settings control title
    m_done = new tunewell::SettingsPrimaryButton(QCoreApplication::translate("Quayline", "Done"), std::move(onDone));
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addWidget(m_clearAll);
    buttons->addStretch();
    buttons->addWidget(m_done);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    layout->addWidget(box);
    layout->addLayout(buttons);
    // Has to follow the creation of both pages and the Clear All button, since rebuild() uses them
    // all without null checks.
    rebuild();
    // App pictures come in from entries read in the background: the rows are drawn again with them.
    if (DockProfileManager* profiles = DockProfileManager::shared())
        connect(profiles, &DockProfileManager::customIconVersionChanged, this, &RovOzuviLinkedAppsSheet::rebuild);
}

// Looked up afresh on each call and not cached, so a rebuild after an icon change works with
// current entries.
std::vector<LinkedAppInfo> RovOzuviLinkedAppsSheet::linkedAppInfos() const {
    return LinkedAppInfo::lookUp(m_platform, m_linkedAppBundleIds);
}

void RovOzuviLinkedAppsSheet::setLinkedAppBundleIds(const QStringList& bundleIds) {
    if (bundleIds == m_linkedAppBundleIds) return;
    m_linkedAppBundleIds = bundleIds;
    rebuild();
}

void RovOzuviLinkedAppsSheet::rebuild() {
    // A row's own remove button may be what changed the list: rows go once its click is over.
    while (QLayoutItem* item = m_list->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            // rows() searches the direct children of the list page, so a row waiting for deletion
            // must leave that parent or it would still be counted. The row stays alive until its
            // click is over, and with it the bundleId its callback passes by reference.
            widget->setParent(nullptr);
            widget->deleteLater();
        }
        delete item;
    }
    const std::vector<LinkedAppInfo> infos = linkedAppInfos();
    for (std::size_t i = 0; i < infos.size(); ++i) {
        // Copied for the callback, which outlives the local infos vector.
        const QString bundleId = infos[i].bundleId;
        m_list->addWidget(new LinkedAppRow(infos[i], [this, bundleId] {
            if (m_onRemove) m_onRemove(bundleId);
        }));
        // Dividers go between rows only: three apps give three rows and two dividers, and a single
        // app gives none.
        if (i + 1 == infos.size()) continue;
        auto* divider = new QFrame;
        divider->setFrameShape(QFrame::HLine);
        divider->setFrameShadow(QFrame::Plain);
        divider->setContentsMargins(48, 0, 0, 0);
        divider->setStyleSheet(QStringLiteral("margin-left: 48px; color: rgba(128, 128, 128, 60);"));
        m_list->addWidget(divider);
    }
    // Takes up the spare height so that a short list stays at the top. The next rebuild removes it
    // along with the rows; it has no widget, so there only its layout item is deleted.
    m_list->addStretch();
    m_box->setCurrentWidget(infos.empty() ? m_emptyPage : m_box->widget(0));
    m_clearAll->setVisible(!infos.empty());
}

QList<LinkedAppRow*> RovOzuviLinkedAppsSheet::rows() const {
    return m_listPage->findChildren<LinkedAppRow*>(Qt::FindDirectChildrenOnly);
}

bool RovOzuviLinkedAppsSheet::showsEmptyState() const {
    return m_box->currentWidget() == m_emptyPage;
}

} // namespace quayline
