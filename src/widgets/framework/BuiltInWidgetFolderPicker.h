#pragma once

#include "widgets/framework/WidgetBinding.h"

#include <QFileDialog>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

namespace quayline {

// Edits a widget option that is a folder path ("" for none): the chosen folder's name and "Choose…", which
// asks for one folder. The panel is run by `runPanel` (a plain modal run when unset); anything but a
// confirmed choice keeps the path.
class BuiltInWidgetFolderPicker : public QWidget {
    Q_OBJECT
public:
    BuiltInWidgetFolderPicker(const QString& title, WidgetBinding<QString> path,
                              std::function<int(QFileDialog&)> runPanel = {}, QWidget* parent = nullptr);

    // What the file manager shows for the path: its last component, the path itself for the root.
    static QString folderDisplayName(const QString& path);

    void refresh();

    QLabel* folderLabel() const { return m_folder; }
    QPushButton* chooseButton() const { return m_choose; }

private:
    void chooseFolder();

    WidgetBinding<QString> m_binding;
    std::function<int(QFileDialog&)> m_runPanel;
    QLabel* m_folder;
    QPushButton* m_choose;
};

} // namespace quayline
