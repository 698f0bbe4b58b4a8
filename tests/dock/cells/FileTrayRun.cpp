// One run of the file tray over the folders the environment names, begun as the program's launch begins it: the
// preferences file read, the launch clean-up of the tray's folders, then the shared tray restored from the shelf.
//   file_tray_run add ITEM...   adds the items in that order (a path, a web address, or "image:NAME" for dropped
//                               picture data written into the tray's folder), then quits
//   file_tray_run list          prints the restored entries' URLs, newest first, one a line
#include "dock/cells/FileTrayFolders.h"
#include "dock/cells/FileTrayState.h"
#include "dock/cells/FileTrayStorage.h"
#include "platform/FileLocations.h"
#include "platform/Platform.h"
#include "platform/PreferencesDomain.h"
#include "settings/store/SettingsStore.h"

#include <QApplication>
#include <QDateTime>
#include <QUuid>

#include <cstdio>

using namespace quayline;

namespace {

int run(platform::Platform& desktop, const QStringList& arguments) {
    FileTrayState tray(&desktop);
    FileTrayStorage& storage = tray.storage();
    if (arguments.value(1) == QLatin1String("list")) {
        for (const FileItem& item : storage.storedFiles())
            std::printf("%s\n", item.originalURL.toString(QUrl::FullyEncoded).toUtf8().constData());
        return 0;
    }
    if (arguments.value(1) != QLatin1String("add")) return 2;
    for (const QString& argument : arguments.mid(2)) {
        QUrl url;
        if (argument.startsWith(QLatin1String("image:"))) {
            const std::optional<QString> folder = FileTrayFolders::trayStorageFolder(desktop.fileLocations());
            const std::optional<QString> written =
                folder ? FileTrayFolders::writeNewFile(*folder, argument.mid(6), "picture bytes") : std::nullopt;
            if (!written) return 3;
            url = QUrl::fromLocalFile(*written);
        } else if (argument.startsWith(QLatin1Char('/'))) {
            url = QUrl::fromLocalFile(argument);
        } else {
            url = QUrl(argument, QUrl::StrictMode);
        }
        storage.addFile(FileItem::make(QUuid::createUuid(), url, QDateTime::currentDateTimeUtc()));
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const std::unique_ptr<platform::Platform> desktop =
        platform::Platform::create(platform::Backend::sim, platform::FileLocations::fromEnvironment());
    platform::PreferencesDomain& preferences = desktop->applicationPreferences();
    SettingsStore::install(&preferences);
    removeTemporaryDropsFolder(*desktop);
    removeShelfFolderUnlessPersisted(*desktop);
    const int status = run(*desktop, QCoreApplication::arguments());
    SettingsStore::install(nullptr);
    return status;
}
