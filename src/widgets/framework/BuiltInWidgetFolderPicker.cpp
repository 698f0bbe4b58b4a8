/*
 * Shows a folder option as a row of heading, folder name and button, and changes it through a file
 * dialog. The path is kept only behind the binding: refresh() reads it for the label, and
 * chooseFolder() writes it and then calls refresh(). A cancelled or unusable choice returns before
 * the write, so the stored path stays.
 */
#include "widgets/framework/BuiltInWidgetFolderPicker.h"

#include "tunewell/SettingsAppearance.h"
#include "tunewell/SettingsCard.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace quayline {

BuiltInWidgetFolderPicker::BuiltInWidgetFolderPicker(const QString& title, WidgetBinding<QString> path,
                                                     std::function<int(QFileDialog&)> runPanel, QWidget* parent)
    : QWidget(parent)
    , m_binding(std::move(path))
    , m_runPanel(std::move(runPanel))
    , m_folder(new QLabel)
    //: Widget folder option choose button
    , m_choose(new QPushButton(tr("Choose\u2026"))) {
    auto* heading = new QLabel(title);
    heading->setTextFormat(Qt::PlainText);
    heading->setFont(tunewell::settingsFont(heading->font(), 13, QFont::DemiBold));
    // A folder name can hold characters that look like markup; plain text shows them literally.
    m_folder->setTextFormat(Qt::PlainText);
    QPalette secondary = m_folder->palette();
    secondary.setColor(QPalette::WindowText, tunewell::primaryColor(secondary, 0.55));
    m_folder->setPalette(secondary);
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(heading);
    row->addStretch(1);
    row->addWidget(m_folder);
    row->addWidget(m_choose);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tunewell::settingsStyle(content, tunewell::SettingsStyle{}));
    connect(m_choose, &QPushButton::clicked, this, &BuiltInWidgetFolderPicker::chooseFolder);
    refresh();
}

QString BuiltInWidgetFolderPicker::folderDisplayName(const QString& path) {
    // cleanPath() drops a trailing slash, which would leave fileName() empty: "/srv/music/" gives
    // "music". The root "/" has no file name and is returned as it is.
    const QString name = QFileInfo(QDir::cleanPath(path)).fileName();
    return name.isEmpty() ? path : name;
}

void BuiltInWidgetFolderPicker::refresh() {
    const QString path = m_binding.get();
    //: Widget folder option with no folder chosen
    m_folder->setText(path.isEmpty() ? tr("None") : folderDisplayName(path));
    m_folder->setToolTip(path);
}

void BuiltInWidgetFolderPicker::chooseFolder() {
    QFileDialog panel(window());
    panel.setFileMode(QFileDialog::Directory);
    panel.setOption(QFileDialog::ShowDirsOnly);
    //: Widget folder open panel message
    panel.setWindowTitle(tr("Choose a folder for this widget"));
    //: Widget folder open panel button
    panel.setLabelText(QFileDialog::Accept, tr("Choose"));
    const int response = m_runPanel ? m_runPanel(panel) : panel.exec();
    // 1 is QDialog::Accepted, which a custom m_runPanel must return too for the choice to count.
    if (response != 1) return;
    const QList<QUrl> chosen = panel.selectedUrls();
    // toLocalFile() is empty for a URL that is not a local file, and an empty path would be stored
    // as no folder.
    if (chosen.isEmpty() || !chosen.front().isLocalFile()) return;
    if (m_binding.set) m_binding.set(chosen.front().toLocalFile());
    refresh();
}

} // namespace quayline
