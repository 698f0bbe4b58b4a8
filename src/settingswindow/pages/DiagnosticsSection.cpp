#include "settingswindow/pages/DiagnosticsSection.h"

#include "core/DebugLogger.h"
#include "paneforge/facade/Paneforge.h"
#include "settings/store/ApplicationKeys.h"
#include "settings/store/OptionEnumeration.h"
#include "settings/store/SettingsStore.h"
#include "tunewell/SettingsKit.h"
#include "tunewell/SettingsRow.h"
#include "tunewell/SettingsSecondaryButton.h"
#include "tunewell/SettingsToggle.h"
#include "tunewell/SettingsViewMarks.h"

#include <QMessageBox>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>

namespace quayline {

namespace {

QString text(const char* english) {
    return QCoreApplication::translate(mainStringTableContext, english);
}

DiagnosticsSection::SavePanel& installedSavePanel() {
    static DiagnosticsSection::SavePanel panel;
    return panel;
}

void showAlert(QMessageBox::Icon icon, const QString& title, const QString& message) {
    QMessageBox alert(icon, title, message, QMessageBox::Ok);
    tunewell::SettingsKit::runAlert(alert);
}

} // namespace

DiagnosticsSection::DiagnosticsSection(std::function<void()> markAllSettingsSeen, QWidget* parent)
    //: Settings section title
    : tunewell::SettingsSection(text("Diagnostics"), parent) {
    //: Settings control title
    m_logging = new tunewell::SettingsToggle(text("Enable Logging"),
                                             //: Settings control description
                                             text("Record debug logs for troubleshooting"));
    m_logging->setChecked(SettingsStore::read(SettingsKeys::debugModeEnabled()));
    connect(m_logging, &tunewell::SettingsToggle::toggled, this,
            [](bool on) { SettingsStore::write(SettingsKeys::debugModeEnabled(), on); });
    // The logger follows the setting by itself; the window package's switch follows changes made from now on.
    m_observation = SettingsStore::observe(SettingsKeys::debugModeEnabled(), {}, [this](const auto& change) {
        if (change.isPrior) return;
        const bool on = change.newValue;
        QMetaObject::invokeMethod(
            this,
            [this, on] {
                const QSignalBlocker quiet(m_logging);
                m_logging->setChecked(on);
                paneforge::Paneforge::setLoggingEnabled(on);
            },
            Qt::QueuedConnection);
    });
    addRow(m_logging);

    //: Settings control title
    m_exportButton = new tunewell::SettingsSecondaryButton(text("Export"), [this] { exportLog(); });
    //: Settings control title
    addRow(new tunewell::SettingsRow(text("Export Logs"),
                                     //: Settings control description
                                     text("Save logs to share with support"), m_exportButton));

    //: Settings control title
    m_markSeenButton = new tunewell::SettingsSecondaryButton(text("Mark Seen"), [markAllSettingsSeen] {
        if (markAllSettingsSeen) markAllSettingsSeen();
    });
    //: Settings control title
    m_markSeenRow = new tunewell::SettingsRow(text("Mark Settings as Seen"),
                                              //: Settings control description
                                              text("Clear all new-setting badges"), m_markSeenButton);
    tunewell::settingsSearchTarget(m_markSeenRow, QStringLiteral("about.markSettingsSeen"));
    tunewell::settingsNewBadge(m_markSeenRow, QStringLiteral("about.markSettingsSeen"));
    addRow(m_markSeenRow);
}

DiagnosticsSection::~DiagnosticsSection() = default;

void DiagnosticsSection::setSavePanel(SavePanel panel) {
    installedSavePanel() = std::move(panel);
}

void DiagnosticsSection::exportLog() {
    if (m_exportButton->isLoading()) return; // one copy at a time
    if (!DebugLogger::logFilePath()) {
        //: Settings alert title
        showAlert(QMessageBox::Information, text("No Logs Available"),
                  //: Settings alert message
                  text("Enable logging and use the app to generate logs."));
        return;
    }
    const SavePanel& panel = installedSavePanel();
    if (!panel) return;
    const std::optional<QString> destination = panel(QLatin1String(exportedLogName));
    if (!destination || destination->isEmpty()) return;
    // The copy and its syncs run on the pool: the chosen folder may be slow or remote, and the dock must not wait.
    m_exportButton->setLoading(true);
    QThreadPool::globalInstance()->start([section = QPointer<DiagnosticsSection>(this), target = *destination] {
        const std::optional<QString> failure = DebugLogger::exportLog(target);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [section, failure] {
                if (section) section->m_exportButton->setLoading(false);
                // Said also when the window has closed meanwhile: the user asked for the copy.
                if (failure)
                    //: Settings alert title
                    showAlert(QMessageBox::Warning, text("Logs Not Exported"), *failure);
            },
            Qt::QueuedConnection);
    });
}

} // namespace quayline
