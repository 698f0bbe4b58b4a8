// The settings window as the program builds it on X11: the application's delegate over the x11 backend on a private
// X server, the translations installed as the program installs them. Every page of the sidebar and every search row
// that this desktop offers is read, and none may name the other desktop system's things.

#include "app/AppDelegate.h"
#include "app/DesktopTranslations.h"
#include "settings/store/ApplicationKeys.h"
#include "settings/store/AutoHideKeys.h"
#include "settings/store/ClickKeys.h"
#include "settings/store/DockControlKeys.h"
#include "settings/store/FileTrayKeys.h"
#include "settings/store/GestureKeys.h"
#include "settings/store/MagnificationKeys.h"
#include "settings/store/RerideKeys.h"
#include "settings/store/RunningAppKeys.h"
#include "settings/store/SettingsStore.h"
#include "settings/store/WindowSwitcherKeys.h"
#include "settingswindow/search/SettingsSearchCatalog.h"
#include "settingswindow/window/SettingsView.h"
#include "settingswindow/window/SettingsWindow.h"
#include "support/TemporarySettingsStore.h"
#include "support/WaitUntil.h"
#include "support/X11PlatformTest.h"
#include "tunewell/SettingsPicker.h"
#include "tunewell/SettingsSidebar.h"
#include "tunewell/SettingsViewMarks.h"
#include "tunewell/SettingsWindow.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTextDocumentFragment>

#include <gtest/gtest.h>

namespace quayline {
namespace {

using test::waitUntil;

// The other system's names for its own things, its modifier keys and their signs, and the menu bar along the top
// of its screen, which this desktop does not have.
const QRegularExpression& otherSystemWords() {
    static const QRegularExpression words(
        QStringLiteral("\\b(macOS|Macs?|Finder|Mission Control|Spotlight|Launchpad|System Settings|Exposé|"
                       "Liquid Glass|Night Shift|SF [Ss]ymbols?|Option|Command|[Mm]enu [Bb]ar)\\b|[⌘⌥⌃]|"
                       "\\b[Nn]ative [Dd]ock\\b|\\bsystem Dock\\b"));
    return words;
}

QString plain(const QString& text, Qt::TextFormat format) {
    if (format == Qt::RichText || (format == Qt::AutoText && Qt::mightBeRichText(text)))
        return QTextDocumentFragment::fromHtml(text).toPlainText();
    return text;
}

// Every text a user can read on the widgets of `root` that are on screen: labels, buttons, choices, fields, tips
// and the names that assistive technology reads.
QStringList shownTexts(const QWidget& root) {
    QStringList texts{root.windowTitle()};
    for (const QWidget* widget : root.findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(&root)) continue;
        texts << widget->toolTip() << widget->accessibleName() << widget->accessibleDescription();
        if (const auto* label = qobject_cast<const QLabel*>(widget)) texts << plain(label->text(), label->textFormat());
        if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) texts << button->text();
        if (const auto* field = qobject_cast<const QLineEdit*>(widget)) texts << field->placeholderText();
        if (const auto* choices = qobject_cast<const QComboBox*>(widget))
            for (int i = 0; i < choices->count(); ++i)
                texts << choices->itemText(i);
    }
    texts.removeAll(QString());
    return texts;
}

QStringList otherSystemTexts(const QStringList& texts) {
    QStringList found;
    for (const QString& text : texts)
        if (otherSystemWords().match(text).hasMatch()) found << text;
    found.removeDuplicates();
    return found;
}

// The switches whose rows open further rows below them: on, every row that a user can reach is on screen.
const SettingsKey<bool>* const revealingSwitches[] = {
    &SettingsKeys::enableAutoHide(),
    &SettingsKeys::hideInFullscreen(),
    &SettingsKeys::avoidDockOverlap(),
    &SettingsKeys::showRunningApps(),
    &SettingsKeys::enableFileTray(),
    &SettingsKeys::enableMagnification(),
    &SettingsKeys::showProfileButton(),
    &SettingsKeys::enableKeyboardShortcuts(),
    &SettingsKeys::enableReride(),
    &SettingsKeys::hoverToActivate(),
    &SettingsKeys::enableIconGestures(),
    &SettingsKeys::enableFolderFanOut(),
    &SettingsKeys::showAppLessMinimizedWindows(),
    &SettingsKeys::quitAppWhenLastWindowClosed(),
    &SettingsKeys::nativeDockDisabled(),
    &SettingsKeys::enableAltTabWindowSwitcher(),
};

