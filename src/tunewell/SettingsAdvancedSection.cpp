#include "tunewell/SettingsAdvancedSection.h"

#include "core/SymbolCatalog.h"
#include "tunewell/SettingsViewMarks.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tunewell {

SettingsAdvancedSection::SettingsAdvancedSection(const QString& title, const QString& description, bool indentsContent,
                                                 bool indentsHeader, int indentWidth, QWidget* content, QWidget* parent)
    : QWidget(parent)
    , m_header(new QPushButton)
    , m_chevron(new QLabel)
    , m_title(new QLabel(title))
    , m_description(new QLabel(description))
    , m_content(content ? content : new QWidget) {
    m_header->setFlat(true);
    m_header->setCursor(Qt::PointingHandCursor);
    auto* headerLayout = new QHBoxLayout(m_header);
    headerLayout->setContentsMargins(0, 4, 0, 4);
    headerLayout->setSpacing(6);
    headerLayout->addWidget(m_chevron, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    for (QLabel* label : {m_title, m_description}) {
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        // Clicks on the texts open the section like clicks on the chevron.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        texts->addWidget(label);
    }
    m_description->setHidden(description.isEmpty());
    headerLayout->addLayout(texts, 1);
    m_header->setMinimumHeight(headerLayout->sizeHint().height());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(indentsHeader ? settingsIndent(m_header, indentWidth) : m_header);
    m_contentRow = indentsContent ? settingsIndent(m_content, indentWidth) : m_content;
    layout->addWidget(m_contentRow);
    m_contentRow->setVisible(false);
    updateChevron();
    connect(m_header, &QPushButton::clicked, this, [this] { setExpanded(!m_expanded); });
}

QString SettingsAdvancedSection::title() const {
    return m_title->text();
}

QString SettingsAdvancedSection::description() const {
    return m_description->text();
}

void SettingsAdvancedSection::setExpanded(bool expanded) {
    if (m_expanded == expanded) return;
    m_expanded = expanded;
    m_contentRow->setVisible(expanded);
    updateChevron();
    Q_EMIT expandedChanged(expanded);
}

void SettingsAdvancedSection::updateChevron() {
    const QString symbol = m_expanded ? QStringLiteral("chevron.down") : QStringLiteral("chevron.right");
    m_chevron->setPixmap(quayline::SymbolCatalog::icon(symbol, palette().color(QPalette::WindowText)).pixmap(12, 12));
}

} // namespace tunewell
