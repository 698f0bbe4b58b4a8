/*
 * Builds a foldable settings card that lists permissions in three groups, with a header badge
 * counting the grants of the core group. The entries are generated afresh by one method, which the
 * constructor uses to lay out the rows, refresh uses to repaint their status, and a click uses to
 * find the pane to open. Rows and entries are paired by position, so building and refreshing must
 * walk the groups in the same order. Grants come from the shared window package state when it
 * exists, otherwise straight from the permissions service. Showing the section or returning to the
 * program rereads them, and an expanded flag together with a motion decides whether the rows are
 * visible.
 */
#include "settingswindow/pages/SetupPermissionsOverviewSection.h"

#include "core/PermissionNames.h"
#include "core/SafeLocalizedFormat.h"
#include "core/SymbolCatalog.h"
#include "paneforge/SystemPermissions.h"
#include "platform/Permissions.h"
#include "settings/store/OptionEnumeration.h"
#include "tunewell/SettingsAppearance.h"
#include "tunewell/SettingsCard.h"
#include "tunewell/SettingsMotion.h"
#include "tunewell/SettingsSection.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

namespace quayline {

namespace {

// The English text is itself the lookup key and the comment tells equal texts apart, so changing
// either one detaches the existing translation; Qt then returns the English text.
QString overviewText(const char* english, const char* comment) {
    return QCoreApplication::translate(mainStringTableContext, english, comment);
}

// Green marks a grant and orange a missing one, both in the row status and in the badge, where
// orange stands for at least one core grant missing.
const QColor overviewGreen(52, 199, 89);
const QColor overviewOrange(255, 149, 0);
// Strengths of the primary colour: muted for row symbols, the header chevron and group labels,
// faint for the trailing chevrons and the contextual status mark.
constexpr qreal overviewMuted = 0.68;
constexpr qreal overviewFaint = 0.56;

// Plain text is forced because QLabel otherwise guesses the format, and a translated title holding
// markup characters could be rendered as rich text.
QLabel* overviewLabel(const QString& text) {
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// The colour is baked into the pixmap when the label is made, so this serves symbols that keep
// their look; those that change with state get their pixmaps in refresh.
QLabel* overviewSymbol(const QString& name, int side, const QColor& colour) {
    auto* label = new QLabel;
    label->setPixmap(SymbolCatalog::icon(name, colour).pixmap(side, side));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// A whole card that is one flat button; its labels let the clicks through.
class OverviewCardButton : public QAbstractButton {
public:
    explicit OverviewCardButton(QWidget* content) {
        setCursor(Qt::PointingHandCursor);
        // Strong focus lets the card be reached by Tab as well as by click, and QAbstractButton
        // then turns the space key into a click.
        setFocusPolicy(Qt::StrongFocus);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        QWidget* card = tunewell::settingsStyle(content, tunewell::SettingsStyle{14, false, 10, 8});
        // The attribute covers the card and its children, so a press on a title or symbol lands on
        // the button beneath; without it the labels' area would not reliably click.
        card->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(card);
    }

protected:
    // QAbstractButton leaves painting pure virtual, so an override is required; it stays empty
    // because the child card provides the whole look.
    void paintEvent(QPaintEvent*) override {}
};

} // namespace

// Keeps what refresh and the lookups need from a built row. The pointers are not owned here: the
// widgets belong to the section's widget tree, and rows are not removed once built.
struct SetupPermissionsOverviewSection::RowView {
    QString id;
    QAbstractButton* button;
    QLabel* statusSymbol;
    QLabel* statusText;
};

// Lays out the header, then the rows group by group, then the fold and the change signals. Badge
// and status labels start out empty and are filled by the closing refresh, which needs the rows
// and labels to exist by then.
SetupPermissionsOverviewSection::SetupPermissionsOverviewSection(platform::Permissions* permissions, bool isExpanded,
                                                                 QWidget* parent)
    : QWidget(parent)
    , m_permissions(permissions)
    , m_expanded(isExpanded) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto* section = new tunewell::SettingsSection(overviewText("Permissions", "Settings section title"));
    column->addWidget(section);

    auto* headerContent = new QWidget;
    auto* headerLine = new QHBoxLayout(headerContent);
    headerLine->setContentsMargins(0, 0, 0, 0);
    headerLine->setSpacing(12);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    QLabel* title = overviewLabel(overviewText("Permissions Overview", "Permission overview header title"));
    title->setFont(tunewell::settingsFont(title->font(), 13, QFont::DemiBold));
    titles->addWidget(title);
    auto* subtitle = new tunewell::SettingsTintedLabel(
        overviewText("Review everything Quayline Pro can use. Widget data is only requested once you add the widget.",
                     "Permission overview header subtitle"),
        tunewell::SettingsTint::secondary);
    subtitle->setWordWrap(true);
    titles->addWidget(subtitle);
    // The stretch of 1 hands spare width to the titles, which pushes the badge and chevron to the
    // trailing edge.
    headerLine->addLayout(titles, 1);
    auto* badge = new QHBoxLayout;
    badge->setSpacing(5);
    m_badgeSymbol = new QLabel;
    badge->addWidget(m_badgeSymbol);
    m_badgeText = new tunewell::SettingsTintedLabel(QString(), tunewell::SettingsTint::secondary);
    m_badgeText->setFont(tunewell::settingsFont(m_badgeText->font(), 12, QFont::DemiBold));
    badge->addWidget(m_badgeText);
    headerLine->addLayout(badge);
    m_chevron = new QLabel;
    headerLine->addWidget(m_chevron);
    m_header = new OverviewCardButton(headerContent);
    m_header->setObjectName(QStringLiteral("permissionsOverviewHeader"));
    connect(m_header, &QAbstractButton::clicked, this, [this] { setExpanded(!m_expanded); });
    section->addRow(m_header);

    m_details = new QWidget;
    auto* rows = new QVBoxLayout(m_details);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(tunewell::SettingsSection::spacing);
    // Makes a row for each entry of a group and records it in m_rows. The entry's status is not
    // used here, since refresh writes it; only its texts, icon and id are taken.
    const auto addGroup = [this, rows](Group group) {
        for (const Entry& entry : entries(group)) {
            auto* content = new QWidget;
            auto* line = new QHBoxLayout(content);
            line->setContentsMargins(0, 0, 0, 0);
            line->setSpacing(12);
            QLabel* symbol = overviewSymbol(entry.icon, 15, tunewell::primaryColor(palette(), overviewMuted));
            // A fixed 24 by 24 box around the 15 point symbol keeps the titles aligned from row to
            // row, even where symbols differ in width.
            symbol->setFixedSize(24, 24);
            line->addWidget(symbol);
            auto* texts = new QVBoxLayout;
            texts->setSpacing(2);
            QLabel* name = overviewLabel(entry.title);
            name->setFont(tunewell::settingsFont(name->font(), 13, QFont::DemiBold));
            texts->addWidget(name);
            auto* detail = new tunewell::SettingsTintedLabel(entry.detail, tunewell::SettingsTint::secondary);
            detail->setWordWrap(true);
            texts->addWidget(detail);
            line->addLayout(texts, 1);
            auto* status = new QHBoxLayout;
            status->setSpacing(5);
            auto* statusSymbol = new QLabel;
            status->addWidget(statusSymbol);
            auto* statusText = new tunewell::SettingsTintedLabel(QString(), tunewell::SettingsTint::secondary);
            statusText->setFont(tunewell::settingsFont(statusText->font(), 12, QFont::DemiBold));
            status->addWidget(statusText);
            line->addLayout(status);
            line->addWidget(overviewSymbol(QStringLiteral("chevron.right"), 11,
                                        tunewell::primaryColor(palette(), overviewFaint)));
            auto* button = new OverviewCardButton(content);
            button->setObjectName(QStringLiteral("permissionsOverviewRow"));
            // The button has no text of its own, as its words sit in child labels, so a screen
            // reader needs the title given here.
            button->setAccessibleName(entry.title);
            // The id is copied because the entry dies with the temporary list this loop walks,
            // while the click handler lives as long as the button.
            const QString id = entry.id;
            const Group from = group;
            // The entry as it is at the click: the core rows' grants may have changed since the row was made.
            connect(button, &QAbstractButton::clicked, this, [this, id, from] {
                // Looks the entry up again by id, so ids must be unique within a group; two alike
                // would both open. An entry with no open action is passed over.
                for (const Entry& current : entries(from))
                    if (current.id == id && current.open) current.open();
            });
            rows->addWidget(button);
            m_rows.push_back({entry.id, button, statusSymbol, statusText});
        }
    };
    const auto addLabel = [rows](const QString& text) {
        auto* label = new tunewell::SettingsTintedLabel(text, overviewMuted);
        label->setFont(tunewell::settingsFont(label->font(), 10, QFont::Normal));
        label->setContentsMargins(4, 2, 4, 0);
        rows->addWidget(label);
    };
    // The order core, context, widget is the one refresh rebuilds its list in. Changing it here
    // alone would put statuses on the wrong rows.
    addGroup(Group::core);
    addLabel(overviewText("Requested in context", "Permission overview subsection label"));
    addGroup(Group::context);
    addLabel(overviewText("Requested when you add a widget", "Permission overview subsection label"));
    addGroup(Group::widget);
    section->addRow(m_details);
    // The rows fold open and shut over a fifth of a second at the stored animation speed.
    m_fold = new tunewell::SettingsMotion(m_expanded ? 1 : 0, this);
    // The motion's value is the share of the full height on show: with a size hint of 400 and a
    // value of 0.25, the rows are capped at 100. Values arriving while nothing moves set no cap.
    connect(m_fold, &tunewell::SettingsMotion::valueChanged, this, [this](double shown) {
        if (m_fold->isMoving()) m_details->setMaximumHeight(int(std::lround(shown * m_details->sizeHint().height())));
    });
    // Lifts the cap at rest, so that the rows can grow again when their text wraps over more
    // lines. Visibility follows m_expanded as it is now, so a fold reversed midway ends in the
    // state last asked for.
    connect(m_fold, &tunewell::SettingsMotion::settled, this, [this] {
        m_details->setMaximumHeight(QWIDGETSIZE_MAX);
        m_details->setVisible(m_expanded);
    });

    // Grants given in the desktop's settings show once the program is active again: the section reads them then
    // and when it comes on screen, never on a timer, so that a still overview costs no wake-ups.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        // A hidden section skips the reading here, because showEvent catches up when it next
        // appears.
        if (state == Qt::ApplicationActive && isVisible()) reread();
    });
    // Changes noticed elsewhere through the shared grants reach the rows by this signal. Without
    // shared grants, activation and showing are what bring new grants in.
    if (paneforge::SystemPermissions* shared = paneforge::SystemPermissions::shared())
        connect(shared, &paneforge::SystemPermissions::currentStateChanged, this,
                &SetupPermissionsOverviewSection::refresh);
    refresh();
}

