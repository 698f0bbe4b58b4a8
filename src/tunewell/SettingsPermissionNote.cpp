/*
 * Builds a row of permission badges with a control to ask for the missing ones, a restart notice
 * below it, and a card that puts a switch above both. The row is made from the permission list
 * alone: a new list or a palette change throws its widgets away and builds them again. A click
 * carries an index into that list to the grant step, which runs the caller's action and then may
 * open the notice. That action can replace the list while it runs, which decides how widgets are
 * deleted and how the action is called. Once open, the notice stays open.
 */
#include "tunewell/SettingsPermissionNote.h"

#include "core/SymbolCatalog.h"
#include "tunewell/SettingsAppearance.h"
#include "tunewell/SettingsCard.h"
#include "tunewell/SettingsOpeningFrame.h"
#include "tunewell/SettingsToggle.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace tunewell {

namespace {

constexpr double restartNoteResponse = 0.2;

QString translated(const char* text) {
    return QCoreApplication::translate("Tunewell", text);
}

QString rgba(const QColor& colour) {
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(colour.red())
        .arg(colour.green())
        .arg(colour.blue())
        .arg(colour.alphaF(), 0, 'f', 3);
}

QLabel* symbolLabel(const QString& name, int side, const QColor& colour) {
    auto* label = new QLabel;
    label->setPixmap(QPixmap::fromImage(quayline::SymbolCatalog::render(name, QSize(side, side), colour)));
    return label;
}

QLabel* captionLabel(const QString& text, double points, QFont::Weight weight, const QColor& colour) {
    auto* label = new QLabel(text);
    // Names come from the caller: as plain text, a name such as "<b>" shows its characters instead
    // of being read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setFont(settingsFont(label->font(), points, weight));
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, colour);
    label->setPalette(colours);
    return label;
}

// A plain text button: no bezel, its text in `colour`, and in `hovered` under the pointer.
QToolButton* plainButton(const QString& text, double points, const QColor& colour, const QColor& hovered) {
    auto* button = new QToolButton;
    button->setText(text);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(settingsFont(button->font(), points, QFont::Medium));
    // The menu arrow is taken out so that the button looks the same whether it opens a menu or
    // acts on a click.
    button->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; padding: 0; color: %1; }"
                                         " QToolButton:hover { color: %2; }"
                                         " QToolButton::menu-indicator { image: none; width: 0; }")
                              .arg(rgba(colour), rgba(hovered)));
    return button;
}

// A grant action may hand over a new list while its button is still in its click: old widgets go later.
void emptyLayout(QLayout* layout) {
    // Taking the item at index 0 until none is left empties the layout. Deleting an item frees the
    // layout's entry and not its widget; a stretch has no widget and needs just that.
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* old = item->widget()) {
            // Deletion waits for the event loop, so the old widget is hidden now, or it could
            // still show beside its replacement.
            old->hide();
            old->deleteLater();
        }
        delete item;
    }
}

} // namespace

SettingsPermissionNote::SettingsPermissionNote(std::vector<SettingsPermissionState> permissions, bool requiresRestart,
                                               std::function<void()> onRestart, QWidget* parent)
    : QWidget(parent)
    , m_permissions(std::move(permissions))
    , m_requiresRestart(requiresRestart)
    , m_onRestart(std::move(onRestart))
    , m_firstLine(new QWidget)
    , m_restartNote(new QWidget) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 4, 0, 0);
    layout->setSpacing(3);
    auto* line = new QHBoxLayout(m_firstLine);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(0);
    layout->addWidget(m_firstLine);

    // The new layout installs itself on the widget. buildRestartNote fetches and casts it, so this
    // has to come first.
    new QHBoxLayout(m_restartNote);
    buildRestartNote();
    // The notice comes down from the line above as it fades in.
    auto* fade = new QGraphicsOpacityEffect(m_restartNote);
    // The notice starts invisible; from then on its opacity follows the frame's opening value,
    // passed on by the connection below.
    fade->setOpacity(0);
    m_restartNote->setGraphicsEffect(fade);
    m_restartFrame = new SettingsOpeningFrame(m_restartNote, false, restartNoteResponse);
    connect(m_restartFrame, &SettingsOpeningFrame::openingChanged, fade, &QGraphicsOpacityEffect::setOpacity);
    layout->addWidget(m_restartFrame);
    rebuild();
}

// The row is built anew even for an equal list, so pointers taken earlier from grantControl or
// grantMenu must be fetched again.
void SettingsPermissionNote::setPermissions(std::vector<SettingsPermissionState> permissions) {
    m_permissions = std::move(permissions);
    rebuild();
}

QStringList SettingsPermissionNote::badgeNames() const {
    QStringList names;
    for (const SettingsPermissionState& permission : m_permissions)
        names << permission.name;
    return names;
}