class DesktopWords : public test::X11PlatformTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        X11PlatformTest::SetUp();
        if (HasFatalFailure()) return;
        SettingsStore::write(SettingsKeys::hasCompletedOnboarding(), true);
        if (GetParam())
            for (const SettingsKey<bool>* key : revealingSwitches)
                SettingsStore::write(*key, true);
        m_translations = std::make_unique<DesktopTranslations>(platform::Backend::x11);
        m_delegate = std::make_unique<AppDelegate>(*m_platform);
        AppDelegate::setApplicationDelegate(m_delegate.get());
        // The catalog asks the system of this test: the window hands its platform over only once per run.
        SettingsSearchCatalog::setPlatform(m_platform.get());
    }
    void TearDown() override {
        SettingsSearchCatalog::setPlatform(nullptr);
        AppDelegate::setApplicationDelegate(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_delegate.reset();
        m_translations.reset();
        X11PlatformTest::TearDown();
    }

    static tunewell::SettingsWindow* window() {
        return settingsWindowManager() ? settingsWindowManager()->window() : nullptr;
    }
    static SettingsView* view() { return window() ? qobject_cast<SettingsView*>(window()->content()) : nullptr; }

    test::TemporarySettingsStore m_store;
    std::unique_ptr<DesktopTranslations> m_translations;
    std::unique_ptr<AppDelegate> m_delegate;
};

TEST_P(DesktopWords, no_page_and_no_search_row_names_the_other_desktop_system) {
    ASSERT_EQ(m_translations->loadedCatalogues(), QStringList{DesktopTranslations::desktopEnglishCatalogue()});
    openSettingsWindow(std::nullopt, false);
    ASSERT_TRUE(waitUntil([] { return window() && window()->isVisible() && view(); }));

    // The sidebar is what the user can open: every page of it, in turn.
    const tunewell::SettingsSidebar* sidebar = view()->kitView().sidebar();
    QList<qint64> pages;
    QStringList initializerKeys;
    QString initializerText;
    for (const tunewell::SettingsTab& tab : sidebar->tabs())
        pages << tab.id;
    ASSERT_GE(pages.size(), 10);
    EXPECT_FALSE(pages.contains(15)) << "Reride rides an app switcher X11 does not have";
    for (const qint64 page : pages) {
        openSettingsWindow(int(page), false);
        ASSERT_TRUE(waitUntil([&] {
            return view() && view()->kitView().currentPage() == page && view()->kitView().page() &&
                   view()->kitView().page()->isVisible();
        })) << "page "
            << page;
        QCoreApplication::processEvents();
        const QStringList found = otherSystemTexts(shownTexts(*window()));
        EXPECT_TRUE(found.isEmpty()) << "page " << page << ":\n" << found.join(u'\n').toStdString();
        for (const tunewell::SettingsPicker* picker : window()->findChildren<tunewell::SettingsPicker*>())
            if (tunewell::settingsSearchTargetOf(picker) == QLatin1String("interactions.keyboardInitializer")) {
                initializerKeys = picker->optionTexts();
                initializerText = picker->description();
            }
    }
    // The keys by the names this desktop prints on them, and the advice names the choice as the picker does.
    EXPECT_EQ(initializerKeys, (QStringList{"Alt", "Ctrl", "Super", "Shift"}));
    EXPECT_TRUE(initializerText.contains(QLatin1String("Set it to Super to switch with Super-Tab")))
        << initializerText.toStdString();

    // Each row search can offer here, whatever the settings: its title, its description and its section.
    ASSERT_TRUE(waitUntil([] { return !view()->searchItems().empty(); }));
    QStringList rows;
    int offered = 0;
    for (const tunewell::SettingsSearchItem& item : view()->searchItems()) {
        if (!SettingsSearchCatalog::isOffered(item)) continue;
        ++offered;
        for (const QString& text :
             otherSystemTexts(QStringList{item.title, item.description, item.section.value_or(QString())}))
            rows << item.id + QStringLiteral(": ") + text;
    }
    EXPECT_GT(offered, 100);
    EXPECT_TRUE(rows.isEmpty()) << rows.join(u'\n').toStdString();
    // Nothing here gives trackpad feedback, and X11 has no hidden space to park a window in: those rows could
    // change nothing.
    const QStringList inert{QStringLiteral("interactions.hapticFeedback"), QStringLiteral("interactions.hoverHaptics"),
                            QStringLiteral("interactions.hideActiveWindow")};
    qsizetype withheld = 0;
    for (const tunewell::SettingsSearchItem& item : view()->searchItems())
        if (inert.contains(item.id)) {
            ++withheld;
            EXPECT_FALSE(SettingsSearchCatalog::isReachable(item)) << item.id.toStdString();
        }
    EXPECT_EQ(withheld, inert.size());
}

INSTANTIATE_TEST_SUITE_P(Settings, DesktopWords, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "EveryRowOpen" : "Defaults"); });

} // namespace
} // namespace quayline
