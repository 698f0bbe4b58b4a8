/*
 * Joins an editor, a status badge and a reset button around one registry entry, and keeps the last
 * value read in m_currentShortcut. Recordings and resets are written through m_kind and then read
 * back by reload(), so the control shows what was stored rather than what was typed. Changes to
 * the watched settings and to the desktop's refusals end in reload() as well. The first
 * showEvent() lets the kind bring the stored value into line before it is read.
 */
#include "settingswindow/controls/ResettableKeyboardShortcutRecorder.h"

#include "platform/KeyTap.h"
#include "settings/store/ProfileShortcutKeys.h"
#include "settings/store/SettingsChanges.h"
#include "settings/store/SettingsStore.h"
#include "settingswindow/controls/KeyboardShortcutRecorder.h"
#include "settingswindow/controls/KeyboardShortcutStatusBadge.h"
#include "settingswindow/controls/OptionalSingleKeyRecorder.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace quayline {

ResettableKeyboardShortcutRecorder::ResettableKeyboardShortcutRecorder(platform::KeyTap* keyTap,
                                                                       ResettableKeyboardShortcutKind kind,
                                                                       QWidget* parent)
    : QWidget(parent)
    , m_keyTap(keyTap)
    , m_kind(std::move(kind))
    , m_badge(new KeyboardShortcutStatusBadge(QString(), QString()))
    , m_reset(new QToolButton) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    if (m_kind.isSingleKey()) {
        OptionalSingleKeyRecorder::Binding binding;
        // Reads the cached shortcut, not the registry, so reload() has to renew m_currentShortcut
        // before it refreshes this editor.
        binding.keyCode = [this]() -> std::optional<std::uint16_t> {
            if (!m_currentShortcut) return std::nullopt;
            return m_currentShortcut->keyCode;
        };
        // A single key is stored without modifiers: key code 36 becomes {36, 0}. An empty key code
        // is passed on as an empty shortcut.
        binding.setKeyCode = [this](std::optional<std::uint16_t> keyCode) {
            applyRecordedShortcut(keyCode ? std::optional<KeyboardShortcut>(KeyboardShortcut{*keyCode, 0})
                                          : std::nullopt);
        };
        // The conflicting keys are asked for at each check, so the refusal follows the settings of
        // that moment, not those at construction.
        m_singleKeyRecorder = new OptionalSingleKeyRecorder(
            keyTap, binding, m_kind.capturesModifierKeys(),
            [this](std::uint16_t keyCode) { return m_kind.conflictingKeyCodes().contains(keyCode); });
        layout->addWidget(m_singleKeyRecorder);
    } else {
        m_shortcutRecorder = new KeyboardShortcutRecorder(keyTap, m_kind.shortcutName());
        connect(m_shortcutRecorder, &KeyboardShortcutRecorder::recorded, this,
                &ResettableKeyboardShortcutRecorder::applyRecordedShortcut);
        layout->addWidget(m_shortcutRecorder);
    }
    layout->addWidget(m_badge);
    m_reset->setText(QStringLiteral("\u21a9"));
    m_reset->setAccessibleName(tr("Reset Shortcut to Default", "Settings control title"));
    m_reset->setAutoRaise(true);
    m_reset->setToolTip(m_kind.resetHelp());
    connect(m_reset, &QToolButton::clicked, this, &ResettableKeyboardShortcutRecorder::reset);
    layout->addWidget(m_reset);
    layout->addStretch();
    // Both stay hidden until reload() has read an entry; before that neither a status nor a
    // difference from the default is known.
    m_badge->hide();
    m_reset->hide();

    if (m_kind.kind() == ResettableKeyboardShortcutKind::Case::initializer) {
        m_initializerChanges = SettingsStore::changes({&SettingsKeys::keyboardInitializerModifier()}, false);
        // The stored entry is adjusted to the new modifier first, so that reload() reads the
        // adjusted value. This runs even before the control was first shown.
        connect(m_initializerChanges.get(), &SettingsChanges::changed, this, [this] {
            m_kind.synchronizeStoredShortcut();
            reload();
        });
    }
    // Another view (or the page's reaction to the initializer key) may rewrite the entry.
    m_overrideChanges = SettingsStore::changes({&SettingsKeys::keyboardInitializerShortcutOverrides(),
                                                &KeyboardShortcutRegistry::storedEntry(m_kind.shortcutName())},
                                               false);
    // Before the first load there is nothing on display to correct; showEvent() will read the
    // entry anyway.
    connect(m_overrideChanges.get(), &SettingsChanges::changed, this, [this] {
        if (m_shortcutLoaded) reload();
    });
    // The badge follows the desktop's refusals as they change (another client takes or lets go of a key).
    if (m_keyTap)
        m_refusalWatch = m_keyTap->watchRefusedKeys([this] {
            if (m_shortcutLoaded) reload();
        });
}

