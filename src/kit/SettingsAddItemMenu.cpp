/*
 * Fills the add menu for dock items and makes the row that opens it. Each entry either creates an
 * item itself or asks one of the supplied choosers, then passes the result to the add callback.
 * Handlers work on copies of this object, so neither the row nor an open menu depends on the
 * original staying alive.
 */
#include "kit/SettingsAddItemMenu.h"

#include "kit/ActionMenuItem.h"
#include "kit/SettingsListAddMenu.h"
#include "platform/FileViewer.h"

#include <QCoreApplication>
#include <QMenu>
#include <QUuid>

namespace quayline {

namespace {

// A random UUID in upper case without braces, 36 characters with its hyphens.
QString newIdentifier() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

} // namespace

SettingsAddItemMenu::SettingsAddItemMenu(QString title, bool showAllTypes, std::function<void(const DockItem&)> onAdd,
                                         Choosers choosers)
    : m_title(std::move(title))
    , m_showAllTypes(showAllTypes)
    , m_onAdd(std::move(onAdd))
    , m_choosers(std::move(choosers)) {}

// The row is returned without a parent, so the caller has to give it one or delete it.
SettingsListAddMenu* SettingsAddItemMenu::makeRow() const {
    // The row's builder keeps its own copy of this menu.
    return new SettingsListAddMenu(m_title, [menu = *this](QMenu& shown) { menu.buildMenu(shown); });
}

// The suffix is the first eight characters of a new identifier, the part before its first hyphen,
// such as "#3F2A91C0". It keeps links apart that are added one after another under the same name.
DockItem SettingsAddItemMenu::newLink() {
    //: Default pinned web link name
    const QString name = QCoreApplication::translate("Quayline", "New Link");
    return DockItem::url(QLatin1String(placeholderAddress) + QLatin1Char('#') + newIdentifier().left(8), name,
                         QStringLiteral("globe"));
}

void SettingsAddItemMenu::buildMenu(QMenu& menu) const {
    // Each entry's handler holds its own copy, alive as long as the entry.
    const SettingsAddItemMenu self = *this;
    // Holding `menu` by reference is fine because this helper is used only while buildMenu() runs.
    // The entries are children of the menu and go with it.
    const auto add = [&menu](const QString& title, std::function<void()> handler) {
        menu.addAction(new ActionMenuItem(title, std::move(handler), &menu));
    };
    // Drops an empty result, as a cancelled chooser gives, and does nothing without an add
    // callback.
    const auto addOne = [self](const std::optional<DockItem>& item) {
        if (item && self.m_onAdd) self.m_onAdd(*item);
    };

    // The title is read when the menu is built, the item's identifier and name when the entry is
    // clicked.
    add(platform::FileViewer::fileViewerDisplayName(), [self] {
        if (self.m_onAdd)
            self.m_onAdd(DockItem::app(platform::FileViewer::fileViewerBundleIdentifier(),
                                       platform::FileViewer::fileViewerDisplayName()));
    });
    //: Add item menu action
    add(QCoreApplication::translate("Quayline", "Browse Apps..."), [self] {
        if (!self.m_choosers.chooseApplications) return;
        // Several chosen applications become one call each, in the chooser's order; an empty
        // result makes none.
        for (const DockItem& item : self.m_choosers.chooseApplications())
            if (self.m_onAdd) self.m_onAdd(item);
    });
    // The short form of the menu ends here, with the two application entries.
    if (!m_showAllTypes) return;
    //: Add item menu action
    add(QCoreApplication::translate("Quayline", "Folder..."), [self, addOne] {
        if (self.m_choosers.chooseFolderItem) addOne(self.m_choosers.chooseFolderItem());
    });
    //: Add item menu action
    add(QCoreApplication::translate("Quayline", "File..."), [self, addOne] {
        if (self.m_choosers.chooseFileItem) addOne(self.m_choosers.chooseFileItem());
    });
    //: Add URL item menu action
    add(QCoreApplication::translate("Quayline", "URL"), [addOne] { addOne(newLink()); });
    // The two entries below make their identifier at the click, so each separator or spacer added
    // gets a fresh one.
    menu.addSeparator();
    //: Add separator menu item
    add(QCoreApplication::translate("Quayline", "Separator"),
        [addOne] { addOne(DockItem::separator(newIdentifier())); });
    //: Add spacer menu item
    add(QCoreApplication::translate("Quayline", "Spacer"), [addOne] { addOne(DockItem::spacer(newIdentifier())); });
}

} // namespace quayline
