/*
 * Keeps controls and settings in step through two lists: the keys to observe and the closures that
 * show them. The builders add to both lists, and start() then asks the store for changes to the
 * keys gathered, connects them to refresh() and runs it once. A control's handler only writes the
 * store; the display is brought up to date by the refresh that follows. Build and register
 * everything before start(), because it uses the key list as it stands at that moment.
 */
#include "settingswindow/pages/AppearanceBindings.h"

#include "settings/store/SettingsChanges.h"
#include "tunewell/SettingsAdvancedSection.h"
#include "tunewell/SettingsToggle.h"
#include "tunewell/SettingsViewMarks.h"

#include <QGraphicsOpacityEffect>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>

namespace quayline {

AppearanceBindings::AppearanceBindings(QObject* parent)
    : QObject(parent) {}

AppearanceBindings::~AppearanceBindings() = default;

void AppearanceBindings::watch(std::initializer_list<const AnySettingsKey*> keys) {
    // Keys are compared by address, so one shared by several rows is listed once. Only the
    // pointers are kept: the keys must outlive this object.
    for (const AnySettingsKey* key : keys)
        if (std::find(m_keys.begin(), m_keys.end(), key) == m_keys.end()) m_keys.push_back(key);
}

void AppearanceBindings::onRefresh(std::function<void()> refresh) {
    m_refreshers.push_back(std::move(refresh));
}

void AppearanceBindings::showWhen(QWidget* row, std::function<bool()> condition) {
    // The row is held as a plain pointer, so it has to exist whenever a refresh runs. The
    // condition is first evaluated at start(), not here.
    onRefresh([row, condition = std::move(condition)] { row->setVisible(condition()); });
}

void AppearanceBindings::enableWhen(QWidget* row, std::function<bool()> condition) {
    // The row owns the effect, and a widget has room for just one. A second call for the same row
    // would delete the first effect while its refresher still uses it, so give each row a single
    // condition.
    auto* fade = new QGraphicsOpacityEffect(row);
    row->setGraphicsEffect(fade);
    onRefresh([row, fade, condition = std::move(condition)] {
        const bool enabled = condition();
        row->setEnabled(enabled);
        fade->setOpacity(enabled ? 1.0 : 0.5);
    });
}

QWidget* AppearanceBindings::column(std::initializer_list<QWidget*> rows) {
    auto* view = new QWidget;
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    for (QWidget* row : rows)
        layout->addWidget(row);
    return view;
}

tunewell::SettingsAdvancedSection* AppearanceBindings::advanced(const QString& title, const QString& description,
                                                                std::initializer_list<QWidget*> rows) {
    return new tunewell::SettingsAdvancedSection(title, description, true, true, indent, column(rows));
}

QWidget* AppearanceBindings::indented(QWidget* row) {
    return tunewell::settingsIndent(row, indent);
}

QWidget* AppearanceBindings::mark(QWidget* control, const char* id, Badge badge) {
    const QString entry = QString::fromLatin1(id);
    tunewell::settingsSearchTarget(control, entry);
    if (badge == Badge::shown) tunewell::settingsNewBadge(control, entry);
    return control;
}

tunewell::SettingsToggle* AppearanceBindings::toggle(const SettingsKey<bool>& key, const char* id, const QString& title,
                                                     const QString& description, Badge badge) {
    auto* toggle = new tunewell::SettingsToggle(title, description);
    // The toggle is also the connection's context, so the handler goes with it. The key is
    // captured by reference and must outlive the toggle.
    QObject::connect(toggle, &tunewell::SettingsToggle::toggled, toggle,
                     [&key](bool on) { SettingsStore::write(key, on); });
    bind(key, [toggle, &key] { toggle->setChecked(SettingsStore::read(key)); });
    mark(toggle, id, badge);
    return toggle;
}

tunewell::SettingsCGFloatSlider* AppearanceBindings::slider(const SettingsKey<double>& key, const char* id,
                                                            const QString& title, const QString& description,
                                                            tunewell::SettingsCGFloatSlider::Range range,
                                                            const char* format) {
    auto* slider = new tunewell::SettingsCGFloatSlider(title, description, range, QString::fromLatin1(format), true,
                                                       false, key.defaultValue());
    // Each value change is written straight to the store, and the refresh that follows sets the
    // slider from the stored value.
    QObject::connect(slider, &tunewell::SettingsCGFloatSlider::valueChanged, slider,
                     [&key](double value) { SettingsStore::write(key, value); });
    bind(key, [slider, &key] { slider->setValue(SettingsStore::read(key)); });
    mark(slider, id);
    return slider;
}

void AppearanceBindings::bind(const AnySettingsKey& key, std::function<void()> show) {
    watch({&key});
    onRefresh(std::move(show));
}

void AppearanceBindings::start() {
    m_changes = SettingsStore::changes(m_keys, false);
    connect(m_changes.get(), &SettingsChanges::changed, this, &AppearanceBindings::refresh);
    // Without this first run the controls would not show their stored values, nor rows their
    // conditions, until some key changed.
    refresh();
}

void AppearanceBindings::refresh() {
    // Runs in the order of registration, so if two closures set the same property of a row, the
    // later one wins.
    for (const auto& show : m_refreshers)
        show();
}

} // namespace quayline