// Runs again on a palette change, so it first clears what an earlier run left. The frame, the fade
// and the open state lie outside this layout and carry over.
void SettingsPermissionNote::buildRestartNote() {
    auto* notice = static_cast<QHBoxLayout*>(m_restartNote->layout());
    emptyLayout(notice);
    notice->setContentsMargins(0, 0, 0, 0);
    notice->setSpacing(3);
    const QColor faint = primaryColor(palette(), 0.62);
    notice->addWidget(symbolLabel(QStringLiteral("arrow.clockwise"), 10, faint));
    notice->addWidget(
        captionLabel(translated("Permissions won't take effect until restart"), 10, QFont::Normal, faint));
    m_restart = nullptr;
    if (!m_onRestart) return;
    notice->addStretch(1);
    const QColor accent = palette().color(QPalette::Active, QPalette::Highlight);
    m_restart = plainButton(translated("Restart"), 10, accent, accent);
    connect(m_restart, &QAbstractButton::clicked, this, [this] { m_onRestart(); });
    notice->addWidget(m_restart);
}

void SettingsPermissionNote::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The colours are baked into the labels, symbols and button styles: they are made again for the new palette.
    if (event->type() == QEvent::PaletteChange) {
        rebuild();
        buildRestartNote();
    }
}

// Makes a badge for each permission, gathers the indexes of the missing ones, then picks the
// control by their count. With three permissions of which the first and last are missing, the
// indexes are 0 and 2, so a menu gets two entries that call grant(0) and grant(2).
void SettingsPermissionNote::rebuild() {
    QLayout* line = m_firstLine->layout();
    emptyLayout(line);
    // Both pointers are cleared before the early return below, so they are null when nothing is
    // missing.
    m_grant = nullptr;
    m_menu = nullptr;
    auto* badges = new QWidget;
    auto* badgeRow = new QHBoxLayout(badges);
    badgeRow->setContentsMargins(0, 0, 0, 0);
    badgeRow->setSpacing(10);
    std::vector<std::size_t> missing;
    for (std::size_t i = 0; i < m_permissions.size(); ++i) {
        const SettingsPermissionState& permission = m_permissions[i];
        if (!permission.isGranted) missing.push_back(i);
        auto* badge = new QWidget;
        auto* badgeLayout = new QHBoxLayout(badge);
        badgeLayout->setContentsMargins(0, 0, 0, 0);
        badgeLayout->setSpacing(4);
        const QColor symbol = permission.isGranted ? QColor::fromRgbF(0.204f, 0.78f, 0.349f, 0.55f)
                                                   : QColor::fromRgbF(1, 0.584f, 0, 0.7f);
        badgeLayout->addWidget(symbolLabel(permission.systemImage, 10, symbol));
        badgeLayout->addWidget(captionLabel(permission.name, 11, QFont::Normal,
                                            primaryColor(palette(), permission.isGranted ? 0.62 : 0.76)));
        badgeRow->addWidget(badge);
    }
    line->addWidget(badges);
    static_cast<QHBoxLayout*>(line)->addStretch(1);
    if (missing.empty()) return;
    //: Button that asks the system for a missing permission
    QToolButton* control =
        plainButton(translated("Allow\u2026"), 11, primaryColor(palette(), 0.76), primaryColor(palette(), 0.38));
    if (missing.size() == 1) {
        connect(control, &QToolButton::clicked, this, [this, index = missing.front()] { grant(index); });
    } else {
        // The menu is a child of the button and is deleted along with it after the next rebuild.
        m_menu = new QMenu(control);
        for (const std::size_t index : missing) {
            const SettingsPermissionState& permission = m_permissions[index];
            m_menu->addAction(quayline::SymbolCatalog::icon(permission.systemImage, primaryColor(palette())),
                              permission.name, this, [this, index] { grant(index); });
        }
        control->setMenu(m_menu);
        control->setPopupMode(QToolButton::InstantPopup);
    }
    m_grant = control;
    line->addWidget(control);
}

// Runs the action of one permission, then shows the notice if a restart is needed. The notice does
// not wait for an outcome: it opens after the first request, even when that permission has no
// action.
void SettingsPermissionNote::grant(std::size_t index) {
    if (index >= m_permissions.size()) return;
    // The action may hand back a new list at once: it is called on a copy.
    const std::function<void()> action = m_permissions[index].grantAction;
    if (action) action();
    if (!m_requiresRestart || m_showRestartNote) return;
    m_showRestartNote = true;
    m_restartFrame->open(true);
}

SettingsPermissionToggle::SettingsPermissionToggle(const QString& title, const QString& description,
                                                   std::vector<SettingsPermissionState> permissions,
                                                   bool requiresRestart, std::function<void()> onRestart,
                                                   QWidget* parent)
    : QWidget(parent)
    , m_switch(new SettingsSwitch)
    , m_note(new SettingsPermissionNote(std::move(permissions), requiresRestart, std::move(onRestart))) {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_switch->setAccessibleName(title);
    column->addLayout(settingsTitleLine(title, description, m_switch));
    column->addWidget(m_note);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(settingsStyle(content, SettingsStyle{}));
    connect(m_switch, &SettingsSwitch::toggled, this, &SettingsPermissionToggle::toggled);
}

bool SettingsPermissionToggle::isChecked() const {
    return m_switch->isChecked();
}

void SettingsPermissionToggle::setChecked(bool checked) {
    // The switch's signals are held back for this scope, so a state set from code does not reach
    // toggled, while a user's click does.
    const QSignalBlocker quiet(m_switch);
    m_switch->setChecked(checked);
}

} // namespace tunewell