// Defined here because RowView is complete only in this file, and destroying m_rows destroys the
// views it holds.
SetupPermissionsOverviewSection::~SetupPermissionsOverviewSection() = default;

// The flag is set first, since refresh picks the chevron from it and the settled handler reads it.
// When shutting from rest, refresh hides the rows at once, so they are shown again to let the fold
// be seen.
void SetupPermissionsOverviewSection::setExpanded(bool expanded) {
    if (expanded == m_expanded) return;
    m_expanded = expanded;
    refresh();
    m_details->setVisible(true);
    m_fold->animateTo(expanded ? 1 : 0, tunewell::SettingsTiming::easeInOut(0.2));
    // Caps the height at the motion's starting value straight away, so that opening from 0 does
    // not flash the rows at full height before the first value arrives.
    if (m_fold->isMoving())
        m_details->setMaximumHeight(int(std::lround(m_fold->value() * m_details->sizeHint().height())));
}

// The shared state wins whenever it exists, even if a permissions service was also passed in. With
// neither source, the answer is not granted. The shared state is read as last stored; reread is
// what asks for it to be renewed.
bool SetupPermissionsOverviewSection::isGranted(SetupPermission permission) const {
    // The grants every other page reads, where the application keeps them.
    if (const paneforge::SystemPermissions* shared = paneforge::SystemPermissions::shared()) {
        const paneforge::PermissionState state = shared->currentState();
        return permission == SetupPermission::deviceControl ? state.accessibilityGranted : state.screenCaptureGranted;
    }
    if (!m_permissions) return false;
    return permission == SetupPermission::deviceControl ? m_permissions->isAccessibilityTrusted()
                                                        : m_permissions->isScreenCaptureAllowed();
}

