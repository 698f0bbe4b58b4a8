#include "panels/action/ActionPanelRows.h"

#include "kit/DrawerActionRow.h"
#include "kit/PanelLayout.h"
#include "kit/PanelSection.h"
#include "panels/action/PanelFileManager.h"
#include "platform/Platform.h"

#include <QCoreApplication>
#include <QVBoxLayout>

namespace quayline::ActionPanelRows {

namespace {

void call(const std::function<void()>& action) {
    if (action) action();
}

} // namespace

DrawerActionRow* row(QString title, const char* symbol, const PanelSpacingMetrics& metrics,
                     std::function<void()> action, bool isDestructive) {
    DrawerActionRow::Options options;
    options.isDestructive = isDestructive;
    options.iconSize = 22;
    options.iconScale = 1;
    // These panels have no other cue per row: their symbols show in the menu style too.
    options.keepsSymbolInMenus = true;
    return new DrawerActionRow(std::move(title), QString::fromLatin1(symbol), metrics, std::move(action), options);
}

QWidget* section(const PanelSpacingMetrics& metrics, const QList<QWidget*>& rows) {
    auto* content = new QWidget();
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (QWidget* r : rows)
        column->addWidget(r);
    return new PanelSection(metrics, std::nullopt, false, false, std::nullopt, nullptr, content);
}

void layOut(QWidget& panel, const PanelSpacingMetrics& metrics, const QList<QWidget*>& sections) {
    auto* layout = new QVBoxLayout(&panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new PanelLayout(metrics, 240, 360, sections));
}

DrawerActionRow* copyPathRow(platform::Platform& platform, const QUrl& url, const PanelSpacingMetrics& metrics,
                             std::function<void()> dismiss) {
    //: Action to copy file path to clipboard
    return row(QCoreApplication::translate("Quayline", "Copy Path"), "doc.on.clipboard", metrics,
               [&platform, url, dismiss = std::move(dismiss)] {
                   platform.pasteboard().writeText(url.toLocalFile());
                   call(dismiss);
               });
}

DrawerActionRow* copyFileRow(platform::Platform& platform, const QUrl& url, const PanelSpacingMetrics& metrics,
                             std::function<void()> dismiss) {
    //: Action to copy file to clipboard
    return row(QCoreApplication::translate("Quayline", "Copy File"), "doc.on.doc", metrics,
               [&platform, url, dismiss = std::move(dismiss)] {
                   platform.pasteboard().writeURLs({url});
                   call(dismiss);
               });
}

void reveal(const QUrl& url, const std::function<void()>& dismiss) {
    if (const auto& show = PanelFileManager::installed().reveal) show(url);
    call(dismiss);
}

void moveToTrash(platform::Platform& platform, const QUrl& url, const std::function<void()>& completion,
                 const std::function<void()>& dismiss) {
    platform.fileViewer().moveToTrash(url);
    call(completion);
    call(dismiss);
}

} // namespace quayline::ActionPanelRows
