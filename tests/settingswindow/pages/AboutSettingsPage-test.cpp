/*
 * Checks the texts, switches, links and icons of the About page and its sections. The texts come
 * from static functions and are tested by tables, while the widgets run against a simulated
 * desktop and a temporary settings store. The AboutPageTest fixture installs process-wide hooks
 * that answer message boxes and the save panel, and removes them again after each test. Tests then
 * read the outcome from the recorded alerts and file names, the stored settings or the calls noted
 * by the simulated file viewer. Time on the simulated scheduler is advanced by hand, but a log
 * export runs on a real thread pool and is waited for.
 */
#include "settingswindow/pages/AboutSettingsPage.h"

#include "core/DebugLogger.h"
#include "core/UpdateServiceProtocol.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimFileViewer.h"
#include "platform/sim/VirtualScheduler.h"
#include "settings/store/ApplicationKeys.h"
#include "settings/store/SettingsStore.h"
#include "settingswindow/AppIconSelectionImage.h"
#include "settingswindow/pages/AppIconSettingsRow.h"
#include "settingswindow/pages/DiagnosticsSection.h"
#include "settingswindow/pages/SupportSection.h"
#include "settingswindow/pages/UpdateSection.h"
#include "settingswindow/search/SettingsSearchCatalog.h"
#include "support/ScopedFilePermissionsObeyed.h"
#include "support/ScopedPoolFilePermissionsObeyed.h"
#include "support/TemporarySettingsStore.h"
#include "tunewell/SettingsButton.h"
#include "tunewell/SettingsKit.h"
#include "tunewell/SettingsPicker.h"
#include "tunewell/SettingsPrimaryButton.h"
#include "tunewell/SettingsRow.h"
#include "tunewell/SettingsSecondaryButton.h"
#include "tunewell/SettingsToggle.h"
#include "tunewell/SettingsViewMarks.h"

#include "BuildInfo.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QSet>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace std::chrono_literals;

namespace quayline {
namespace {

QIcon solidIcon(const QColor& colour) {
    QPixmap pixels(32, 32);
    pixels.fill(colour);
    return QIcon(pixels);
}

// Brings both sides of a comparison to one size and one pixel format, so that comparing two images
// depends on their pixels and not on how each pixmap was stored.
QImage iconPixels(const QIcon& icon) {
    return icon.pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
}

// The program's own icon, set and taken before any test runs, as the program does before any choice.
class BundleIconEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // Has to come before the next call, which takes the icon set at that moment. Red is what
        // the icon test expects back when Current is chosen.
        QApplication::setWindowIcon(solidIcon(Qt::red));
        rememberBundleAppIcon();
    }
};
// The initialiser registers the environment before main starts, while its SetUp runs later, inside
// RUN_ALL_TESTS, when the application object must exist. GoogleTest takes ownership of the object,
// so nothing here deletes it.
[[maybe_unused]] ::testing::Environment* const bundleIconEnvironment =
    ::testing::AddGlobalTestEnvironment(new BundleIconEnvironment);

struct StatusCase {
    const char* name;
    UpdateStatus status;
    QString text;
    // Rows that leave this out count as checked before. The date matters for noUpdates: with one
    // it reads "Up to date", with nullopt "Not checked".
    std::optional<QDateTime> lastCheck = QDateTime(QDate(2025, 6, 1), QTime(12, 0));
};

class UpdateStatusTextTest : public testing::TestWithParam<StatusCase> {};

TEST_P(UpdateStatusTextTest, reads_the_status) {
    EXPECT_EQ(UpdateSection::statusText(GetParam().status, GetParam().lastCheck), GetParam().text);
}