// Defined here because the header only forward-declares SettingsChanges, and the unique_ptr
// members need the complete type to delete it.
ResettableKeyboardShortcutRecorder::~ResettableKeyboardShortcutRecorder() = default;

void ResettableKeyboardShortcutRecorder::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Synchronizing happens at the first show only; later shows just read the registry again.
    if (!m_synchronized) {
        m_synchronized = true;
        m_kind.synchronizeStoredShortcut();
    }
    reload();
}

void ResettableKeyboardShortcutRecorder::applyRecordedShortcut(const std::optional<KeyboardShortcut>& shortcut) {
    m_kind.applyRecordedShortcut(shortcut);
    reload();
}

void ResettableKeyboardShortcutRecorder::reset() {
    m_kind.resetToDefault();
    reload();
}

// Without a key tap or a stored shortcut nothing can count as refused. The modifiers are masked
// because the set is searched for an equal chord, and a bit outside the mask would make the lookup
// miss.
bool ResettableKeyboardShortcutRecorder::isRefusedByDesktop() const {
    if (!m_keyTap || !m_currentShortcut) return false;
    const platform::KeyChord chord{m_currentShortcut->keyCode,
                                   m_currentShortcut->modifiers & KeyboardShortcut::modifierMask};
    return m_keyTap->refusedKeys().contains(chord);
}

void ResettableKeyboardShortcutRecorder::reload() {
    // Must come first: the single-key binding and isRefusedByDesktop() both work from this value.
    m_currentShortcut = KeyboardShortcutRegistry::shortcut(m_kind.shortcutName());
    m_shortcutLoaded = true;
    if (m_shortcutRecorder) m_shortcutRecorder->reload();
    if (m_singleKeyRecorder) m_singleKeyRecorder->refresh();
    const auto overridden =
        m_kind.overriddenHelp(SettingsStore::read(SettingsKeys::keyboardInitializerShortcutOverrides()));
    // The order sets the priority: a shortcut that is both refused and overridden reads "In Use".
    // When no branch applies, the badge keeps its old text and is hidden below.
    if (!m_currentShortcut) {
        m_badge->setStatus(tr("Disabled", "Keyboard shortcut status label"), m_kind.disabledHelp());
    } else if (isRefusedByDesktop()) {
        m_badge->setStatus(tr("In Use", "Keyboard shortcut status label"),
                           tr("Another program holds this shortcut and gets its keys. Record another one to use it "
                              "here.",
                              "Keyboard shortcut status help"));
    } else if (overridden) {
        m_badge->setStatus(tr("Overridden", "Keyboard shortcut status label"), *overridden);
    }
    // Repeats the three conditions of the chain above, so the badge shows just when a status was
    // set in this pass. A new status needs its condition in both places.
    m_badge->setVisible(!m_currentShortcut || isRefusedByDesktop() || overridden);
    m_reset->setVisible(!m_kind.isAtDefault());
}

} // namespace quayline
