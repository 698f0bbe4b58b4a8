/*
 * Builds the about page from top to bottom in its constructor: header, updates, support, optional
 * backup, diagnostics, optional testers and credits. The header's icon is the one part that
 * changes later: an observation of the icon setting calls showIcon, which reads the setting
 * afresh. Links and credit rows are collected in vectors while they are built, so the page's
 * accessors return them in display order. The static helpers work out the version line and the
 * legal address without needing a page.
 */
#include "settingswindow/pages/AboutSettingsPage.h"

#include "settings/store/ApplicationKeys.h"
#include "settings/store/OptionEnumeration.h"
#include "settings/store/SettingsStore.h"
#include "settingswindow/AppIconSelectionImage.h"
#include "settingswindow/pages/DiagnosticsSection.h"
#include "settingswindow/pages/SupportSection.h"
#include "settingswindow/pages/UpdateSection.h"
#include "tunewell/SettingsAppearance.h"
#include "tunewell/SettingsButton.h"
#include "tunewell/SettingsCard.h"
#include "tunewell/SettingsNote.h"
#include "tunewell/SettingsRow.h"
#include "tunewell/SettingsSecondaryButton.h"
#include "tunewell/SettingsSection.h"
#include "tunewell/SettingsViewMarks.h"

#include "BuildInfo.h"
#include "core/SymbolCatalog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QUrl>
#include <QVBoxLayout>

