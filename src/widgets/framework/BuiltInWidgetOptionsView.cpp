/*
 * Builds a control for each option a module declares and keeps the controls in step with one
 * stored instance. addEntry() picks the control by the option's kind and gives the entry a show
 * function that loads the stored value. An edit runs through write(), which changes the instance
 * through the binding and then calls refresh(); that reads the instance again, shows or hides each
 * row and loads the ones that apply. The view keeps no copy of the option values, so the binding
 * stays the one source.
 */
#include "widgets/framework/BuiltInWidgetOptionsView.h"

#include "tunewell/SettingsAppearance.h"
#include "tunewell/SettingsPicker.h"
#include "tunewell/SettingsSlider.h"
#include "tunewell/SettingsTextField.h"
#include "tunewell/SettingsToggle.h"
#include "tunewell/SettingsViewMarks.h"
#include "widgets/framework/BuiltInWidgetAppListEditor.h"
#include "widgets/framework/BuiltInWidgetFolderPicker.h"
#include "widgets/framework/BuiltInWidgetModule.h"
#include "widgets/framework/BuiltInWidgetRegistry.h"
#include "widgets/framework/BuiltInWidgetTextListEditor.h"
#include "widgets/framework/BuiltInWidgetTimeZoneListEditor.h"
#include "widgets/framework/WidgetOptionValues.h"

#include <QLabel>
#include <QVBoxLayout>

namespace quayline {

namespace {

// Joins one lambda per option kind into a single visitor for std::visit. With no catch-all among
// them, a kind added to the variant without a lambda in addEntry() does not compile.
template <class... Ts> struct Overloaded : Ts... { using Ts::operator()...; };
template <class... Ts> Overloaded(Ts...) -> Overloaded<Ts...>;

QLabel* captionNote(const QString& text) {
    auto* note = new QLabel(text);
    note->setTextFormat(Qt::PlainText);
    note->setWordWrap(true);
    note->setFont(tunewell::settingsFont(note->font(), 10, QFont::Normal));
    QPalette muted = note->palette();
    muted.setColor(QPalette::WindowText, tunewell::primaryColor(muted, 0.68));
    note->setPalette(muted);
    return note;
}

} // namespace

BuiltInWidgetOptionsView::BuiltInWidgetOptionsView(const BuiltInWidgetModule& module,
                                                   WidgetBinding<WidgetInstance> instance, bool showsEmptyState,
                                                   BuiltInWidgetOptionEditorServices services, QWidget* parent)
    : QWidget(parent)
    , m_module(&module)
    , m_instance(std::move(instance))
    , m_services(std::move(services))
    , m_descriptors(module.optionDescriptors()) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    if (m_descriptors.empty()) {
        if (showsEmptyState) {
            //: Shown for a widget without options of its own
            m_emptyState = captionNote(tr("No additional options"));
            // The whole width: a wrapping text laid out at its own hint is given one line's height for two.
            column->addWidget(m_emptyState);
        }
        // Nothing was added to m_entries, so a later refresh() finds no row to update.
        return;
    }
    // Keeps the rows together at the top: spare height goes below them, also when hidden rows make
    // the column shorter.
    column->setAlignment(Qt::AlignTop | Qt::AlignLeading);
    // entry() hands out pointers into this vector; they hold because it is filled only here, in
    // the constructor.
    m_entries.reserve(m_descriptors.size());
    for (const WidgetOptionDescriptor& descriptor : m_descriptors)
        addEntry(descriptor, column);
    refresh();
}

QString BuiltInWidgetOptionsView::numberFormat(const QString& unit) {
    if (unit.isEmpty()) return QStringLiteral("%.0f");
    QString escaped = unit;
    // The result is a printf format, where a lone "%" would start a conversion: the unit "%" gives
    // "%.0f %%", which prints 50 as "50 %".
    escaped.replace(u'%', QStringLiteral("%%"));
    return QStringLiteral("%.0f ") + escaped;
}

