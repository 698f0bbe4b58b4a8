/*
 * Lets the user pick applications, files or folders and turns the choice into dock items, or into
 * a plain path for the file tray. Applications come from a list dialog filled from the desktop
 * entries; files and folders come from file panels whose first URL goes through dockItemFromURL.
 * The panels and chooseApplications block until closed and return an empty value on cancel,
 * whereas chooseApplication returns at once and reports through a completion. Icons named by a
 * file path reach the list later, from pool threads and by row number, so rows must not be moved,
 * inserted or removed once the list is built.
 */
#include "app/DockItemChooser.h"

#include "app/ModalHelpers.h"
#include "core/PlainToolTip.h"
#include "model/DockItemFromURL.h"
#include "model/ThemeIcon.h"
#include "platform/DesktopEntries.h"
#include "platform/Platform.h"
#include "platform/RegularFile.h"
#include "settings/store/OptionEnumeration.h"

#include <QCollator>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QMutex>
#include <QPointer>
#include <QPushButton>
#include <QThreadPool>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

namespace quayline {
namespace {

// Each row carries the path and id of its entry, so chosenItems needs neither the entries nor the
// sorted copy after construction.
constexpr int entryPathRole = Qt::UserRole;
constexpr int entryIdRole = Qt::UserRole + 1;

} // namespace

ApplicationChooserDialog::ApplicationChooserDialog(const platform::DesktopEntries& entries, QWidget* parent)
    : ApplicationChooserDialog(entries, Selection::several, std::nullopt, parent) {}

// The entries are read only while the dialog is being built and no reference to them is kept. With
// firstFolder set, the entries lying directly in that folder are listed ahead of the others.
ApplicationChooserDialog::ApplicationChooserDialog(const platform::DesktopEntries& entries, Selection selection,
                                                   const std::optional<QString>& firstFolder, QWidget* parent)
    : QDialog(parent)
    , m_list(new QListWidget(this)) {
    const bool several = selection == Selection::several;
    auto* layout = new QVBoxLayout(this);
    QString message;
    if (several)
        //: Open panel message for multi-select
        message = translatedText("Select applications");
    else
        //: Open panel message
        message = translatedText("Select an application");
    layout->addWidget(new QLabel(message, this));
    m_list->setSelectionMode(several ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    layout->addWidget(m_list);

    QList<platform::DesktopEntry> shown;
    for (const platform::DesktopEntry& entry : entries.entries())
        if (!entry.noDisplay) shown.append(entry);
    // Compares by the rules of the locale and without regard to case, so "gimp" falls between
    // "Firefox" and "Inkscape" instead of after every capitalised name.
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // An entry without a name is sorted and shown by its id.
    const auto title = [](const platform::DesktopEntry& entry) { return entry.name.value_or(entry.id); };
    // Both sides are compared as absolute paths, so a trailing slash in firstFolder does no harm.
    // Only direct children match: for /usr/share/applications, the entry
    // /usr/share/applications/kde/a.desktop does not lead.
    const QString leading = firstFolder ? QDir(*firstFolder).absolutePath() : QString();
    const auto leads = [&](const platform::DesktopEntry& entry) {
        return !leading.isEmpty() && QFileInfo(entry.path).absolutePath() == leading;
    };
    // The folder decides first and the title second: Zed from the leading folder comes before Atom
    // from elsewhere. Entries with equal titles keep the order the desktop entries gave them,
    // because the sort is stable.
    std::stable_sort(shown.begin(), shown.end(), [&](const auto& a, const auto& b) {
        if (leads(a) != leads(b)) return leads(a);
        return collator.compare(title(a), title(b)) < 0;
    });
    // An entry without an icon, or whose icon cannot be found, shows the generic application icon. Theme names are
    // looked up as the dock's icons are; a picture named by its path is read on the pool, as the dock reads it, since
    // a file on a mount that stalls (or a FIFO) must not stop the list.
    const IconImage genericImage = ThemeIcon::generic(GenericIcon::application);
    // An IconImage may hold its picture as a QIcon or only as pixels; the pixels are used when the
    // QIcon is null. The theme icons below are handled the same way.
    const QIcon generic =
        genericImage.source.isNull() ? QIcon(QPixmap::fromImage(genericImage.pixels)) : genericImage.source;
    QList<std::pair<int, QString>> pictureFiles;
    for (const platform::DesktopEntry& entry : shown) {
        QIcon icon = generic;
        // The count is taken before the row is added, so it equals the index that row is about to
        // get: 0 for the first entry. The row keeps the generic icon until its picture arrives.
        if (QFileInfo(entry.icon).isAbsolute())
            pictureFiles.append({m_list->count(), entry.icon});
        else if (const std::optional<IconImage> found = ThemeIcon::find({entry.icon}))
            icon = found->source.isNull() ? QIcon(QPixmap::fromImage(found->pixels)) : found->source;
        // Constructing the item with the list as its parent appends it and hands it over to the
        // list.
        auto* row = new QListWidgetItem(icon, title(entry), m_list);
        row->setToolTip(plainToolTip(entry.id));
        row->setData(entryPathRole, entry.path);
        row->setData(entryIdRole, entry.id);
    }
    if (!pictureFiles.isEmpty()) readPictureFiles(std::move(pictureFiles));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QString button;
    if (several)
        //: Open panel button for multi-select
        button = translatedText("Add Apps");
    else
        //: Open panel button
        button = translatedText("Add App");
    buttons->button(QDialogButtonBox::Ok)->setText(button);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // A double click counts as pressing the accept button, for whatever is selected at that
    // moment.
    connect(m_list, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    layout->addWidget(buttons);
}

// Fills in the icons of the given rows without blocking the caller. m_picturesReading stays true
// until the pictures have been put into the list.
void ApplicationChooserDialog::readPictureFiles(QList<std::pair<int, QString>> files) {
    m_picturesReading = true;
    // The task works on its own copy of the row numbers and paths and touches the dialog only
    // through the QPointer, since the dialog may be closed and destroyed while files are still
    // being read.
    QThreadPool::globalInstance()->start([dialog = QPointer<ApplicationChooserDialog>(this), files = std::move(files)] {
        // The pictures come in as each is decoded (a large one waits for its turn without holding this thread);
        // the last one in hands them all to the main thread, to the dialog if it is still there.
        struct Gathered {
            // Guards the pictures and the count, as the callbacks may come from several threads at
            // once.
            QMutex mutex;
            QList<std::pair<int, QImage>> pictures;
            qsizetype left = 0;
        };
        const auto gathered = std::make_shared<Gathered>();
        // One more than the number of files, held by the loop below and given back by the final
        // empty call. With two files the count starts at 3, the pictures take it to 1 and the last
        // call to 0, in whatever order they come. Nothing is handed over before every file has
        // been asked for.
        gathered->left = files.size() + 1;
        // Must be called exactly once for each file, or the count never reaches 0. A picture that
        // could not be read arrives as a null image: it is counted but not stored, so its row
        // keeps the generic icon.
        const auto arrived = [dialog, gathered](std::optional<std::pair<int, QImage>> picture) {
            QList<std::pair<int, QImage>> pictures;
            {
                const QMutexLocker lock(&gathered->mutex);
                if (picture && !picture->second.isNull()) gathered->pictures.append(std::move(*picture));
                // Only the call that brings the count to 0 goes on, so the pictures are handed
                // over once.
                if (--gathered->left > 0) return;
                // Moved out under the lock, so that the posting below runs without holding it.
                pictures = std::move(gathered->pictures);
            }
            // Widgets and pixmaps belong to the main thread, so the images travel as QImage and
            // become pixmaps there. The application object is the receiver because it is still
            // there when the dialog is not.
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [dialog, pictures = std::move(pictures)] {
                    // Checked on the main thread, where the dialog is also destroyed, so it cannot
                    // vanish between this test and the loop.
                    if (!dialog) return;
                    for (const auto& [row, picture] : pictures)
                        if (QListWidgetItem* item = dialog->m_list->item(row))
                            item->setIcon(QIcon(QPixmap::fromImage(picture)));
                    dialog->m_picturesReading = false;
                },
                Qt::QueuedConnection);
        };
        for (const auto& [row, path] : files)
            platform::readPictureFile(path, ThemeIcon::side, [arrived, row](QImage picture) {
                arrived(std::pair{row, std::move(picture)});
            });
        arrived(std::nullopt);
    });
}

// Walks the rows from the top, so the items come in list order and not in the order they were
// clicked: Terminal picked before Calculator still comes after it. Empty when nothing is selected,
// which the accept button does not prevent. The item's name is the row's text, hence the id for an
// entry without a name.
std::vector<DockItem> ApplicationChooserDialog::chosenItems() const {
    std::vector<DockItem> items;
    for (int row = 0; row < m_list->count(); ++row) {
        const QListWidgetItem* item = m_list->item(row);
        if (!item->isSelected()) continue;
        items.push_back(DockItem::app(item->data(entryIdRole).toString(), item->text(), std::nullopt,
                                      item->data(entryPathRole).toString()));
    }
    return items;
}

// Blocks until the panel closes. Nothing is returned on cancel or when the panel gives no usable
// URL.
std::optional<DockItem> chooseDockItem(platform::Platform& platform, const std::optional<QString>& startDirectory) {
    QFileDialog panel(findModalHostWindow());
    panel.setFileMode(QFileDialog::ExistingFile);
    // Files and folders alike: the dialog accepts a folder only in directory mode, so the mode
    // follows what is selected.
    panel.setOption(QFileDialog::DontUseNativeDialog, true);
    QObject::connect(&panel, &QFileDialog::currentChanged, &panel, [&panel](const QString& path) {
        // Highlighting a folder switches to directory mode, so that accepting returns the folder;
        // highlighting a file switches back.
        panel.setFileMode(QFileInfo(path).isDir() ? QFileDialog::Directory : QFileDialog::ExistingFile);
    });
    panel.setAcceptMode(QFileDialog::AcceptOpen);
    //: Open panel message
    panel.setWindowTitle(translatedText("Select an app, file, or folder"));
    //: Open panel button
    panel.setLabelText(QFileDialog::Accept, translatedText("Select"));
    if (startDirectory) panel.setDirectory(*startDirectory);
    if (runSavePanelModal(panel) != modalResponseOK) return std::nullopt;
    const QList<QUrl> urls = panel.selectedUrls();
    if (urls.isEmpty() || urls.first().isEmpty()) return std::nullopt;
    return dockItemFromURL(platform.desktopEntries(), urls.first());
}

std::vector<DockItem> chooseApplications(platform::Platform& platform) {
    QWidget* host = findModalHostWindow();
    ApplicationChooserDialog dialog(platform.desktopEntries(), host);
    // Window modality blocks only the parent's windows, so without a host the dialog has to block
    // the whole application.
    dialog.setWindowModality(host ? Qt::WindowModal : Qt::ApplicationModal);
    if (dialog.exec() != QDialog::Accepted) return {};
    return dialog.chosenItems();
}

// Returns while the dialog is still open. The completion runs later on the main thread, with
// nothing when the user cancelled or accepted without a selection.
void chooseApplication(const platform::DesktopEntries& entries, const std::optional<QString>& startDirectory,
                       std::function<void(std::optional<DockItem>)> completion) {
    QWidget* host = findModalHostWindow();
    auto* dialog =
        new ApplicationChooserDialog(entries, ApplicationChooserDialog::Selection::one, startDirectory, host);
    // The dialog is on the heap because it outlives this call, and it deletes itself when closed.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(host ? Qt::WindowModal : Qt::ApplicationModal);
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog, completion = std::move(completion)](int result) {
        // The choice is copied out here, since the dialog no longer exists by the time the queued
        // completion runs.
        std::optional<DockItem> chosen;
        if (result == QDialog::Accepted)
            if (const std::vector<DockItem> items = dialog->chosenItems(); !items.empty()) chosen = items.front();
        // After the panel has gone, as its completion handler would run.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [completion, chosen] { completion(chosen); }, Qt::QueuedConnection);
    });
    dialog->open();
}