// Without a permissions service the click does nothing.
void SetupPermissionsOverviewSection::openPane(const QString& pane) const {
    if (m_permissions) m_permissions->openSettingsPane(pane);
}

// Builds the entries of one group on each call, with core statuses read at that moment. List order
// and ids are relied on elsewhere: refresh pairs by position, while clicks and stateShown go by
// id. The open actions hold this section, so they must not outlive it.
std::vector<SetupPermissionsOverviewSection::Entry> SetupPermissionsOverviewSection::entries(Group group) const {
    const auto title = [](const char* english) { return overviewText(english, "Permission overview title"); };
    const auto detail = [](const char* english) { return overviewText(english, "Permission overview detail"); };
    const auto pane = [this](const char* privacy) {
        // The full identifier is put together now and kept in the closure; "Privacy_Calendars",
        // for example, becomes "com.apple.preference.security?Privacy_Calendars".
        return [this, identifier = QStringLiteral("com.apple.preference.security?") + QLatin1String(privacy)] {
            openPane(identifier);
        };
    };
    using Kind = paneforge::SystemPermissions::PermissionType;
    // The window package's shared grants open their own panes; without them the same panes open directly.
    const auto settings = [pane](Kind kind, const char* privacy) -> std::function<void()> {
        // The shared grants are looked up at the click, not when the entry is made, so the choice
        // between the two routes follows what exists then.
        return [kind, fallback = pane(privacy)] {
            if (paneforge::SystemPermissions* shared = paneforge::SystemPermissions::shared())
                shared->openSettings(kind);
            else
                fallback();
        };
    };
    // Core entries are either granted or denied, never contextual, which is what makes them
    // countable in the badge.
    const auto core = [this](SetupPermission permission) {
        return isGranted(permission) ? Status::granted : Status::denied;
    };
    switch (group) {
    case Group::core:
        return {
            {QStringLiteral("accessibility"), QStringLiteral("hand.raised.fill"), accessibilityPermissionName(),
             detail("Powers window focus, switching, dock overlap avoidance, and shortcuts."),
             core(SetupPermission::deviceControl), settings(Kind::accessibility, "Privacy_Accessibility")},
            {QStringLiteral("screenRecording"), QStringLiteral("rectangle.dashed.badge.record"),
             title("Screen Recording"), detail("Draws live window thumbnails in previews and the window switcher."),
             core(SetupPermission::screenRecording), settings(Kind::screenRecording, "Privacy_ScreenCapture")},
        };
    // No grant is read for these entries; their status is fixed at contextual, so they never count
    // as granted or as missing.
    case Group::context:
        return {
            {QStringLiteral("automation"), QStringLiteral("app.badge.checkmark"), title("Automation"),
             detail("Finder for Trash and reveal actions you choose. Mail, Notes, and System Events for the Mail, "
                    "Latest Note, Quick Toggles, and Wallpaper widgets."),
             Status::contextual, pane("Privacy_Automation")},
            {QStringLiteral("calendars"), QStringLiteral("calendar"), title("Calendars"),
             detail("Showing your events in the Calendar and Daily Agenda widgets. Requires Full Access."),
             Status::contextual, pane("Privacy_Calendars")},
            {QStringLiteral("filesAndFolders"), QStringLiteral("folder"), title("Files and Folders"),
             detail("Showing chosen folder contents, moving files you drag onto the dock, and reading Downloads and "
                    "Desktop for the Recent Files and Screenshots widgets."),
             Status::contextual, pane("Privacy_FilesAndFolders")},
            {QStringLiteral("systemChanges"), QStringLiteral("power"), title("System Changes"),
             detail("Launch on Login and hiding the native Dock. These are settings you control."), Status::contextual,
             [this] { openPane(QStringLiteral("com.apple.LoginItems-Settings.extension")); }},
        };
    // Like the context group, these carry a fixed status and only offer a way to their settings
    // pane.
    case Group::widget:
        return {
            {QStringLiteral("reminders"), QStringLiteral("checklist"), title("Reminders"),
             detail("Showing and completing reminders in the Reminders widget. Requires Full Access."),
             Status::contextual, pane("Privacy_Reminders")},
            {QStringLiteral("contacts"), QStringLiteral("person.crop.circle"), title("Contacts"),
             detail("Showing the people you choose in the Quick Contacts widget."), Status::contextual,
             pane("Privacy_Contacts")},
            {QStringLiteral("photos"), QStringLiteral("photo.on.rectangle"), title("Photos"),
             detail("Showing your most recent photos in the Recent Photos widget."), Status::contextual,
             pane("Privacy_Photos")},
            {QStringLiteral("location"), QStringLiteral("location.fill"), title("Location"),
             detail("Showing local conditions in the Weather widget while it is in your dock."), Status::contextual,
             pane("Privacy_LocationServices")},
            {QStringLiteral("microphone"), QStringLiteral("mic.fill"), title("Microphone"),
             detail("Recording in the Voice Memo widget and showing input level in the Microphone Mute widget."),
             Status::contextual, pane("Privacy_Microphone")},
            {QStringLiteral("audioCapture"), QStringLiteral("speaker.wave.2.fill"), title("System Audio Recording"),
             detail("Adjusting the volume of individual apps in the App Volume widget. Audio is not saved."),
             Status::contextual, pane("Privacy_AudioCapture")},
            {QStringLiteral("bluetooth"), QStringLiteral("wave.3.right"), title("Bluetooth"),
             detail("Turning Bluetooth on and off from the Quick Toggles widget."), Status::contextual,
             pane("Privacy_Bluetooth")},
        };
    }
    // Each named group returns above, so only a value outside the enumeration gets here, and it
    // yields no rows.
    return {};
}

