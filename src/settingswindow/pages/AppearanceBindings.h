#pragma once

#include "settings/store/OptionEnumeration.h"
#include "settings/store/SettingsKey.h"
#include "settings/store/SettingsStore.h"
#include "settingswindow/controls/SettingsChoiceCards.h"
#include "tunewell/SettingsCGFloatSlider.h"
#include "tunewell/SettingsPicker.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QWidget;

namespace tunewell {
class SettingsAdvancedSection;
class SettingsToggle;
} // namespace tunewell

namespace quayline {

class SettingsChanges;

// The Appearance page's controls bound to settings keys. A control writes its key as the user moves it; after
// any change of a key the page reads (whoever made it) every control shows its key again, every conditional row
// is shown or hidden and every card row reads its selection again, on the next turn of the event loop.
class AppearanceBindings : public QObject {
    Q_OBJECT
public:
    static constexpr int indent = 24;
    enum class Badge { shown, none };

    explicit AppearanceBindings(QObject* parent = nullptr);
    ~AppearanceBindings() override;

    // Keys that conditions or selections read besides those of the bound controls.
    void watch(std::initializer_list<const AnySettingsKey*> keys);
    // Runs at start() and after every change.
    void onRefresh(std::function<void()> refresh);
    // The row is present only while the condition holds.
    void showWhen(QWidget* row, std::function<bool()> condition);
    // The row is enabled at full opacity while the condition holds, else disabled at 0.5.
    void enableWhen(QWidget* row, std::function<bool()> condition);

    // The rows one under the other, 8 points apart, without margins.
    static QWidget* column(std::initializer_list<QWidget*> rows);
    // A collapsed block of finer settings, header and content indented.
    static tunewell::SettingsAdvancedSection* advanced(const QString& title, const QString& description,
                                                       std::initializer_list<QWidget*> rows);
    static QWidget* indented(QWidget* row);

    // Marks the control as the target of the search entry and, unless told otherwise, its new-setting badge.
    static QWidget* mark(QWidget* control, const char* id, Badge badge = Badge::shown);

    tunewell::SettingsToggle* toggle(const SettingsKey<bool>& key, const char* id, const QString& title,
                                     const QString& description, Badge badge = Badge::shown);
    // Shows its value, takes zero, and resets to the key's registered default.
    tunewell::SettingsCGFloatSlider* slider(const SettingsKey<double>& key, const char* id, const QString& title,
                                            const QString& description, tunewell::SettingsCGFloatSlider::Range range,
                                            const char* format);

    // One option per case, in declaration order, labelled with the case's display name.
    template <OptionEnumerationType E>
    tunewell::SettingsPicker* picker(const SettingsKey<E>& key, const char* id, const QString& title,
                                     const QString& description) {
        std::vector<std::pair<E, QString>> options;
        for (const E value : OptionEnumeration<E>::allCases())
            options.emplace_back(value, OptionEnumeration<E>::label(value));
        return picker(key, id, title, description, options);
    }
    // The same with labels of the page's own.
    template <OptionEnumerationType E>
    tunewell::SettingsPicker* picker(const SettingsKey<E>& key, const char* id, const QString& title,
                                     const QString& description, const std::vector<std::pair<E, QString>>& options) {
        auto* picker = new tunewell::SettingsPicker(title, description, std::nullopt);
        for (const auto& [value, label] : options)
            picker->addOption(label, QVariant::fromValue(int(value)));
        QObject::connect(picker, &tunewell::SettingsPicker::chosen, picker,
                         [&key](const QVariant& tag) { SettingsStore::write(key, E(tag.toInt())); });
        bind(key, [picker, &key] { picker->setSelection(QVariant::fromValue(int(SettingsStore::read(key)))); });
        mark(picker, id);
        return picker;
    }

    // A card row whose selection is read again at every refresh.
    template <class Value>
    SettingsChoiceCards<Value>* cards(const QString& title, const QString& description,
                                      typename SettingsChoiceCards<Value>::Selection selection,
                                      std::vector<ChoiceCardOption<Value>> options, int previewHeight) {
        auto* cards =
            new SettingsChoiceCards<Value>(title, description, std::move(selection), std::move(options), previewHeight);
        onRefresh([cards] { cards->refresh(); });
        return cards;
    }
    // The same over one enumeration key.
    template <OptionEnumerationType E>
    SettingsChoiceCards<E>* cards(const SettingsKey<E>& key, const QString& title, const QString& description,
                                  std::vector<ChoiceCardOption<E>> options, int previewHeight) {
        watch({&key});
        return cards<E>(
            title, description,
            {[&key] { return SettingsStore::read(key); }, [&key](const E& value) { SettingsStore::write(key, value); }},
            std::move(options), previewHeight);
    }

    // Begins observing the keys and shows them now.
    void start();
    void refresh();

private:
    void bind(const AnySettingsKey& key, std::function<void()> show);

    std::vector<const AnySettingsKey*> m_keys;
    std::vector<std::function<void()>> m_refreshers;
    std::unique_ptr<SettingsChanges> m_changes;
};

} // namespace quayline
