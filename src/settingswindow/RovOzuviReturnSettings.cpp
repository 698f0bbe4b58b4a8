/*
 * Binds a group of controls to the stored settings for returning to another profile. User changes
 * are written straight to SettingsStore, and refresh() reads the stored values back into the
 * controls, both after the return switch is toggled and when the observed keys change, so the
 * store and not the widgets holds the truth. The profile picker alone also depends on the profile
 * list: setProfiles builds a new one and then calls refresh() to give it its selection.
 */
#include "settingswindow/RovOzuviReturnSettings.h"

#include "model/RovOzuviSettings.h"
#include "settings/store/ProfileShortcutKeys.h"
#include "settings/store/SettingsChanges.h"
#include "settings/store/SettingsStore.h"
#include "tunewell/SettingsCGFloatSlider.h"
#include "tunewell/SettingsPicker.h"
#include "tunewell/SettingsToggle.h"
#include "tunewell/SettingsViewMarks.h"

#include <QCoreApplication>
#include <QVBoxLayout>

namespace quayline {

namespace {

QString localized(const char* text) {
    return QCoreApplication::translate("Quayline", text);
}

// Search target, badge, then indentation, as every settings control is wrapped.
QWidget* placed(QWidget* control, const char* identifier, int indent) {
    // The marks go on the control itself, but the caller gets the result of settingsIndent. That
    // wrapper is what must be laid out, shown and hidden, or the indentation would be left behind.
    const QString id = QString::fromLatin1(identifier);
    tunewell::settingsSearchTarget(control, id);
    tunewell::settingsNewBadge(control, id);
    return tunewell::settingsIndent(control, indent);
}

// The tag of "Previous Profile": no stored id. Profile ids are never empty.
const QVariant previousProfileTag = QVariant(QString());

} // namespace

// The delay is shown without decimals, so 5 appears as "5s". Its default comes from the settings
// key, which keeps the slider and the store in agreement.
RovOzuviReturnSettings::RovOzuviReturnSettings(std::vector<DockProfile> profiles, QWidget* parent)
    : QWidget(parent)
    , m_profiles(std::move(profiles))
    //: Settings control title / Settings control description
    , m_returnToggle(new tunewell::SettingsToggle(
          localized("Auto-Switch Profile When No Linked App Is Focused"),
          localized(
              "After RovOzuvi activates a profile, switch to your chosen profile when the focused app isn’t linked to "
              "any enabled profile. Profiles selected manually aren’t affected.")))
    //: Settings control title / Settings control description
    , m_waitToggle(new tunewell::SettingsToggle(
          localized("Wait Until Linked App Windows Are Closed"),
          localized("Keep the RovOzuvi-activated profile active while any app linked to it has an open window.")))
    //: Settings control title / Settings control description
    , m_delaySlider(new tunewell::SettingsCGFloatSlider(
          localized("Delay Before Switching"),
          localized("Wait before switching so brief focus changes don’t affect the active profile. Set to 0 to switch "
                    "immediately."),
          {0, 30, 1}, QStringLiteral("%.0fs"), true, false, SettingsKeys::rovOzuviReturnDelay().defaultValue()))
    , m_pickerSlot(new QWidget)
    , m_changes(SettingsStore::changes(rovOzuviObservedKeys(), false)) {
    // The slot needs its layout before rebuildProfileOptions() runs, which fetches it through
    // m_pickerSlot->layout().
    auto* slotLayout = new QVBoxLayout(m_pickerSlot);
    slotLayout->setContentsMargins(0, 0, 0, 0);
    rebuildProfileOptions();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(placed(m_returnToggle, "dock.rovOzuviReturn", 24));
    // The list holds the picker's slot instead of the picker, because the slot survives when the
    // picker is replaced and the pointer stays valid.
    m_returnControls = {m_pickerSlot, placed(m_waitToggle, "dock.rovOzuviReturnWaitForLinkedApps", 40),
                        placed(m_delaySlider, "dock.rovOzuviReturnDelay", 40)};
    for (QWidget* control : m_returnControls)
        layout->addWidget(control);

    // Written first, then refreshed, since refresh() reads the stored value to decide whether the
    // dependent controls show. The two controls below have nothing depending on them and just
    // write.
    connect(m_returnToggle, &tunewell::SettingsToggle::toggled, this, [this](bool on) {
        SettingsStore::write(SettingsKeys::enableRovOzuviReturn(), on);
        refresh();
    });
    connect(m_waitToggle, &tunewell::SettingsToggle::toggled, this,
            [](bool on) { SettingsStore::write(SettingsKeys::rovOzuviReturnWaitForLinkedApps(), on); });
    connect(m_delaySlider, &tunewell::SettingsCGFloatSlider::valueChanged, this,
            [](double seconds) { SettingsStore::write(SettingsKeys::rovOzuviReturnDelay(), seconds); });
    connect(m_changes.get(), &SettingsChanges::changed, this, &RovOzuviReturnSettings::refresh);
    refresh();
}

// Defined here because the header only forward-declares SettingsChanges, and the unique_ptr needs
// the complete type to delete it.
RovOzuviReturnSettings::~RovOzuviReturnSettings() = default;

// The rebuilt picker starts without a selection, so refresh() must follow the rebuild.
void RovOzuviReturnSettings::setProfiles(std::vector<DockProfile> profiles) {
    if (profiles == m_profiles) return;
    m_profiles = std::move(profiles);
    rebuildProfileOptions();
    refresh();
}

std::vector<DockProfile> RovOzuviReturnSettings::enabledProfiles() const {
    std::vector<DockProfile> enabled;
    for (const DockProfile& profile : m_profiles)
        if (profile.isEnabled) enabled.push_back(profile);
    return enabled;
}

// A stored id whose profile is disabled or gone reads as none, but the stored value is left alone.
// If "B" is stored and B gets disabled, the result is none; once B is enabled again, the same
// stored id selects it again.
std::optional<QString> RovOzuviReturnSettings::returnProfileSelection() const {
    const auto stored = SettingsStore::read(SettingsKeys::rovOzuviReturnProfileId());
    if (!stored) return std::nullopt;
    for (const DockProfile& profile : enabledProfiles())
        if (profile.id == *stored) return stored;
    return std::nullopt;
}

void RovOzuviReturnSettings::setReturnProfileSelection(const std::optional<QString>& profileId) {
    SettingsStore::write(SettingsKeys::rovOzuviReturnProfileId(), profileId);
}

void RovOzuviReturnSettings::rebuildProfileOptions() {
    //: Settings control title / Settings control description
    auto* picker =
        new tunewell::SettingsPicker(localized("Profile to Activate"),
                                     localized("Select what RovOzuvi activates when focus moves to an unlinked "
                                               "app. Previous Profile restores the profile active before "
                                               "RovOzuvi switched."),
                                     std::nullopt);
    //: RovOzuvi return profile picker option
    picker->addOption(QCoreApplication::translate("Quayline", "Previous Profile"), previousProfileTag);
    // The id is the tag and the name is only the label, so two profiles with the same name remain
    // separate choices.
    for (const DockProfile& profile : enabledProfiles())
        picker->addOption(profile.name, profile.id);
    connect(picker, &tunewell::SettingsPicker::chosen, this, [this](const QVariant& tag) {
        // Turns the picker's tag back into the optional that the store takes: an empty id becomes
        // none, which removes the stored value.
        const QString id = tag.toString();
        setReturnProfileSelection(id.isEmpty() ? std::nullopt : std::optional<QString>(id));
    });

    QLayout* slotLayout = m_pickerSlot->layout();
    while (QLayoutItem* item = slotLayout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->setParent(nullptr);
            // Deferred so that the old picker survives if this rebuild is reached from one of its
            // own signals.
            widget->deleteLater();
        }
        delete item;
    }
    // refresh() uses this pointer without a null check, so it has to name the new picker before
    // the next refresh.
    m_profilePicker = picker;
    slotLayout->addWidget(placed(picker, "dock.rovOzuviReturnProfile", 40));
}

void RovOzuviReturnSettings::refresh() {
    const RovOzuviSettings settings = RovOzuviSettings::load();
    m_returnToggle->setChecked(settings.returnEnabled);
    // Hides the wrappers instead of disabling them, so the group closes up while the return is
    // off. Their values are still updated below and are right when they reappear.
    for (QWidget* control : m_returnControls)
        control->setVisible(settings.returnEnabled);
    const std::optional<QString> selection = returnProfileSelection();
    // The selection is matched by tag, so it must have the form used in addOption: the profile's
    // id, or the shared tag of "Previous Profile" when returnProfileSelection() finds no enabled
    // profile.
    m_profilePicker->setSelection(selection ? QVariant(*selection) : previousProfileTag);
    m_waitToggle->setChecked(settings.waitsForLinkedApps);
    m_delaySlider->setValue(settings.returnDelay);
}

} // namespace quayline