// The progress values 0.4 and 0.9 do not show up in the texts. The error row holds "%@" and a bare
// "%" to prove that a message is passed on as it is and not used as a format.
INSTANTIATE_TEST_SUITE_P(
    Statuses, UpdateStatusTextTest,
    testing::Values(StatusCase{"available", UpdateStatus::available("2.4.1", QDateTime(), QString("notes")),
                               "Version 2.4.1 available"},
                    StatusCase{"downloading", UpdateStatus::downloading(0.4), "Downloading update..."},
                    StatusCase{"extracting", UpdateStatus::extracting(0.9), "Installing update..."},
                    StatusCase{"error_unchanged", UpdateStatus::error("Feed unreachable: %@ 50%"),
                               "Feed unreachable: %@ 50%"},
                    StatusCase{"no_updates", UpdateStatus::noUpdates(), "Up to date"},
                    StatusCase{"no_updates_before_any_check", UpdateStatus::noUpdates(), "Not checked", std::nullopt},
                    StatusCase{"checking_the_first_time", UpdateStatus::checking(), "Checking...", std::nullopt},
                    StatusCase{"checking", UpdateStatus::checking(), "Checking..."},
                    StatusCase{"ready_to_install", UpdateStatus::readyToInstall(), "Ready to install"},
                    StatusCase{"installing", UpdateStatus::installing(), "Installing..."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UpdateSectionTextTest, says_when_the_last_check_was) {
    // A fixed time is passed in as the present, so the results do not depend on the real clock.
    const QDateTime now(QDate(2025, 6, 1), QTime(12, 0));
    EXPECT_EQ(UpdateSection::lastCheckText(std::nullopt, now), QStringLiteral("Never checked"));
    // That is 7259 seconds ago: two full hours, with the remaining 59 seconds dropped and not
    // rounded up. The next line covers the singular, since 60 seconds is exactly 1 minute.
    EXPECT_EQ(UpdateSection::lastCheckText(now.addSecs(-2 * 3600 - 59), now),
              QStringLiteral("Last checked 2 hours ago"));
    EXPECT_EQ(UpdateSection::lastCheckText(now.addSecs(-60), now), QStringLiteral("Last checked 1 minute ago"));
    EXPECT_EQ(UpdateSection::lastCheckText(now.addDays(-3), now), QStringLiteral("Last checked 3 days ago"));
}

// An update service whose state a test sets.
class ScriptedUpdateService : public UpdateServiceProtocol {
public:
    bool canCheckForUpdates() const override { return canCheck; }
    std::optional<QDateTime> lastUpdateCheckDate() const override { return lastCheck; }
    UpdateStatus updateStatus() const override { return status; }
    bool automaticallyChecksForUpdates() const override { return automatic; }
    void setAutomaticallyChecksForUpdates(bool enabled) override { automatic = enabled; }
    UpdateChannel updateChannel() const override { return channel; }
    void setUpdateChannel(UpdateChannel to) override { channel = to; }

    // The fields are public so that a test can set the state before it builds a section and read
    // back what the section wrote.
    bool canCheck = true;
    std::optional<QDateTime> lastCheck;
    UpdateStatus status = UpdateStatus::available("3.0", std::nullopt, std::nullopt);
    bool automatic = true;
    // Beta is the second option of the picker, so a picker that merely showed its first entry
    // would not match.
    UpdateChannel channel = UpdateChannel::beta;
};

class AboutPageTest : public testing::Test {
protected:
    void SetUp() override {
        // The alert runner takes the place of showing the box: it notes the text and returns Ok at
        // once, so no modal dialog blocks the test.
        tunewell::SettingsKit::install({.scheduler = &m_desktop.platform().scheduler(),
                                        .fileViewer = &m_desktop.fileViewer(),
                                        .alertRunner = [this](QMessageBox& alert) {
                                            // An alert is kept as one string: text, " | ",
                                            // informative text, then the window title with nothing
                                            // between the last two. Tests therefore match a
                                            // beginning or a part, not the whole string.
                                            m_alerts.push_back(alert.text() + QStringLiteral(" | ") +
                                                               alert.informativeText() + alert.windowTitle());
                                            return int(QMessageBox::Ok);
                                        }});
        // The hook notes the proposed file name even when its answer is nullopt, so the number of
        // names tells how often the panel was asked for.
        DiagnosticsSection::setSavePanel([this](const QString& proposed) -> std::optional<QString> {
            m_proposedNames.push_back(proposed);
            return m_panelAnswer;
        });
        m_home = m_desktop.fileLocations().roots().dataHome;
        // Tests write files straight into this directory, so it has to exist.
        QDir().mkpath(m_home);
    }
    // The save panel hook and the kit refer to this fixture, and the logger to the desktop's
    // scheduler and clock. They are all process-wide and must be let go before the members are
    // destroyed.
    void TearDown() override {
        DiagnosticsSection::setSavePanel({});
        DebugLogger::uninstall();
        tunewell::SettingsKit::uninstall();
    }

    void startLogging() {
        // The setting is on before the logger is installed. Settling then lets the queued work
        // run, after which there is a log that can be exported.
        SettingsStore::write(SettingsKeys::debugModeEnabled(), true);
        DebugLogger::install(m_desktop.fileLocations(), m_desktop.platform().scheduler(), m_desktop.platform().clock());
        DebugLogger::startObserving();
        ASSERT_TRUE(m_desktop.settle());
    }

    // Clicks Export: a copy, if one starts, runs off the main thread with the button busy until it is in.
    void exportWith(DiagnosticsSection& section) {
        // If a copy is already running, this click is ignored and the function simply waits for
        // that copy. If the button is not busy after the click, no copy was started and there is
        // nothing to wait for.
        section.exportButton()->click();
        if (!section.exportButton()->isLoading()) return;
        // The wait uses real time, because the pool does not run on the simulated clock. Events
        // have to be processed meanwhile so that the end of the copy can reach the button; after
        // 20 seconds the test fails instead of hanging.
        QElapsedTimer waited;
        waited.start();
        while (section.exportButton()->isLoading() && waited.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        ASSERT_FALSE(section.exportButton()->isLoading()) << "the copy did not finish";
    }

    // A file that cannot be opened gives the same empty result as an empty file, so callers look
    // for particular content.
    static QByteArray contentsOf(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    test::TemporarySettingsStore m_store;
    platform::sim::SimDesktop m_desktop;
    QString m_home;
    std::vector<QString> m_alerts;
    std::vector<QString> m_proposedNames;
    // What the save panel answers next; nullopt means the user cancelled.
    std::optional<QString> m_panelAnswer;
};

// A null service is accepted. Checking is disabled and the automatic switch is off, but the
// channel picker still works, because it writes to the settings store.
TEST_F(AboutPageTest, without_a_service_the_updates_show_one_that_never_started) {
    UpdateSection section(nullptr);
    EXPECT_EQ(section.statusRow()->value(), QStringLiteral("Not checked")) << "no check ever said it is up to date";
    EXPECT_EQ(section.checkRow()->description(), std::optional<QString>(QStringLiteral("Never checked")));
    EXPECT_FALSE(section.automaticUpdatesToggle()->isChecked());
    EXPECT_FALSE(section.checkButton()->isEnabled());
    EXPECT_EQ(section.channelPicker()->optionTexts(), (QStringList{"Stable", "Beta"}));
    EXPECT_EQ(tunewell::settingsSearchTargetOf(section.channelPicker()), QStringLiteral("about.updateChannel"));
    EXPECT_TRUE(tunewell::settingsNewBadgeOf(section.channelPicker()).isEmpty());

    // The channel is the stored setting.
    section.channelPicker()->choose(QVariant::fromValue(int(UpdateChannel::beta)));
    EXPECT_EQ(SettingsStore::read(SettingsKeys::updateChannel()), UpdateChannel::beta);
}

TEST_F(AboutPageTest, check_now_stays_busy_for_two_seconds_whatever_the_check_does) {
    ScriptedUpdateService service;
    UpdateSection section(&service);
    EXPECT_EQ(section.statusRow()->value(), QStringLiteral("Version 3.0 available"));
    EXPECT_TRUE(section.automaticUpdatesToggle()->isChecked());
    EXPECT_EQ(section.channelPicker()->selection().toInt(), int(UpdateChannel::beta));

    // The service starts with automatic checks on, so one click has to turn them off in the
    // service itself.
    section.automaticUpdatesToggle()->click();
    EXPECT_FALSE(service.automatic);

    section.checkButton()->click();
    EXPECT_TRUE(section.isChecking());
    EXPECT_TRUE(section.checkButton()->isLoading());
    section.checkButton()->click(); // ignored while busy
    // Stops 100 ms short of the limit, when the button must still be busy. The next step reaches
    // exactly 2000 ms and frees it.
    ASSERT_TRUE(m_desktop.advance(1900ms));
    EXPECT_TRUE(section.checkButton()->isLoading());
    ASSERT_TRUE(m_desktop.advance(100ms));
    EXPECT_FALSE(section.isChecking());
    EXPECT_FALSE(section.checkButton()->isLoading());
    EXPECT_TRUE(section.checkButton()->isEnabled());
}

TEST_F(AboutPageTest, export_with_no_log_alerts_and_opens_no_panel) {
    DiagnosticsSection section({});
    section.exportButton()->click();
    ASSERT_EQ(m_alerts.size(), 1u);
    EXPECT_TRUE(m_alerts[0].startsWith(
                    QStringLiteral("No Logs Available | Enable logging and use the app to generate logs.")) ||
                m_alerts[0].contains(QStringLiteral("No Logs Available")))
        << m_alerts[0].toStdString();
    // No proposed name means that the missing log is noticed before the panel is asked for.
    EXPECT_TRUE(m_proposedNames.empty());
}

TEST_F(AboutPageTest, export_saves_the_log_where_the_panel_says_and_a_failure_keeps_the_old_file) {
    startLogging();
    DiagnosticsSection section({});

    m_panelAnswer = std::nullopt; // cancelled
    section.exportButton()->click();
    // The panel was asked once. Cancelling is not a failure, so no alert follows.
    EXPECT_EQ(m_proposedNames, std::vector<QString>{QStringLiteral("VovudidaZov-Debug.log")});
    EXPECT_TRUE(m_alerts.empty());

    m_panelAnswer = m_home + QStringLiteral("/support.log");
    section.exportButton()->click();
    // The click returns with the copy under way on the pool; a second one meanwhile asks nothing.
    EXPECT_TRUE(section.exportButton()->isLoading());
    section.exportButton()->click();
    // One name from the cancelled export and one from the accepted export; the click on the busy
    // button added none.
    EXPECT_EQ(m_proposedNames.size(), 2u);
    // The first copy is still marked as running, so the click made in here is ignored and the call
    // only waits for that copy to end.
    ASSERT_NO_FATAL_FAILURE(exportWith(section));
    EXPECT_TRUE(m_alerts.empty());
    EXPECT_TRUE(contentsOf(*m_panelAnswer).contains("VovudidaZov Session Start"));

    const QString locked = m_home + QStringLiteral("/locked");
    ASSERT_TRUE(QDir().mkpath(locked));
    m_panelAnswer = locked + QStringLiteral("/support.log");
    {
        // The old file has to be written while its directory still allows it.
        QFile old(*m_panelAnswer);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("kept\n");
    }
    // Takes write permission from the directory, not from the file: nothing can be created,
    // renamed or removed in it, while the old file keeps its own permissions. The mode goes back
    // to 0700 after the export, because the directory's contents could not be deleted otherwise.
    ASSERT_EQ(::chmod(QFile::encodeName(locked).constData(), 0500), 0);
    {
        // The copy runs on the pool, which obeys them too.
        const test::ScopedPoolFilePermissionsObeyed poolAsAnyUser;
        // Permission bits do not hold back a process run by root, so the failure would not occur
        // there without the two guards. Their scope includes the wait, since the copy goes on
        // after the click returns.
        const test::ScopedFilePermissionsObeyed asAnyUser;
        ASSERT_NO_FATAL_FAILURE(exportWith(section));
    }
    ::chmod(QFile::encodeName(locked).constData(), 0700);
    // The earlier exports raised no alert, so the single one here belongs to the refused copy.
    ASSERT_EQ(m_alerts.size(), 1u);
    EXPECT_TRUE(m_alerts[0].contains(QStringLiteral("Permission denied"))) << m_alerts[0].toStdString();
    EXPECT_EQ(contentsOf(*m_panelAnswer), QByteArray("kept\n"));
}

TEST_F(AboutPageTest, mark_seen_calls_the_root_views_action) {
    int calls = 0;
    DiagnosticsSection section([&] { ++calls; });
    section.markSeenButton()->click();
    section.markSeenButton()->click();
    // The action runs on each click, not just the first.
    EXPECT_EQ(calls, 2);
    // Calling an empty std::function throws, so the section has to check for one before it calls.
    DiagnosticsSection without({});
    without.markSeenButton()->click(); // nothing to call, nothing fails
}

TEST_F(AboutPageTest, the_logging_switch_writes_the_setting_and_follows_it) {
    DiagnosticsSection section({});
    // The switch starts off, so one click turns it on, and the setting is already written when
    // click returns.
    section.loggingToggle()->click();
    EXPECT_TRUE(SettingsStore::read(SettingsKeys::debugModeEnabled()));
    SettingsStore::write(SettingsKeys::debugModeEnabled(), false);
    // The other direction takes longer: a change in the store reaches the switch only after the
    // scheduler has settled and Qt's events have run.
    ASSERT_TRUE(m_desktop.settle());
    QCoreApplication::processEvents();
    EXPECT_FALSE(section.loggingToggle()->isChecked());
}

TEST_F(AboutPageTest, every_search_target_of_the_page_is_an_about_row_of_the_catalog) {
    AboutSettingsPage page({});
    QSet<QString> about;
    for (const auto& item : SettingsSearchCatalog::aboutItems())
        about.insert(item.id);
    QSet<QString> marked;
    for (const QWidget* view : page.findChildren<QWidget*>()) {
        const QString target = tunewell::settingsSearchTargetOf(view);
        if (target.isEmpty()) continue;
        marked.insert(target);
        EXPECT_TRUE(about.contains(target)) << target.toStdString();
        const QString badge = tunewell::settingsNewBadgeOf(view);
        // A view without a badge is fine, but a badge must carry the same id as the view's search
        // target.
        if (!badge.isEmpty()) EXPECT_EQ(badge, target);
    }
    // The comparison works both ways: a missing mark fails as much as an extra one. "about.backup"
    // is not in the set because this page is made without a backup section.
    EXPECT_EQ(marked,
              (QSet<QString>{"about.updates", "about.updateChannel", "about.support", "about.appIcon",
                             "about.translations", "about.diagnostics", "about.markSettingsSeen", "about.legal"}));
}

TEST_F(AboutPageTest, the_backup_section_takes_its_named_place_and_anchor) {
    QWidget* made = nullptr;
    // The factory is called while the page is being constructed, so the pointer is set by the next
    // line. The page takes the widget into its own tree, which also makes it responsible for
    // deleting it.
    AboutSettingsPage page({.backupSection = [&](AppActionsProtocol*) { return made = new QWidget; }});
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(tunewell::settingsSearchTargetOf(made), QStringLiteral("about.backup"));
    EXPECT_TRUE(page.isAncestorOf(made));
}

struct VersionCase {
    const char* name;
    QString version;
    QString line;
};

class AboutVersionTest : public testing::TestWithParam<VersionCase> {};

TEST_P(AboutVersionTest, reads_the_build) {
    EXPECT_EQ(AboutSettingsPage::versionLine(GetParam().version), GetParam().line);
}

// The version is printed twice, once in brackets, and an empty one becomes "Unknown" in both
// places.
INSTANTIATE_TEST_SUITE_P(Versions, AboutVersionTest,
                         testing::Values(VersionCase{"set", "1.4.2", "Version 1.4.2 (1.4.2)"},
                                         VersionCase{"unknown", "", "Version Unknown (Unknown)"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AboutPageTest, links_without_an_address_are_disabled_and_credits_open_their_pages) {
    AboutSettingsPage page({});
    ASSERT_EQ(page.links().size(), 3u);
    // The addresses depend on the build, so the expectation is worked out from them: a link is
    // enabled exactly when its address is not empty. The second and third links depend on the same
    // address.
    EXPECT_EQ(page.links()[0]->isEnabled(), !QString::fromUtf8(BuildInfo::freeEditionUrl).isEmpty());
    EXPECT_EQ(page.links()[1]->isEnabled(), !QString::fromUtf8(BuildInfo::productUrl).isEmpty());
    EXPECT_EQ(page.links()[2]->isEnabled(), !QString::fromUtf8(BuildInfo::productUrl).isEmpty());
    EXPECT_EQ(AboutSettingsPage::legalAddress(QStringLiteral("https://example.org/")),
              QStringLiteral("https://example.org/legal/"));
    // An empty address stays empty instead of becoming a bare "legal/" path.
    EXPECT_EQ(AboutSettingsPage::legalAddress({}), QString());
    EXPECT_EQ(page.versionLabel()->text(), AboutSettingsPage::versionLine(QString::fromUtf8(BuildInfo::version)));

    ASSERT_EQ(page.creditRows().size(), AboutSettingsPage::credits().size());
    // The cast is not checked at run time, so it holds only as long as a credit row's content is
    // this type of button.
    static_cast<tunewell::SettingsSecondaryButton*>(page.creditRows()[0]->content())->click();
    const auto& calls = m_desktop.fileViewer().calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].request, platform::sim::SimFileViewer::Request::openWithDefaultApplication);
    EXPECT_EQ(calls[0].urls, QList<QUrl>{QUrl(AboutSettingsPage::credits()[0].url)});

    // No tester is named, so the page has no testers' section.
    EXPECT_TRUE(AboutSettingsPage::testers().empty());
    EXPECT_EQ(page.testersGrid(), nullptr);
}

TEST_F(AboutPageTest, the_header_icon_follows_the_choice_and_is_left_out_without_an_image) {
    AboutSettingsPage page({});
    // The store starts out at Current, so beginning with Alpha makes each write a real change that
    // the page has to react to.
    for (const AppIconSelection choice : {AppIconSelection::alpha, AppIconSelection::current, AppIconSelection::v1}) {
        SettingsStore::write(SettingsKeys::appIconSelection(), choice);
        const auto image = appIconSelectionImage(choice);
        // The page is not shown in this test, so isVisible would be false for the label in any
        // case. isHidden tells whether the label itself was hidden.
        EXPECT_EQ(!page.iconLabel()->isHidden(), image && !image->isNull()) << int(choice);
    }
}

TEST_F(AboutPageTest, email_support_opens_a_mail_to_the_support_address) {
    SupportSection section;
    EXPECT_EQ(section.emailRow()->description(), std::optional<QString>(QString::fromUtf8(BuildInfo::supportAddress)));
    section.emailButton()->click();
    const auto& calls = m_desktop.fileViewer().calls();
    ASSERT_EQ(calls.size(), 1u);
    // value(0) gives an empty address if the list is empty, so the check fails cleanly instead of
    // reading past the end.
    EXPECT_EQ(calls[0].urls.value(0).scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(calls[0].urls.value(0).path(), QString::fromUtf8(BuildInfo::supportAddress));
    EXPECT_EQ(section.translateButton()->isEnabled(), !QString::fromUtf8(BuildInfo::translationUrl).isEmpty());
}

TEST_F(AboutPageTest, the_app_icon_row_stores_the_choice_and_describes_it) {
    SupportSection section;
    tunewell::SettingsPicker* picker = section.appIconRow()->findChild<tunewell::SettingsPicker*>();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->optionTexts(), (QStringList{"Current", "V1 Release", "Alpha"}));
    picker->choose(QVariant::fromValue(int(AppIconSelection::alpha)));
    EXPECT_EQ(SettingsStore::read(SettingsKeys::appIconSelection()), AppIconSelection::alpha);
    // Choosing an option rebuilds the picker, so the pointer from above must not be used from here
    // on. processEvents does not carry out deferred deletions at this level, which is why they are
    // sent explicitly on the next line.
    QCoreApplication::processEvents(); // the old picker goes
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_NE(section.appIconRow()->picker(), nullptr);
    EXPECT_EQ(section.appIconRow()->picker()->selection().toInt(), int(AppIconSelection::alpha));
    // Exactly one picker is left, so the old one was really deleted and not just hidden.
    EXPECT_EQ(section.appIconRow()->findChildren<tunewell::SettingsPicker*>().size(), 1);
}

TEST_F(AboutPageTest, a_choice_replaces_the_window_icon_and_current_puts_the_programs_own_back) {
    const QImage bundle = iconPixels(solidIcon(Qt::red));
    // The window icon belongs to the whole process, and an earlier test may have left another one
    // in place.
    QApplication::setWindowIcon(solidIcon(Qt::red));
    AppIconSettingsRow row;
    EXPECT_EQ(row.picker()->selection().toInt(), int(AppIconSelection::current));
    EXPECT_EQ(row.picker()->description(), QStringLiteral("Use the current Quayline Pro app icon"));

    row.picker()->choose(QVariant::fromValue(int(AppIconSelection::v1)));
    EXPECT_EQ(SettingsStore::read(SettingsKeys::appIconSelection()), AppIconSelection::v1);
    EXPECT_EQ(iconPixels(QApplication::windowIcon()), iconPixels(*appIconSelectionImage(AppIconSelection::v1)));
    // Makes sure the V1 image differs from the program's own icon; otherwise the check above would
    // prove nothing.
    EXPECT_NE(iconPixels(QApplication::windowIcon()), bundle);
    EXPECT_EQ(row.picker()->description(),
              QStringLiteral("Use the Quayline Pro V1 release app icon"));

    row.picker()->choose(QVariant::fromValue(int(AppIconSelection::alpha)));
    EXPECT_EQ(iconPixels(QApplication::windowIcon()), iconPixels(*appIconSelectionImage(AppIconSelection::alpha)));
    row.picker()->choose(QVariant::fromValue(int(AppIconSelection::current)));
    EXPECT_EQ(iconPixels(QApplication::windowIcon()), bundle) << "Current is the icon from before any choice";
}

TEST_F(AboutPageTest, opening_the_row_again_does_not_apply_the_stored_choice) {
    SettingsStore::write(SettingsKeys::appIconSelection(), AppIconSelection::v1);
    // Blue is neither the program's red nor the stored choice's image, so it would be lost if
    // building the row applied an icon. The picker still has to show the stored V1.
    QApplication::setWindowIcon(solidIcon(Qt::blue));
    AppIconSettingsRow row;
    EXPECT_EQ(row.picker()->selection().toInt(), int(AppIconSelection::v1));
    EXPECT_EQ(iconPixels(QApplication::windowIcon()), iconPixels(solidIcon(Qt::blue)));
}

} // namespace
} // namespace quayline