void BuiltInWidgetOptionsView::addEntry(const WidgetOptionDescriptor& descriptor, QVBoxLayout* column) {
    // The lambdas kept by controls and entries run long after this call, so they copy the key; the
    // visitor's own lambdas run at once and can capture by reference.
    const QString key = descriptor.key;
    Entry entry{descriptor, nullptr, nullptr, {}};
    // Serves the editors that work on a whole list: they read and write it through the view, so an
    // edit there goes through write() and refreshes the other rows as well.
    const auto strings = [this, key] {
        return WidgetBinding<QStringList>{
            [this, key] { return readStrings(key); },
            [this, key](const QStringList& value) { write(key, WidgetOptionValue::fromStrings(value)); }};
    };
    std::visit(Overloaded{
                   [&](const WidgetOptionDescriptor::Toggle&) {
                       auto* toggle = new tunewell::SettingsToggle(descriptor.title, std::nullopt);
                       connect(toggle, &tunewell::SettingsToggle::toggled, this,
                               [this, key](bool on) { write(key, WidgetOptionValue::fromBool(on)); });
                       entry.control = toggle;
                       entry.show = [this, toggle, key] { toggle->setChecked(readBool(key)); };
                   },
                   [&](const WidgetOptionDescriptor::Choice& choice) {
                       const std::optional<QString> footnote =
                           descriptor.footnote && !descriptor.footnote->isEmpty() ? descriptor.footnote : std::nullopt;
                       auto* picker = new tunewell::SettingsPicker(descriptor.title, std::nullopt, footnote);
                       for (const WidgetOptionChoice& option : choice.choices)
                           picker->addOption(option.title, option.value);
                       connect(picker, &tunewell::SettingsPicker::chosen, this, [this, key](const QVariant& tag) {
                           write(key, WidgetOptionValue::fromString(tag.toString()));
                       });
                       entry.control = picker;
                       entry.show = [this, picker, key] { picker->setSelection(readString(key)); };
                   },
                   [&](const WidgetOptionDescriptor::Number& number) {
                       auto* slider = new tunewell::SettingsSlider(descriptor.title,
                                                                   {number.lowerBound, number.upperBound, number.step},
                                                                   numberFormat(number.unit), true, number.default_);
                       connect(slider, &tunewell::SettingsSlider::valueChanged, this,
                               [this, key](double value) { write(key, WidgetOptionValue::fromNumber(value)); });
                       entry.control = slider;
                       entry.show = [this, slider, key] { slider->setValue(readNumber(key)); };
                   },
                   [&](const WidgetOptionDescriptor::Text& text) {
                       auto* field = new tunewell::SettingsTextField(descriptor.title, text.placeholder);
                       connect(field, &tunewell::SettingsTextField::textEdited, this,
                               [this, key](const QString& value) { write(key, WidgetOptionValue::fromString(value)); });
                       entry.control = field;
                       entry.show = [this, field, key] { field->setText(readString(key)); };
                   },
                   [&](const WidgetOptionDescriptor::TextList& list) {
                       auto* editor = new BuiltInWidgetTextListEditor(descriptor.title, list.placeholder, strings());
                       entry.control = editor;
                       entry.show = [editor] { editor->refresh(); };
                   },
                   [&](const WidgetOptionDescriptor::Apps&) {
                       auto* editor = new BuiltInWidgetAppListEditor(descriptor.title, strings(), m_services);
                       entry.control = editor;
                       entry.show = [editor] { editor->refresh(); };
                   },
                   [&](const WidgetOptionDescriptor::Folder&) {
                       // The picker reads and writes the option itself through this pair, so no
                       // signal is connected here. With runPanel unset it runs the dialog on its
                       // own.
                       auto* picker = new BuiltInWidgetFolderPicker(
                           descriptor.title,
                           {[this, key] { return readString(key); },
                            [this, key](const QString& path) { write(key, WidgetOptionValue::fromString(path)); }},
                           m_services.runPanel);
                       entry.control = picker;
                       entry.show = [picker] { picker->refresh(); };
                   },
                   [&](const WidgetOptionDescriptor::TimeZones&) {
                       auto* editor = new BuiltInWidgetTimeZoneListEditor(descriptor.title, strings());
                       entry.control = editor;
                       entry.show = [editor] { editor->refresh(); };
                   },
               },
               descriptor.kind);
    // The id must come from the same function as the ids in the registry's optionSearchRows(), or
    // a search row and this control would no longer match.
    tunewell::settingsSearchTarget(entry.control, BuiltInWidgetRegistry::optionSearchId(m_module->id(), key));
    column->addWidget(entry.control);
    const bool isChoice = std::holds_alternative<WidgetOptionDescriptor::Choice>(descriptor.kind);
    // A choice has handed its footnote to the picker above; a note here would show it twice.
    if (descriptor.footnote && !isChoice) {
        entry.footnote = captionNote(*descriptor.footnote);
        column->addWidget(entry.footnote);
    }
    m_entries.push_back(std::move(entry));
}