namespace quayline {

namespace {

// Translates at the moment of the call; a caller that keeps the result keeps the language of that
// moment.
QString text(const char* english) {
    return QCoreApplication::translate(mainStringTableContext, english);
}

// Puts the search mark and the new badge on a view under one shared identifier, so the two cannot
// drift apart.
void anchor(QWidget* view, const char* identifier) {
    tunewell::settingsSearchTarget(view, QLatin1String(identifier));
    tunewell::settingsNewBadge(view, QLatin1String(identifier));
}

constexpr int iconSide = 80;

} // namespace

AboutSettingsPage::AboutSettingsPage(Services services, QWidget* parent)
    : tunewell::SettingsScrollablePage(10, 8, parent) {
    addRow(makeHeader());

    m_updates = new UpdateSection(services.updateService);
    anchor(m_updates, "about.updates");
    addRow(m_updates);

    m_support = new SupportSection;
    anchor(m_support, "about.support");
    addRow(m_support);

    if (services.backupSection) {
        // The factory may be unset or may return null; in both cases no row is added and no marks
        // are set.
        if (QWidget* backup = services.backupSection(services.appActions)) {
            anchor(backup, "about.backup");
            addRow(backup);
        }
    }

    // Services was taken by value, so the callback can be moved out of it. Nothing after this line
    // may use markAllSettingsSeen.
    m_diagnostics = new DiagnosticsSection(std::move(services.markAllSettingsSeen));
    anchor(m_diagnostics, "about.diagnostics");
    addRow(m_diagnostics);

    // While the list is empty makeTesters is not called, so testersGrid() returns null and callers
    // must allow for that.
    if (!testers().empty()) addRow(makeTesters());
    addRow(makeCredits());

    // Notices marked isPrior are skipped. For the others invokeMethod runs showIcon in the page's
    // thread: at once if the notice arrives there, otherwise posted, and a posted call is dropped
    // if the page is destroyed first.
    m_iconObservation = SettingsStore::observe(SettingsKeys::appIconSelection(), {}, [this](const auto& change) {
        if (!change.isPrior) QMetaObject::invokeMethod(this, [this] { showIcon(); });
    });
}

// Defined here rather than in the header, where SettingsObservation is only declared: the
// unique_ptr that owns the observation needs the complete type to delete it.
AboutSettingsPage::~AboutSettingsPage() = default;

QString AboutSettingsPage::versionLine(const QString& version) {
    const QString shown = version.isEmpty() ? text("Unknown") : version;
    // The two-argument arg fills both places in one pass, so a "%2" inside the version text would
    // be left as it is.
    return text("Version %1 (%2)").arg(shown, shown);
}

QString AboutSettingsPage::legalAddress(const QString& productAddress) {
    if (productAddress.isEmpty()) return {};
    QString base = productAddress;
    // Strips all trailing slashes, so the result has exactly one before "legal": "site", "site/"
    // and "site//" each give "site/legal/".
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base + QStringLiteral("/legal/");
}

// The list is built on the first call and then shared. Its translated descriptions therefore stay
// in the language active at that first call, and references to it remain valid until the program
// ends.
const std::vector<PackageCredit>& AboutSettingsPage::credits() {
    //: Settings control description
    static const std::vector<PackageCredit> list{
        {QStringLiteral("Qt"), text("Cross-platform application and user interface framework"),
         QStringLiteral("https://www.qt.io/")},
        {QStringLiteral("XCB"), text("The X protocol C-language binding"),
         QStringLiteral("https://xcb.freedesktop.org/")},
        {QStringLiteral("GLib and GIO"), text("Desktop files, file monitoring and the session bus"),
         QStringLiteral("https://docs.gtk.org/gio/")},
        {QStringLiteral("libplist"), text("Reading and writing property lists"),
         QStringLiteral("https://libimobiledevice.org/")},
        {QStringLiteral("libarchive"), text("Unpacking widget bundles"), QStringLiteral("https://libarchive.org/")},
        {QStringLiteral("OpenSSL"), text("Checking the signatures of updates and widgets"),
         QStringLiteral("https://www.openssl.org/")},
    };
    return list;
}

const std::vector<QString>& AboutSettingsPage::testers() {
    // No early tester has asked to be named yet; the section stays out while the list is empty.
    static const std::vector<QString> names;
    return names;
}

QWidget* AboutSettingsPage::makeHeader() {
    auto* header = new QWidget;
    auto* stack = new QVBoxLayout(header);
    stack->setSpacing(12);
    stack->setContentsMargins(0, 8, 0, 8);
    stack->setAlignment(Qt::AlignHCenter);

    m_icon = new QLabel;
    m_icon->setFixedSize(iconSide, iconSide);
    m_icon->setAlignment(Qt::AlignCenter);
    stack->addWidget(m_icon, 0, Qt::AlignHCenter);
    // Must come after the label has joined the layout, which gives it the header as parent: making
    // a label without a parent visible would open it as a window of its own.
    showIcon();

    auto* names = new QVBoxLayout;
    names->setSpacing(4);
    auto* name = new QLabel(QStringLiteral("Quayline Pro"));
    name->setFont(tunewell::settingsFont(name->font(), 22, QFont::Bold));
    names->addWidget(name, 0, Qt::AlignHCenter);
    m_version = new tunewell::SettingsTintedLabel(versionLine(QString::fromUtf8(BuildInfo::version)),
                                                  tunewell::SettingsTint::secondary);
    m_version->setFont(tunewell::settingsFont(m_version->font(), 11, QFont::Normal));
    names->addWidget(m_version, 0, Qt::AlignHCenter);
    stack->addLayout(names);

    auto* links = new QHBoxLayout;
    links->setSpacing(8);
    const QString product = QString::fromUtf8(BuildInfo::productUrl);
    // QT_TRANSLATE_NOOP only marks the titles for extraction; the translation itself happens in
    // the loop, through text().
    const struct {
        const char* title;
        const char* symbol;
        QString address;
    } entries[] = {
        //: Settings control title
        {QT_TRANSLATE_NOOP("Quayline", "Quayline Free"), "globe", QString::fromUtf8(BuildInfo::freeEditionUrl)},
        //: Settings control title
        {QT_TRANSLATE_NOOP("Quayline", "Quayline Pro"), "globe", product},
        //: Settings control title
        {QT_TRANSLATE_NOOP("Quayline", "Legal"), "doc.text", legalAddress(product)},
    };
    for (const auto& entry : entries) {
        auto* link = new tunewell::SettingsLinkButton(text(entry.title), QLatin1String(entry.symbol), entry.address);
        // An entry without an address keeps its place but cannot be clicked. An empty product
        // address switches off two links, as legalAddress then returns an empty string too.
        link->setEnabled(!entry.address.isEmpty());
        links->addWidget(link);
        m_links.push_back(link);
    }
    // The legal link is the last entry, so back() is its button. An entry added after it would
    // take over this mark.
    anchor(m_links.back(), "about.legal");
    stack->addLayout(links);
    stack->setAlignment(links, Qt::AlignHCenter);
    return header;
}

QWidget* AboutSettingsPage::makeTesters() {
    //: Settings section title
    auto* section = new tunewell::SettingsSection(text("Alpha Testers"));
    //: Settings control title
    section->addRow(
        new tunewell::SettingsNote(text("Thank you to everyone who tested early builds and helped shape the app."),
                                   QStringLiteral("heart.fill"), tunewell::SettingsNote::NoteStyle::info));
    auto* grid = new QWidget;
    auto* cells = new QGridLayout(grid);
    cells->setContentsMargins(0, 0, 0, 0);
    cells->setVerticalSpacing(6);
    cells->setHorizontalSpacing(8);
    const std::vector<QString>& names = testers();
    for (std::size_t i = 0; i < names.size(); ++i) {
        auto* cell = new QWidget;
        auto* line = new QHBoxLayout(cell);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(8);
        auto* symbol = new QLabel;
        symbol->setFixedWidth(16);
        symbol->setPixmap(SymbolCatalog::icon(QStringLiteral("person.fill"),
                                              tunewell::primaryColor(palette(), tunewell::SettingsTint::glyph))
                              .pixmap(11, 11));
        line->addWidget(symbol);
        line->addWidget(new QLabel(names[i]), 1);
        // Fills two columns row by row: names 0 and 1 land in row 0, names 2 and 3 in row 1.
        cells->addWidget(cell, int(i / 2), int(i % 2), Qt::AlignLeft);
    }
    // Equal stretch factors share the spare width evenly between the two columns.
    cells->setColumnStretch(0, 1);
    cells->setColumnStretch(1, 1);
    m_testers = grid;
    section->addRow(tunewell::settingsStyle(grid, {14, false, 10, 8}));
    return section;
}

QWidget* AboutSettingsPage::makeCredits() {
    //: Settings section title
    auto* section = new tunewell::SettingsSection(text("Third-Party Libraries"));
    //: Settings control title
    section->addRow(new tunewell::SettingsNote(
        text("Quayline Pro uses the following open-source packages, each subject to their own license terms."),
        QStringLiteral("doc.text"), tunewell::SettingsNote::NoteStyle::info));
    for (const PackageCredit& credit : credits()) {
        // The click handler takes its own copy of this address, since it runs long after the loop
        // has moved on. Strict parsing turns a malformed string into an invalid QUrl instead of a
        // corrected one.
        const QUrl address(credit.url, QUrl::StrictMode);
        //: Settings control title
        auto* view = new tunewell::SettingsSecondaryButton(text("View"), std::nullopt, false, false,
                                                           [address] { openSettingsLink(address); });
        auto* row = new tunewell::SettingsRow(credit.name, credit.description, view);
        section->addRow(row);
        m_creditRows.push_back(row);
    }
    return section;
}

void AboutSettingsPage::showIcon() {
    const auto image = appIconSelectionImage(SettingsStore::read(SettingsKeys::appIconSelection()));
    // Without an image the icon is left out, and the rest of the header keeps its spacing.
    m_icon->setVisible(image.has_value() && !image->isNull());
    // With no image at all the label keeps its former pixmap, which is not seen because the label
    // has just been hidden.
    if (image) m_icon->setPixmap(image->pixmap(iconSide, iconSide));
}

} // namespace quayline