QString SetupPermissionsOverviewSection::statusText(Status status) {
    switch (status) {
    case Status::granted:
        return overviewText("Granted", "Permission status");
    case Status::denied:
        return overviewText("Not granted", "Permission status");
    case Status::contextual:
        return overviewText("In context", "Permission status");
    }
    return {};
}

// Reads the grants afresh, giving 0 to 2 with the present two core entries. It can therefore be
// ahead of the badge until the next refresh.
int SetupPermissionsOverviewSection::grantedCount() const {
    int granted = 0;
    for (const Entry& entry : entries(Group::core)) granted += entry.status == Status::granted ? 1 : 0;
    return granted;
}

// Returns the badge's words as last painted, such as "1 of 2 granted", without reading any grant.
QString SetupPermissionsOverviewSection::summary() const {
    return m_badgeText->text();
}

// The two ids must match those in the core entries; a mismatch would return an empty string, as no
// row would be found.
QString SetupPermissionsOverviewSection::stateShown(SetupPermission permission) const {
    return rowStatusText(permission == SetupPermission::deviceControl ? QStringLiteral("accessibility")
                                                                      : QStringLiteral("screenRecording"));
}

// Null for an id that has no row, so callers must check before using the result.
QAbstractButton* SetupPermissionsOverviewSection::row(const QString& id) const {
    for (const RowView& view : m_rows)
        if (view.id == id) return view.button;
    return nullptr;
}

