#include "tunewell/SettingsAdvancedSection.h"

#include "tunewell/SettingsCard.h"
#include "tunewell/SettingsNewBadgeDot.h"
#include "tunewell/SettingsNewBadgeRegistry.h"
#include "tunewell/SettingsOpeningFrame.h"
#include "tunewell/SettingsSecondaryButton.h"
#include "tunewell/SettingsToggle.h"
#include "tunewell/SettingsViewMarks.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace tunewell {

namespace {

constexpr double openResponse = 0.18;

QString shownTitle(bool expanded) {
    //: Settings disclosure button title
    return expanded ? QCoreApplication::translate("Tunewell", "Hide")
                    //: Settings disclosure button title
                    : QCoreApplication::translate("Tunewell", "Show");
}

// The search-target ids marked inside `content`, itself included.
QStringList targetsInside(const QWidget* content) {
    QStringList ids;
    if (const QString own = settingsSearchTargetOf(content); !own.isEmpty()) ids << own;
    for (const QWidget* view : content->findChildren<QWidget*>())
        if (const QString id = settingsSearchTargetOf(view); !id.isEmpty()) ids << id;
    return ids;
}

} // namespace

// The header: a settings row on the card style with the button at its trailing end and, while the block hides a
// new setting, the dot in its top-trailing corner.
class SettingsAdvancedSection::Header : public QWidget {
public:
    explicit Header(SettingsAdvancedSection& owner)
        : m_owner(owner) {
        const SettingsStyle card;
        setContentsMargins(card.horizontalPadding, card.verticalPadding, card.horizontalPadding, card.verticalPadding);
    }

    void follow(SettingsNewBadgeRegistry* registry) {
        disconnect(m_registryChanges);
        if (registry)
            m_registryChanges =
                connect(registry, &SettingsNewBadgeRegistry::newItemsChanged, this, qOverload<>(&QWidget::update));
    }

protected:
    void showEvent(QShowEvent*) override { follow(SettingsNewBadgeRegistry::current()); }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        paintSettingsStyle(painter, QRectF(rect()), SettingsStyle{}, palette());
    }

private:
    SettingsAdvancedSection& m_owner;
    QMetaObject::Connection m_registryChanges;
};

SettingsAdvancedSection::SettingsAdvancedSection(const QString& title, const QString& description, bool indentsContent,
                                                 bool indentsHeader, int indentWidth, QWidget* content, QWidget* parent)
    : QWidget(parent)
    , m_title(title)
    , m_description(description)
    , m_header(new Header(*this))
    , m_button(new SettingsSecondaryButton(shownTitle(false), [this] { setExpanded(!m_expanded); }))
    , m_content(content ? content : new QWidget) {
    QHBoxLayout* row = settingsTitleLine(title, description, m_button);
    row->setContentsMargins(0, 0, 0, 0);
    m_header->setLayout(row);

    m_contentRow = new QWidget;
    auto* contentLayout = new QVBoxLayout(m_contentRow);
    // The content's own parent is what hides it, indent and top space included.
    contentLayout->setContentsMargins(indentsContent ? indentWidth : 0, 8, 0, 0);
    contentLayout->addWidget(m_content);
    m_opening = new SettingsOpeningFrame(m_contentRow, false, openResponse);

    auto* block = new QWidget;
    auto* blockLayout = new QVBoxLayout(block);
    blockLayout->setContentsMargins(0, 0, 0, 0);
    blockLayout->setSpacing(0);
    blockLayout->addWidget(m_header);
    blockLayout->addWidget(m_opening);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(indentsHeader ? settingsIndent(block, indentWidth) : block);
    // Over the header's trailing corner, past the section's edge: a raised sibling of the section.
    m_dot = new SettingsNewBadgeDot(this, [this] { return showsNewBadge(); });
    apply();
}

QString SettingsAdvancedSection::title() const {
    return m_title;
}

QWidget* SettingsAdvancedSection::header() const {
    return m_header;
}

QString SettingsAdvancedSection::description() const {
    return m_description;
}

void SettingsAdvancedSection::setExpanded(bool expanded) {
    setExpanded(expanded, true);
}

void SettingsAdvancedSection::setExpanded(bool expanded, bool animated) {
    if (m_expanded == expanded) return;
    m_expanded = expanded;
    apply(animated);
    Q_EMIT expandedChanged(expanded);
}

bool SettingsAdvancedSection::holdsSearchTarget(const QString& entryIdentifier) const {
    return !entryIdentifier.isEmpty() && targetsInside(m_content).contains(entryIdentifier);
}

bool SettingsAdvancedSection::expandForSearchTarget(const QString& entryIdentifier) {
    if (m_expanded || !holdsSearchTarget(entryIdentifier)) return false;
    // At once: the scroll to the setting inside needs the block's final height.
    setExpanded(true, false);
    return true;
}

void SettingsAdvancedSection::settingsScrollTargetChanged(const std::optional<QString>& target) {
    if (target) expandForSearchTarget(*target);
}

bool SettingsAdvancedSection::showsNewBadge() const {
    const SettingsNewBadgeRegistry* registry = SettingsNewBadgeRegistry::current();
    if (m_expanded || !registry) return false;
    const QStringList ids = targetsInside(m_content);
    return std::any_of(ids.begin(), ids.end(), [&](const QString& id) { return registry->isNew(id); });
}

void SettingsAdvancedSection::apply(bool animated) {
    // Collapsed content stays in the tree, hidden: no room, no clicks, nothing for accessibility, no dot seen.
    m_opening->open(m_expanded, animated);
    m_button->setText(shownTitle(m_expanded));
    m_button->updateGeometry();
    m_header->update();
    if (m_dot) m_dot->refresh();
}

} // namespace tunewell
