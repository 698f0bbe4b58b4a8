/*
 * Two card widgets let the user choose one of several tagged values, one through a combo box and
 * one through a row of checkable buttons. Options are added after construction, each pairing a
 * shown text with a tag. A user's pick travels from the control to chosen with its tag;
 * setSelection moves the control without that signal, while choose ends in the same signal as a
 * pick. Tags are looked up by equality, and an unknown one changes nothing.
 */
#include "tunewell/SettingsPicker.h"

#include "core/SymbolCatalog.h"
#include "tunewell/SettingsAppearance.h"
#include "tunewell/SettingsCard.h"
#include "tunewell/SettingsShownText.h"
#include "tunewell/SettingsToggle.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace tunewell {

namespace {

// A label in the footnote style: the primary colour at 0.62, small.
QLabel* faintLabel(const QString& text) {
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(settingsFont(label->font(), 10, QFont::Normal));
    settingsTextTint(label, 0.62);
    return label;
}

} // namespace

SettingsPicker::SettingsPicker(const QString& title, const std::optional<QString>& description,
                               const std::optional<QString>& footnote, QWidget* parent)
    : QWidget(parent)
    , m_options(new QComboBox) {
    m_options->setAccessibleName(title);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addLayout(settingsTitleLine(title, description, m_options));
    // A missing and an empty footnote are treated alike: m_footnote stays null and no row is
    // added.
    if (footnote && !footnote->isEmpty()) {
        auto* note = new QHBoxLayout;
        note->setSpacing(4);
        m_footnote = faintLabel(*footnote);
        // The symbol is sized from the footnote's font, two less than its height: a height of 13
        // gives a side of 11.
        const int side = QFontMetrics(m_footnote->font()).height() - 2;
        auto* symbol = new QLabel;
        symbol->setPixmap(QPixmap::fromImage(quayline::SymbolCatalog::render(
            QStringLiteral("info.circle"), QSize(side, side), primaryColor(palette(), 0.62))));
        note->addWidget(symbol, 0, Qt::AlignTop);
        note->addWidget(m_footnote, 1);
        column->addLayout(note);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(settingsStyle(content, SettingsStyle{}));
    // Qt emits activated for a user's pick, also of the option already shown, and not when the
    // index is set from code.
    connect(m_options, &QComboBox::activated, this, [this](int index) { Q_EMIT chosen(m_options->itemData(index)); });
}

void SettingsPicker::setDescription(const QString& description) {
    if (auto* label = findChild<QLabel*>(QStringLiteral("settingsDescription"))) label->setText(description);
}

QString SettingsPicker::description() const {
    const auto* label = findChild<QLabel*>(QStringLiteral("settingsDescription"));
    return label ? label->text() : QString();
}

void SettingsPicker::addOption(const QString& text, const QVariant& tag) {
    // Options may name profiles and other stored things of any length; the menu measures every one of them.
    const QString shown = shownText(text);
    m_options->addItem(shown, tag);
    // Only a text that shownText altered gets a tooltip. The item just added is the last, so with
    // three options its index is 2.
    if (shown != text) m_options->setItemData(m_options->count() - 1, shownToolTip(text), Qt::ToolTipRole);
}

void SettingsPicker::clearOptions() {
    m_options->clear();
}

QStringList SettingsPicker::optionTexts() const {
    QStringList texts;
    for (int i = 0; i < m_options->count(); ++i)
        texts << m_options->itemText(i);
    return texts;
}

QVariant SettingsPicker::selection() const {
    return m_options->currentData();
}

void SettingsPicker::setSelection(const QVariant& tag) {
    const int index = m_options->findData(tag);
    // findData gives -1 for an unknown tag; passing that on would clear the shown option.
    if (index < 0) return;
    const QSignalBlocker quiet(m_options);
    m_options->setCurrentIndex(index);
}

// Setting the index does not emit activated, so it is emitted by hand, and after the index, so
// that a listener asking selection() gets the new tag.
void SettingsPicker::choose(const QVariant& tag) {
    const int index = m_options->findData(tag);
    if (index < 0) return;
    m_options->setCurrentIndex(index);
    Q_EMIT m_options->activated(index);
}

SettingsSegmentedPicker::SettingsSegmentedPicker(const QString& title, QWidget* parent)
    : QWidget(parent)
    , m_segments(new QHBoxLayout)
    , m_group(new QButtonGroup(this)) {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(settingsTitleColumn(title, std::nullopt));
    m_segments->setSpacing(0);
    m_segments->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_segments);
    m_group->setExclusive(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(settingsStyle(content, SettingsStyle{}));
    connect(m_group, &QButtonGroup::idClicked, this, [this](int id) { Q_EMIT chosen(m_tags.value(id)); });
}

void SettingsSegmentedPicker::addOption(const QString& text, const QVariant& tag) {
    auto* segment = new QPushButton(shownText(text));
    segment->setCheckable(true);
    segment->setAutoDefault(false);
    // The button's id is the count of tags before this one is added, which makes it the tag's
    // index: the third option gets id 2. The tag must therefore be appended after this line, not
    // before.
    m_group->addButton(segment, int(m_tags.size()));
    m_tags << tag;
    m_segments->addWidget(segment, 1);
}

QStringList SettingsSegmentedPicker::optionTexts() const {
    QStringList texts;
    for (QAbstractButton* segment : m_group->buttons())
        texts << segment->text();
    return texts;
}

QVariant SettingsSegmentedPicker::selection() const {
    return m_tags.value(m_group->checkedId());
}

// An unknown tag has index -1, which no button bears, so nothing changes. setChecked sends no
// click, hence no chosen.
void SettingsSegmentedPicker::setSelection(const QVariant& tag) {
    if (QAbstractButton* segment = m_group->button(int(m_tags.indexOf(tag)))) segment->setChecked(true);
}

void SettingsSegmentedPicker::choose(const QVariant& tag) {
    if (QAbstractButton* segment = m_group->button(int(m_tags.indexOf(tag)))) segment->click();
}

} // namespace tunewell