void chooseApplication(platform::Platform& platform, const std::optional<QString>& startDirectory,
                       std::function<void(std::optional<DockItem>)> completion) {
    chooseApplication(platform.desktopEntries(), startDirectory, std::move(completion));
}

namespace {

// One folder or one file, by `mode`, as a dock item.
std::optional<DockItem> chooseOneItem(platform::Platform& platform, QFileDialog::FileMode mode, const QString& message,
                                      const QString& button) {
    QFileDialog panel(findModalHostWindow());
    panel.setFileMode(mode);
    // Leaves plain files out of the view, where they could not be chosen anyway.
    if (mode == QFileDialog::Directory) panel.setOption(QFileDialog::ShowDirsOnly, true);
    panel.setAcceptMode(QFileDialog::AcceptOpen);
    panel.setWindowTitle(message);
    panel.setLabelText(QFileDialog::Accept, button);
    if (runSavePanelModal(panel) != modalResponseOK) return std::nullopt;
    const QList<QUrl> urls = panel.selectedUrls();
    if (urls.isEmpty() || urls.first().isEmpty()) return std::nullopt;
    return dockItemFromURL(platform.desktopEntries(), urls.first());
}

} // namespace

std::optional<DockItem> chooseFolderItem(platform::Platform& platform) {
    //: Open panel message
    return chooseOneItem(platform, QFileDialog::Directory, translatedText("Select a folder to add to your dock"),
                         //: Open panel button
                         translatedText("Add Folder"));
}

