/*
 * Edits a list of time zone ids through a binding: a row for each chosen id, a search field, and a
 * button for each match. Typing in the field, choosing a match and removing a row all end in
 * refresh(), which reads the bound list and rebuilds the rows or the matches only when they differ
 * from the ones last shown. Chosen ids are left out of the matches, so a change to the list can
 * change both.
 */
#include "widgets/framework/BuiltInWidgetTimeZoneListEditor.h"

#include "core/SymbolCatalog.h"
#include "tunewell/SettingsAppearance.h"
#include "widgets/framework/BuiltInWidgetListCard.h"
#include "widgets/framework/BuiltInWidgetRemoveButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimeZone>
#include <QToolButton>
#include <QVBoxLayout>

namespace quayline {

namespace {

QLabel* identifierLabel(const QString& identifier) {
    auto* label = new QLabel(identifier);
    label->setTextFormat(Qt::PlainText);
    label->setFont(tunewell::settingsFont(label->font(), 10, QFont::Normal));
    QPalette secondary = label->palette();
    secondary.setColor(QPalette::WindowText, tunewell::primaryColor(secondary, 0.55));
    label->setPalette(secondary);
    return label;
}

QLabel* cityLabel(const QString& identifier) {
    auto* label = new QLabel(BuiltInWidgetTimeZoneListEditor::cityName(identifier));
    label->setTextFormat(Qt::PlainText);
    return label;
}

// Strips spaces and tabs from both ends, and no other white space. For " Lima " begin stops at 1
// and end at 5, so mid(1, 4) gives "Lima"; a text of blanks alone leaves begin equal to end and
// gives an empty string.
QString trimmedOfBlanks(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (begin < end && blank(text[begin]))
        ++begin;
    while (end > begin && blank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

} // namespace

BuiltInWidgetTimeZoneListEditor::BuiltInWidgetTimeZoneListEditor(const QString& title,
                                                                 WidgetBinding<QStringList> identifiers,
                                                                 QWidget* parent)
    : QWidget(parent)
    , m_binding(std::move(identifiers))
    , m_rowsLayout(new QVBoxLayout)
    , m_query(new QLineEdit)
    , m_resultsLayout(new QVBoxLayout) {
    QVBoxLayout* column = layOutBuiltInWidgetListCard(*this, title);
    for (QVBoxLayout* list : {m_rowsLayout, m_resultsLayout}) setUpBuiltInWidgetListRows(*list);
    column->addLayout(m_rowsLayout);
    //: Time zone search field placeholder
    m_query->setPlaceholderText(tr("Add a city"));
    column->addWidget(m_query);
    column->addLayout(m_resultsLayout);
    // textChanged, unlike textEdited, also fires when code clears the field, which the click
    // handler in makeResult() relies on.
    connect(m_query, &QLineEdit::textChanged, this, &BuiltInWidgetTimeZoneListEditor::refresh);
    refresh();
}

// Takes the last part of the id and turns underscores into spaces:
// "America/Argentina/Buenos_Aires" becomes "Buenos Aires". An id without a slash, such as "UTC",
// is its own city name.
QString BuiltInWidgetTimeZoneListEditor::cityName(const QString& identifier) {
    const QStringList pieces = identifier.split(u'/', Qt::SkipEmptyParts);
    QString city = pieces.isEmpty() ? identifier : pieces.back();
    return city.replace(u'_', u' ');
}

QStringList BuiltInWidgetTimeZoneListEditor::knownIdentifiers() {
    QStringList identifiers;
    for (const QByteArray& identifier : QTimeZone::availableTimeZoneIds())
        identifiers.append(QString::fromUtf8(identifier));
    return identifiers;
}

// Matches come in the order of `known`, and a blank query has none. "york" and "new y" find
// "America/New_York", but "new_york" doesn't, because the city name compared has a space there.
QStringList BuiltInWidgetTimeZoneListEditor::searchResults(const QString& query, const QStringList& chosen,
                                                           const QStringList& known) {
    const QString needle = trimmedOfBlanks(query);
    QStringList results;
    if (needle.isEmpty()) return results;
    for (const QString& identifier : known) {
        if (chosen.contains(identifier)) continue;
        // Only the city is searched, not the region before it.
        if (!cityName(identifier).contains(needle, Qt::CaseInsensitive)) continue;
        results.append(identifier);
        if (results.size() == maximumResults) break;
    }
    return results;
}

QWidget* BuiltInWidgetTimeZoneListEditor::makeRow(const QString& identifier) {
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(cityLabel(identifier));
    line->addWidget(identifierLabel(identifier));
    line->addStretch(1);
    line->addWidget(new BuiltInWidgetRemoveButton([this, identifier] {
        QStringList current = m_binding.get();
        // Removes every copy of the id, so a list that holds it twice loses both rows.
        current.removeAll(identifier);
        write(current);
    }));
    return row;
}

QAbstractButton* BuiltInWidgetTimeZoneListEditor::makeResult(const QString& identifier) {
    auto* button = new QToolButton;
    button->setAutoRaise(true);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setAccessibleName(identifier);
    auto* line = new QHBoxLayout(button);
    line->setContentsMargins(2, 2, 2, 2);
    auto* symbol = new QLabel;
    symbol->setPixmap(SymbolCatalog::icon(QStringLiteral("plus.circle"), tunewell::primaryColor(palette()))
                          .pixmap(QSize(14, 14), devicePixelRatioF()));
    line->addWidget(symbol);
    line->addWidget(cityLabel(identifier));
    line->addWidget(identifierLabel(identifier));
    line->addStretch(1);
    // The labels lie over the button, so mouse events have to pass through them to reach it. The
    // loop comes after the labels are added, since it is the layout that makes them the button's
    // children.
    for (QLabel* label : button->findChildren<QLabel*>())
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    // A tool button takes its size hint from its own icon and text, and this one has neither, so
    // the height comes from the layout.
    button->setMinimumHeight(line->sizeHint().height());
    connect(button, &QToolButton::clicked, this, [this, identifier] {
        QStringList current = m_binding.get();
        current.append(identifier);
        // Stored before the query is cleared, so that the refresh set off by clearing already sees
        // the new id.
        if (m_binding.set) m_binding.set(current);
        // Emptying the query refreshes the rows and drops the results.
        m_query->clear();
        refresh();
    });
    return button;
}

void BuiltInWidgetTimeZoneListEditor::replace(QList<QWidget*>& widgets) {
    for (QWidget* widget : std::as_const(widgets)) {
        // Later: the button that caused the change may still be delivering its click.
        widget->hide();
        widget->deleteLater();
    }
    widgets.clear();
}

void BuiltInWidgetTimeZoneListEditor::refresh() {
    const QStringList current = m_binding.get();
    // Typing in the search field leaves the list unchanged, so the rows and their buttons stay in
    // place.
    if (current != m_shown) {
        replace(m_rows);
        m_shown = current;
        for (const QString& identifier : current) {
            m_rows.append(makeRow(identifier));
            m_rowsLayout->addWidget(m_rows.back());
        }
    }
    const QStringList results = searchResults(m_query->text(), current);
    if (results == m_results) return;
    replace(m_resultButtons);
    m_results = results;
    for (const QString& identifier : results) {
        m_resultButtons.append(makeResult(identifier));
        m_resultsLayout->addWidget(m_resultButtons.back());
    }
}

void BuiltInWidgetTimeZoneListEditor::write(const QStringList& identifiers) {
    if (m_binding.set) m_binding.set(identifiers);
    refresh();
}

BuiltInWidgetRemoveButton* BuiltInWidgetTimeZoneListEditor::removeButton(int position) const {
    if (position < 0 || position >= m_rows.size()) return nullptr;
    return m_rows[position]->findChild<BuiltInWidgetRemoveButton*>();
}

QAbstractButton* BuiltInWidgetTimeZoneListEditor::resultButton(int position) const {
    if (position < 0 || position >= m_resultButtons.size()) return nullptr;
    // Only makeResult() fills this list, so each widget in it is a button; the list holds QWidget
    // pointers so that replace() can take it as well as m_rows.
    return static_cast<QAbstractButton*>(m_resultButtons[position]);
}

} // namespace quayline
