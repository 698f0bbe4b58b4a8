#pragma once

#include <QString>
#include <QUrl>

#include <functional>

namespace quayline {

// What the action panels ask of the file manager that the application chooses above them: its reveal title,
// revealing a file and opening the Trash. The application installs it when it starts.
struct PanelFileManager {
    std::function<QString()> revealTitle;
    std::function<void(const QUrl&)> reveal;
    std::function<void()> openTrash;

    static void install(PanelFileManager fileManager);
    static const PanelFileManager& installed();
    // The installed title, else "Show in" the desktop's file viewer.
    static QString currentRevealTitle();
};

} // namespace quayline
