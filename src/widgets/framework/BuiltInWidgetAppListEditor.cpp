/*
 * Shows a bound list of application identifiers as rows and writes the user's changes back through
 * the binding. Removing and adding both read the binding afresh, alter that copy and pass it to
 * write, which stores it and then refreshes. Refresh rebuilds the rows from what the binding now
 * returns, so the binding, not the widget, is the source of truth.
 */
#include "widgets/framework/BuiltInWidgetAppListEditor.h"

#include "kit/Dialogs.h"
#include "model/DockItemFromURL.h"
#include "platform/DesktopEntries.h"
#include "platform/FileViewer.h"
#include "tunewell/SettingsListAddButton.h"
#include "widgets/framework/BuiltInWidgetListCard.h"
#include "widgets/framework/BuiltInWidgetRemoveButton.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace quayline {

namespace {
constexpr int iconSide = 18;
}

BuiltInWidgetAppListEditor::BuiltInWidgetAppListEditor(const QString& title,
                                                       WidgetBinding<QStringList> bundleIdentifiers,
                                                       BuiltInWidgetOptionEditorServices services, QWidget* parent)
    : QWidget(parent)
    , m_binding(std::move(bundleIdentifiers))
    , m_services(std::move(services))
    , m_rowsLayout(new QVBoxLayout) {
    // The rows' layout goes into the column before the add button, which keeps the button below
    // the rows however many there are. The first refresh comes last because it fills that layout.
    QVBoxLayout* column = layOutBuiltInWidgetListCard(*this, title);
    setUpBuiltInWidgetListRows(*m_rowsLayout);
    column->addLayout(m_rowsLayout);
    //: Add applications button of a widget option
    m_add = new tunewell::SettingsListAddButton(tr("Add Apps"), [this] { addChosenApps(); });
    column->addWidget(m_add);
    refresh();
}

QString BuiltInWidgetAppListEditor::displayName(const QString& bundleIdentifier,
                                                const WidgetDefinition::ApplicationLookup& lookup) {
    // Both a missing lookup function and an application that isn't found fall back to the
    // identifier, so a row always has something to identify it by.
    const std::optional<platform::InstalledApplication> application = lookup ? lookup(bundleIdentifier) : std::nullopt;
    if (!application) return bundleIdentifier;
    QString name = application->displayName;
    name.remove(QStringLiteral(".app"));
    return name;
}

QWidget* BuiltInWidgetAppListEditor::makeRow(const QString& bundleIdentifier) {
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    auto* icon = new QLabel;
    icon->setFixedSize(iconSide, iconSide);
    icon->setAlignment(Qt::AlignCenter);
    if (m_services.appIcon)
        icon->setPixmap(m_services.appIcon(bundleIdentifier).pixmap(QSize(iconSide, iconSide), devicePixelRatioF()));
    // Application names come from other programs' desktop entries.
    auto* name = new QLabel(displayName(bundleIdentifier, m_services.application));
    // nameLabel finds the label by this object name, so the two strings must stay the same.
    name->setObjectName(QStringLiteral("name"));
    // Plain text keeps markup in a name from being rendered; it appears as typed.
    name->setTextFormat(Qt::PlainText);
    name->setToolTip(bundleIdentifier);
    // The button remembers the identifier, not a row position, so it stays correct when the list
    // has changed since the row was made. Every copy of the identifier is removed.
    auto* remove = new BuiltInWidgetRemoveButton([this, bundleIdentifier] {
        QStringList current = m_binding.get();
        current.removeAll(bundleIdentifier);
        write(current);
    });
    line->addWidget(icon);
    line->addWidget(name);
    line->addStretch(1);
    line->addWidget(remove);
    return row;
}

void BuiltInWidgetAppListEditor::refresh() {
    const QStringList current = m_binding.get();
    // An unchanged list keeps its rows. This also makes a repeated refresh cheap, for instance
    // when storing a value leads to another refresh before write makes its own.
    if (current == m_shown) return;
    // Hiding takes the old rows out of the layout at once, so they don't appear beside the new
    // ones until they are deleted.
    for (QWidget* row : std::as_const(m_rows)) {
        // Later: the button that removed the row may still be delivering its click.
        row->hide();
        row->deleteLater();
    }
    m_rows.clear();
    // The shown list and the rows are replaced together, one row per entry, because rowCount
    // counts the former while the accessors index the latter.
    m_shown = current;
    for (const QString& bundleIdentifier : current) {
        m_rows.append(makeRow(bundleIdentifier));
        m_rowsLayout->addWidget(m_rows.back());
    }
}

void BuiltInWidgetAppListEditor::write(const QStringList& bundleIdentifiers) {
    // The setter is optional; without one, refresh simply shows the bound value again.
    if (m_binding.set) m_binding.set(bundleIdentifiers);
    refresh();
}

void BuiltInWidgetAppListEditor::addChosenApps() {
    const platform::DesktopEntries* entries = m_services.desktopEntries;
    // Without desktop entries there is no way to identify a chosen file, so the dialog doesn't
    // open.
    if (!entries) return;
    //: Open panel message for adding applications
    Dialogs::chooseDesktopEntries(
        {.parent = this, .message = tr("Select Applications"), .directory = entries->applicationFolders().value(0)},
        this, [this, entries](const QStringList& paths) {
            // The list is read when the dialog answers, so changes made while it was open are
            // kept.
            QStringList current = m_binding.get();
            for (const QString& path : paths) {
                // Only an application's readable entry names an app; anything else chosen is passed over.
                if (QFileInfo(path).suffix() != QLatin1String("desktop") || !entries->read(path)) continue;
                const std::optional<QString> bundleIdentifier =
                    dockItemFromURL(*entries, QUrl::fromLocalFile(path)).appBundleIdentifier();
                // Checking the growing list also catches duplicates within one selection: with a
                // in the list, choosing a, b and b gives a, b.
                if (!bundleIdentifier || bundleIdentifier->isEmpty() || current.contains(*bundleIdentifier)) continue;
                current.append(*bundleIdentifier);
            }
            // Written back even when nothing was chosen.
            write(current);
        });
}

// Returns null for a position outside the rows. The label goes away with its row, so don't keep
// the pointer across a refresh that changes the list.
QLabel* BuiltInWidgetAppListEditor::nameLabel(int position) const {
    if (position < 0 || position >= m_rows.size()) return nullptr;
    return m_rows[position]->findChild<QLabel*>(QStringLiteral("name"));
}

BuiltInWidgetRemoveButton* BuiltInWidgetAppListEditor::removeButton(int position) const {
    if (position < 0 || position >= m_rows.size()) return nullptr;
    return m_rows[position]->findChild<BuiltInWidgetRemoveButton*>();
}

} // namespace quayline
