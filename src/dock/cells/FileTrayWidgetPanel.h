#pragma once

#include <QWidget>

#include <functional>

namespace quayline {

class DrawerActionRow;

// The small panel of a file tray widget: "Open Tray" and, while the tray holds files, "Clear All (n)" with the
// count it was made with. Each row runs its action, then closes the panel.
class FileTrayWidgetPanel : public QWidget {
    Q_OBJECT
public:
    FileTrayWidgetPanel(int fileCount, std::function<void()> onOpenTray, std::function<void()> onClearAll,
                        std::function<void()> onDismiss, QWidget* parent = nullptr);
    ~FileTrayWidgetPanel() override;

    int fileCount() const { return m_fileCount; }
    DrawerActionRow* openTrayRow() const { return m_openTray; }
    // None while the tray was empty.
    DrawerActionRow* clearAllRow() const { return m_clearAll; }

private:
    int m_fileCount;
    DrawerActionRow* m_openTray = nullptr;
    DrawerActionRow* m_clearAll = nullptr;
};

} // namespace quayline
