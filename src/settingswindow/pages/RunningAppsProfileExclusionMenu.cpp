/*
 * Shows a settings row whose button opens a popup of checkboxes, one per dock profile, for editing
 * a stored set of profile ids. The boxes are built lazily: a changed profile list marks them
 * stale, and opening the picker or asking for a box rebuilds them. A click changes the stored set,
 * and refresh then sets the button's summary and the ticks from the store, as it also does when
 * the setting changes elsewhere. m_presented follows the popup, even when that closes by itself.
 */
#include "settingswindow/pages/RunningAppsProfileExclusionMenu.h"

#include "core/SafeLocalizedFormat.h"
#include "core/SymbolCatalog.h"
#include "model/CustomIconManager.h"
#include "settings/store/RunningAppKeys.h"
#include "settings/store/SettingsStore.h"
#include "settingswindow/PopoverPlacement.h"
#include "tunewell/SettingsAppearance.h"
#include "tunewell/SettingsRow.h"
#include "tunewell/SettingsSecondaryButton.h"
#include "tunewell/SettingsShownText.h"
#include "tunewell/SettingsViewMarks.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace quayline {

namespace {

QString exclusionText(const char* english, const char* comment) {
    return QCoreApplication::translate("Quayline", english, comment);
}

constexpr int profileIconSide = 16;
constexpr qreal customIconRadius = 3.5792;
// Applies to both the icon and the text of a disabled profile, so the two fade by the same amount.
constexpr qreal disabledProfileOpacity = 0.5;

// The profile's custom image clipped to a small rounded square, else its symbol; faded for a disabled profile.
QIcon profileIcon(const DockProfile& profile, const QPalette& palette, qreal ratio) {
    const QSize side(profileIconSide, profileIconSide);
    // The image is sized in device pixels but drawn in logical ones: at a ratio of 2 it is 32 by
    // 32, while the drawing below still works in 16 by 16. The ratio is set before the painter
    // opens so that it scales the coordinates.
    QImage image(side * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    // A new QImage has uninitialised pixels, and the corners outside the rounded clip are not
    // painted later.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Set ahead of the branch so that it fades a custom image and a symbol alike.
    if (!profile.isEnabled) painter.setOpacity(disabledProfileOpacity);
    const std::optional<IconImage> custom =
        profile.customIconPath ? CustomIconManager::image(*profile.customIconPath) : std::nullopt;
    if (custom && !custom->isNull()) {
        QPainterPath clip;
        clip.addRoundedRect(QRectF(QPointF(), QSizeF(side)), customIconRadius, customIconRadius);
        painter.setClipPath(clip);
        painter.drawImage(QRectF(QPointF(), QSizeF(side)), custom->pixels);
    } else {
        painter.drawImage(QRectF(QPointF(), QSizeF(side)),
                          SymbolCatalog::render(profile.icon, side, tunewell::primaryColor(palette), ratio));
    }
    painter.end();
    return QIcon(QPixmap::fromImage(image));
}

} // namespace

RunningAppsProfileExclusionMenu::RunningAppsProfileExclusionMenu(std::vector<DockProfile> profiles, QWidget* parent)
    : QWidget(parent)
    , m_profiles(std::move(profiles)) {
    auto* line = new QVBoxLayout(this);
    line->setContentsMargins(0, 0, 0, 0);
    // Starts as "None"; listChanged at the end of the constructor puts in the stored count.
    m_button = new tunewell::SettingsSecondaryButton(summaryText(0), QStringLiteral("checklist"), false, false,
                                                     [this] { setPickerPresented(!m_presented); });
    m_row = new tunewell::SettingsRow(
        exclusionText("Hide on Dock Profiles", "Settings control title"),
        exclusionText("Hide unpinned running apps on selected dock profiles.", "Settings control description"),
        m_button);
    line->addWidget(m_row);
    tunewell::settingsSearchTarget(this, QStringLiteral("dock.runningAppsExcludedProfiles"));
    tunewell::settingsNewBadge(this, QStringLiteral("dock.runningAppsExcludedProfiles"));

    m_popover = new QFrame(this, Qt::Popup | Qt::FramelessWindowHint);
    m_popover->setObjectName(QStringLiteral("runningAppsProfilePopover"));
    m_popover->setFrameShape(QFrame::StyledPanel);
    // The click on the button that closes the popover only closes it.
    m_popover->setAttribute(Qt::WA_NoMouseReplay);
    // Qt closes a popup on an outside click without going through setPickerPresented, so the
    // filter watches for its Hide event.
    m_popover->installEventFilter(this);
    auto* content = new QVBoxLayout(m_popover);
    content->setContentsMargins(14, 14, 14, 14);
    content->setSpacing(12);
    auto* header = new QVBoxLayout;
    header->setSpacing(2);
    auto* heading = new QLabel(exclusionText("Dock Profiles", "Running app profile picker title"));
    heading->setFont(tunewell::settingsFont(heading->font(), 13, QFont::DemiBold));
    header->addWidget(heading);
    auto* instructions =
        new tunewell::SettingsTintedLabel(exclusionText("Select profiles where unpinned running apps should be hidden.",
                                                        "Running app profile picker instructions"),
                                          tunewell::SettingsTint::secondary);
    instructions->setFont(tunewell::settingsFont(instructions->font(), 10, QFont::Normal));
    instructions->setWordWrap(true);
    header->addWidget(instructions);
    content->addLayout(header);
    m_list = new QScrollArea;
    m_list->setWidgetResizable(true);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* rows = new QWidget;
    m_rows = new QVBoxLayout(rows);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(4);
    m_list->setWidget(rows);
    content->addWidget(m_list);

    // The profiles don't depend on this setting, so a change to it needs new ticks and a new
    // summary but no new rows.
    m_observation =
        SettingsStore::observe(SettingsKeys::runningAppsExcludedProfileIds(), {}, [this](const auto& change) {
            if (!change.isPrior) refresh();
        });
    listChanged();
}

// Kept out of the header, where SettingsObservation is incomplete and its unique_ptr could not be
// destroyed.
RunningAppsProfileExclusionMenu::~RunningAppsProfileExclusionMenu() = default;

void RunningAppsProfileExclusionMenu::setProfiles(std::vector<DockProfile> profiles) {
    // A row shows a profile's name, symbol or picture and whether it is on. Most changes of the profiles (tints,
    // pinned items) leave every row as it is: building thousands of rows again for them would stall the window.
    const auto sameRow = [](const DockProfile& a, const DockProfile& b) {
        return a.id == b.id && a.name == b.name && a.icon == b.icon && a.customIconPath == b.customIconPath &&
               a.isEnabled == b.isEnabled;
    };
    // This form of std::equal also compares the lengths, so an added or removed profile counts as
    // a change, and so does a new order. It has to run before the move below replaces the old
    // list.
    const bool rowsKept = std::equal(profiles.begin(), profiles.end(), m_profiles.begin(), m_profiles.end(), sameRow);
    m_profiles = std::move(profiles);
    if (rowsKept) return;
    listChanged();
}

void RunningAppsProfileExclusionMenu::listChanged() {
    // The rows are built when the picker opens (or a row is asked for): a closed picker keeps none up to date.
    m_rowsStale = true;
    // Sized even while closed, so the popover has the right height once it opens: 3 profiles give
    // 96, 10 give the maximum of 288.
    m_list->setFixedSize(listWidth, listHeight(m_profiles.size()));
    if (m_presented)
        rebuildRows();
    else
        refresh();
}

// Counts over the profiles rather than the set: with A and B listed and A and X stored, the result
// is 1.
qsizetype RunningAppsProfileExclusionMenu::chosenCount(const std::vector<DockProfile>& profiles,
                                                       const std::set<QString>& excluded) {
    return std::count_if(profiles.begin(), profiles.end(),
                         [&excluded](const DockProfile& profile) { return excluded.contains(profile.id); });
}

QString RunningAppsProfileExclusionMenu::summaryText(qsizetype count) {
    if (count <= 0) return exclusionText("None", "No dock profiles selected");
    if (count == 1) return exclusionText("1 Profile", "One dock profile selected");
    return SafeLocalizedFormat::format("%lld Profiles", qlonglong(count));
}

int RunningAppsProfileExclusionMenu::listHeight(std::size_t profileCount) {
    // The smaller value is picked before the cast to int, so a large count is cut to 288 first. No
    // profiles give a height of 0.
    return int(std::min<std::size_t>(listMaximumHeight, rowHeight * profileCount));
}

// Works with the picker closed too, since stale rows are built first. The pointer holds only until
// the next rebuild, which deletes the boxes.
QCheckBox* RunningAppsProfileExclusionMenu::checkBox(const QString& profileId) {
    if (m_rowsStale) rebuildRows();
    for (QCheckBox* box : m_checkBoxes)
        if (box->property("profileId").toString() == profileId) return box;
    return nullptr;
}

void RunningAppsProfileExclusionMenu::setExcluded(const QString& profileId, bool excluded) {
    // The set as stored now: another place may have changed it since this row last drew.
    std::set<QString> ids = SettingsStore::read(SettingsKeys::runningAppsExcludedProfileIds());
    // insert and erase report whether the set really changed. Ticking a profile that was already
    // excluded elsewhere writes nothing, and the refresh below still makes the box match the
    // store.
    const bool changed = excluded ? ids.insert(profileId).second : ids.erase(profileId) > 0;
    if (changed) SettingsStore::write(SettingsKeys::runningAppsExcludedProfileIds(), ids);
    refresh();
}

void RunningAppsProfileExclusionMenu::rebuildRows() {
    // Cleared first, because the refresh further down skips the boxes while the rows are stale.
    m_rowsStale = false;
    // Deleted at once, unlike a deferred delete: a box's click runs setExcluded, which refreshes
    // but doesn't rebuild. If a click handler came to rebuild the rows, this would destroy the box
    // while it is still emitting.
    for (QCheckBox* box : m_checkBoxes)
        delete box;
    m_checkBoxes.clear();
    // A deleted box leaves the layout by itself, but the stretch remains. Without this loop, each
    // rebuild would add another one.
    while (QLayoutItem* item = m_rows->takeAt(0))
        delete item;
    const qreal ratio = devicePixelRatioF();
    for (const DockProfile& profile : m_profiles) {
        auto* box = new QCheckBox(tunewell::shownText(profile.name));
        box->setProperty("profileId", profile.id);
        box->setFont(tunewell::settingsFont(box->font(), 12, QFont::Normal));
        box->setContentsMargins(6, 4, 6, 4);
        box->setIcon(profileIcon(profile, palette(), ratio));
        box->setIconSize(QSize(profileIconSide, profileIconSide));
        // A box is at least 32 - 4 = 28 high, so that with the gap after it, it takes the 32 that
        // listHeight counts per profile.
        box->setMinimumHeight(rowHeight - m_rows->spacing());
        // Faded through the palette instead of being disabled, so a profile that is off can still
        // be ticked.
        if (!profile.isEnabled) {
            QPalette faded = box->palette();
            faded.setColor(QPalette::WindowText, tunewell::primaryColor(faded, disabledProfileOpacity));
            faded.setColor(QPalette::Text, tunewell::primaryColor(faded, disabledProfileOpacity));
            box->setPalette(faded);
        }
        const QString id = profile.id;
        // clicked comes from the user alone, while toggled would also fire for the setChecked
        // calls in refresh and lead back into setExcluded.
        connect(box, &QCheckBox::clicked, this, [this, id](bool checked) { setExcluded(id, checked); });
        m_rows->addWidget(box);
        m_checkBoxes.push_back(box);
    }
    // Takes up spare height so that the rows stay together at the top.
    m_rows->addStretch(1);
    refresh();
    // An open popover may have changed its height with the number of rows, so it is sized and
    // placed again.
    if (m_presented) {
        m_popover->adjustSize();
        placePopover();
    }
}

void RunningAppsProfileExclusionMenu::refresh() {
    const std::set<QString> excluded = SettingsStore::read(SettingsKeys::runningAppsExcludedProfileIds());
    m_button->setText(summaryText(chosenCount(m_profiles, excluded)));
    // Stale boxes may belong to an older profile list and are rebuilt before use, so the summary
    // alone is updated.
    if (m_rowsStale) return;
    for (QCheckBox* box : m_checkBoxes)
        box->setChecked(excluded.contains(box->property("profileId").toString()));
}

void RunningAppsProfileExclusionMenu::setPickerPresented(bool presented) {
    if (presented == m_presented) return;
    m_presented = presented;
    if (presented) {
        if (m_rowsStale) rebuildRows();
        // Rows kept from an earlier opening are set to the stored ticks again before they show.
        refresh();
        m_popover->adjustSize();
        placePopover();
        m_popover->show();
        // The keys go straight to the list: Space ticks the first profile, Tab moves on.
        if (!m_checkBoxes.empty()) m_checkBoxes.front()->setFocus(Qt::PopupFocusReason);
    } else {
        m_popover->hide();
    }
}

// The place is worked out from the popover's present size, so adjustSize has to come first, as it
// does at both calls.
void RunningAppsProfileExclusionMenu::placePopover() {
    m_popover->move(popoverPlaceAbove(*m_button, m_popover->size()));
}

// Without the reset, the next click on the button would try to close a popover that is already
// hidden instead of opening it. The event is passed on, so hiding goes ahead as usual.
bool RunningAppsProfileExclusionMenu::eventFilter(QObject* watched, QEvent* event) {
    // Closed by a click elsewhere or Escape.
    if (watched == m_popover && event->type() == QEvent::Hide) m_presented = false;
    return QWidget::eventFilter(watched, event);
}

} // namespace quayline