void BuiltInWidgetOptionsView::refresh() {
    // One snapshot of the options serves the whole loop, so all rows are judged against the same
    // state.
    const WidgetOptionValues values{m_instance.get().options, m_descriptors};
    for (const Entry& entry : m_entries) {
        // A hidden row takes no room and no spacing in the column.
        const bool applies = entry.descriptor.appliesTo(values);
        entry.control->setVisible(applies);
        if (entry.footnote) entry.footnote->setVisible(applies);
        // A hidden control keeps its old value; the refresh that makes its option apply again also
        // loads it.
        if (applies) entry.show();
    }
}

// Fetches the instance anew for each lookup, so a control loaded after a change elsewhere gets the
// current value.
std::optional<WidgetOptionValue> BuiltInWidgetOptionsView::read(const QString& key) const {
    return WidgetOptionValues{m_instance.get().options, m_descriptors}.value(key);
}

// A value stored in another form than the option's shows as the neutral value until the first edit.
bool BuiltInWidgetOptionsView::readBool(const QString& key) const {
    const auto value = read(key);
    return value ? value->boolValue().value_or(false) : false;
}

double BuiltInWidgetOptionsView::readNumber(const QString& key) const {
    // Two things can be missing, the value itself and its number form, and both end as 0.
    const auto value = read(key);
    return value ? value->numberValue().value_or(0) : 0;
}

QString BuiltInWidgetOptionsView::readString(const QString& key) const {
    const auto value = read(key);
    return value ? value->stringValue().value_or(QString()) : QString();
}

QStringList BuiltInWidgetOptionsView::readStrings(const QString& key) const {
    const auto value = read(key);
    return value ? value->stringsValue().value_or(QStringList()) : QStringList();
}

void BuiltInWidgetOptionsView::write(const QString& key, const WidgetOptionValue& value) {
    // Changes one key in a copy of the whole instance, so its other options and fields go back as
    // they were. The copy must be fresh: one kept from earlier would undo changes made elsewhere
    // in between.
    WidgetInstance instance = m_instance.get();
    instance.options[key] = value;
    if (m_instance.set) m_instance.set(instance);
    // The new value can change which options apply, so all rows are judged again. Without a setter
    // nothing was stored, and this loads the old value back into the control.
    refresh();
}

const BuiltInWidgetOptionsView::Entry* BuiltInWidgetOptionsView::entry(const QString& key) const {
    // Should two options share a key, the one declared first is found.
    for (const Entry& entry : m_entries)
        if (entry.descriptor.key == key) return &entry;
    return nullptr;
}

QWidget* BuiltInWidgetOptionsView::control(const QString& key) const {
    const Entry* found = entry(key);
    return found ? found->control : nullptr;
}

QLabel* BuiltInWidgetOptionsView::footnote(const QString& key) const {
    const Entry* found = entry(key);
    return found ? found->footnote : nullptr;
}

bool BuiltInWidgetOptionsView::showsOption(const QString& key) const {
    const Entry* found = entry(key);
    // isHidden() tells of a row that refresh() hid; isVisible() would also be false while the
    // window itself is not shown yet.
    return found && !found->control->isHidden();
}

} // namespace quayline