// Gives the status as the row displays it, which may be older than the actual grant; an unknown id
// gives an empty string.
QString SetupPermissionsOverviewSection::rowStatusText(const QString& id) const {
    for (const RowView& view : m_rows)
        if (view.id == id) return view.statusText->text();
    return {};
}

// Repaints the badge, the chevron and the row statuses from a fresh list of entries. It creates no
// widgets, so it can run as often as signals ask for it.
void SetupPermissionsOverviewSection::refresh() {
    const QPalette& colours = palette();
    std::vector<Entry> all = entries(Group::core);
    // Counted before the other groups are appended. With the present lists the total is 2; taken
    // after the append it would be 13, and the badge could never turn green.
    const int coreCount = int(all.size());
    int granted = 0;
    for (const Entry& entry : all) granted += entry.status == Status::granted ? 1 : 0;
    // Appends in the order the constructor added the rows, so that position n in this list
    // describes m_rows[n].
    for (const Group group : {Group::context, Group::widget})
        for (Entry& entry : entries(group)) all.push_back(std::move(entry));
    const bool allGranted = granted == coreCount;
    m_badgeSymbol->setPixmap(SymbolCatalog::icon(allGranted ? QStringLiteral("checkmark.circle.fill")
                                                            : QStringLiteral("exclamationmark.circle.fill"),
                                                 allGranted ? overviewGreen : overviewOrange)
                                 .pixmap(12, 12));
    // The casts give each %lld the 64-bit integer it stands for. With only Accessibility granted
    // this makes "1 of 2 granted" beside the orange mark.
    m_badgeText->setText(SafeLocalizedFormat::format("%lld of %lld granted", qlonglong(granted), qlonglong(coreCount)));
    m_chevron->setPixmap(SymbolCatalog::icon(m_expanded ? QStringLiteral("chevron.up") : QStringLiteral("chevron.down"),
                                             tunewell::primaryColor(colours, overviewMuted))
                             .pixmap(12, 12));
    // Stops at the shorter of the two lists, so a difference in length cannot index past either
    // end.
    for (std::size_t index = 0; index < m_rows.size() && index < all.size(); ++index) {
        const Status status = all[index].status;
        const QString symbol = status == Status::granted ? QStringLiteral("checkmark.circle.fill")
                               : status == Status::denied ? QStringLiteral("circle")
                                                          : QStringLiteral("clock.arrow.circlepath");
        const QColor colour = status == Status::granted  ? overviewGreen
                              : status == Status::denied ? overviewOrange
                                                         : tunewell::primaryColor(colours, overviewFaint);
        m_rows[index].statusSymbol->setPixmap(SymbolCatalog::icon(symbol, colour).pixmap(12, 12));
        m_rows[index].statusText->setText(statusText(status));
    }
    // While folding, the motion decides; it hides the rows once they are shut.
    if (!m_fold || !m_fold->isMoving()) m_details->setVisible(m_expanded);
}

// The shared grants are renewed first, because refresh reads them through isGranted; the other way
// round the rows would be painted from the old state. Without shared grants, refresh alone asks
// the permissions service.
void SetupPermissionsOverviewSection::reread() {
    if (paneforge::SystemPermissions* shared = paneforge::SystemPermissions::shared()) shared->refresh();
    refresh();
}

// Picks up grants changed while the section was off screen, a time in which the activation handler
// does not read.
void SetupPermissionsOverviewSection::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    reread();
}

} // namespace quayline