std::optional<DockItem> chooseFileItem(platform::Platform& platform) {
    //: Open panel message
    return chooseOneItem(platform, QFileDialog::ExistingFile, translatedText("Select a file to add to your dock"),
                         //: Open panel button
                         translatedText("Add File"));
}

// Differs from chooseFolderItem only in its message; putting the item in the right place is up to
// the caller.
std::optional<DockItem> chooseDrawerFolderItem(platform::Platform& platform) {
    //: Open panel message
    return chooseOneItem(platform, QFileDialog::Directory,
                         translatedText("Select a folder to add to the Control Center"),
                         //: Open panel button
                         translatedText("Add Folder"));
}

// Gives a path rather than a dock item, so it needs no desktop entries.
std::optional<QString> chooseFileTrayFolder() {
    QFileDialog panel(findModalHostWindow());
    panel.setFileMode(QFileDialog::Directory);
    panel.setOption(QFileDialog::ShowDirsOnly, true);
    panel.setAcceptMode(QFileDialog::AcceptOpen);
    //: Open panel message
    panel.setWindowTitle(translatedText("Choose a folder to pin to the file tray"));
    //: Open panel button
    panel.setLabelText(QFileDialog::Accept, translatedText("Add Folder"));
    if (runSavePanelModal(panel) != modalResponseOK) return std::nullopt;
    const QList<QUrl> urls = panel.selectedUrls();
    // A folder on a remote URL such as sftp has no local path and is turned down; an empty URL
    // fails the same test.
    if (urls.isEmpty() || !urls.first().isLocalFile()) return std::nullopt;
    return urls.first().toLocalFile();
}

SettingsAddItemMenu::Choosers addItemMenuChoosers(platform::Platform& platform) {
    // Filled in by position: applications, then folder, then file. The platform is captured by
    // reference and must outlive the menu that holds these functions.
    return {[&platform] { return chooseApplications(platform); }, [&platform] { return chooseFolderItem(platform); },
            [&platform] { return chooseFileItem(platform); }};
}

CustomIconPickerRow::IconChooser customIconChooser(platform::Platform& platform) {
    // The platform is captured by reference here too, so it must outlive the returned function.
    // The file locations are looked up anew at each call.
    return [&platform](QWidget* parent, std::function<void(const IconChoice&)> done) {
        CustomIconManager::chooseIcon(platform.fileLocations(), parent, std::move(done));
    };
}

} // namespace quayline
