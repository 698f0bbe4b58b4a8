/*
 * Checks the detail view of a marketplace widget and the sheet that holds it. Tables cover how
 * flags and the required feature level choose the footer, and how entry fields become facts;
 * single tests cover clicks, keys, closing and the live preview. The tests reach the view's parts
 * by object name, so renaming a part breaks them even when the screen looks the same. Flags come
 * in through the constructor or later through setFlags, and the footer has to follow both.
 */
#include "widgets/framework/marketplace/MarketplaceWidgetDetailView.h"

#include "MarketplaceBundles.h"
#include "settings/store/SettingsStore.h"
#include "support/WaitUntil.h"
#include "tunewell/SettingsNote.h"
#include "tunewell/SettingsPrimaryButton.h"
#include "tunewell/SettingsSecondaryButton.h"
#include "widgets/framework/WidgetTintedFace.h"
#include "widgets/framework/marketplace/MarketplaceWidgetDetailSheet.h"
#include "widgets/framework/marketplace/MarketplaceWidgetStatusLabel.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace quayline {
namespace {

using Flags = MarketplaceWidgetDetailView::Flags;
using Kind = MarketplaceWidgetActionState::Kind;

// Without a level the entry asks nothing of the client. The footer cases also use 2, which brings
// no client warning, and 3, which does.
MarketplaceWidgetEntry entry(std::optional<int> level = std::nullopt) {
    MarketplaceWidgetEntry widget;
    widget.id = QStringLiteral("com.example.ticker");
    widget.name = QStringLiteral("Ticker <b>bold</b>");
    widget.author = QStringLiteral("Ada");
    widget.description = QStringLiteral("Shows prices.");
    widget.iconSymbol = QStringLiteral("chart.line.uptrend.xyaxis");
    widget.bundleFilename = QStringLiteral("Ticker.bundle.zip");
    widget.sha256 = QString(64, u'a');
    widget.requiresFeatureLevel = level;
    return widget;
}

// The footer's buttons in order, by name, with a mark for disabled ("-") and busy ("*") ones.
QStringList footerButtons(const MarketplaceWidgetDetailView& view) {
    QStringList shown;
    // findChildren walks the object tree, so the order of the result is the order of parenting and
    // not the position on screen. The expected lists therefore fix that order as well.
    for (QAbstractButton* button : view.findChildren<QAbstractButton*>()) {
        // Only a named button counts as part of the footer, so a new footer button needs an object
        // name before these cases can see it.
        if (button->objectName().isEmpty()) continue;
        QString mark = button->objectName();
        if (!button->isEnabled()) mark += u'-';
        const auto* primary = qobject_cast<tunewell::SettingsPrimaryButton*>(button);
        const auto* secondary = qobject_cast<tunewell::SettingsSecondaryButton*>(button);
        // Loading is read separately from the enabled state, and the marks keep a fixed order: a
        // button both disabled and busy would read "tryIt-*". The cases expect "install*" without
        // a dash, so a busy button stays enabled and has to ignore clicks by itself.
        if ((primary && primary->isLoading()) || (secondary && secondary->isLoading())) mark += u'*';
        shown << mark;
    }
    return shown;
}

// What the main action shows: a button's title, or the status label's state.
QString mainAction(const MarketplaceWidgetDetailView& view) {
    // The label is looked for first, so a view that had both a label and an install button would
    // report the label. A kind without a case here would fall through to the button search.
    if (auto* status = view.findChild<MarketplaceWidgetStatusLabel*>(QStringLiteral("status"))) {
        switch (status->state().kind) {
        case Kind::installed:
            return QStringLiteral("status:installed");
        case Kind::requiresAppUpdate:
            return QStringLiteral("status:requiresAppUpdate");
        case Kind::onTrial:
            return QStringLiteral("status:onTrial");
        case Kind::install:
            return QStringLiteral("status:install");
        }
    }
    // The install button has another name during a try-out, so both are tried. The first one found
    // gives the title, such as "Get" or "Update".
    for (const char* name : {"install", "installFromTrial"})
        if (auto* button = view.findChild<QAbstractButton*>(QLatin1String(name))) return button->text();
    // With neither label nor button the result is empty. It matches no footer case, since each of
    // them expects some text.
    return {};
}

// One footer case. The buttons are written in the notation of footerButtons, so "tryIt-" is a
// disabled button and "install*" a busy one.
struct FooterCase {
    const char* name;
    Flags flags;
    std::optional<int> level;
    QStringList buttons;
    QString main;
    bool trialNote;
    bool clientWarning;
    friend void PrintTo(const FooterCase& row, std::ostream* out) { *out << row.name; }
};

// The fixture supplies the GoogleTest base class, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class MarketplaceWidgetDetailFooterTest : public test::MarketplaceFixture,
                                          public ::testing::WithParamInterface<FooterCase> {};

TEST_P(MarketplaceWidgetDetailFooterTest, the_flags_choose_the_buttons_and_the_main_action) {
    const FooterCase& row = GetParam();
    // No actions and no live preview function are passed, because these cases only look at the
    // footer and click nothing.
    MarketplaceWidgetDetailView view(entry(row.level), row.flags, {}, marketplace, 44, {});
    EXPECT_EQ(footerButtons(view), row.buttons);
    EXPECT_EQ(mainAction(view), row.main);
    // findChild also returns hidden widgets, so a note that is not expected must be absent from
    // the tree; hiding it would not pass.
    EXPECT_EQ(bool(view.findChild<tunewell::SettingsNote*>(QStringLiteral("trialNote"))), row.trialNote);
    EXPECT_EQ(bool(view.findChild<tunewell::SettingsNote*>(QStringLiteral("clientWarning"))), row.clientWarning);
    // The try-out flag alone decides this. A running install without a try-out still lets the view
    // be dismissed.
    EXPECT_EQ(view.isDismissible(), !row.flags.isOnTrial);
}

// Flags: installed, update, installing, on trial, trial loading.
INSTANTIATE_TEST_SUITE_P(
    Cases, MarketplaceWidgetDetailFooterTest,
    ::testing::Values(
        FooterCase{"not_installed",
                   {false, false, false, false, false},
                   {},
                   {"close", "tryIt", "install"},
                   "Get",
                   false,
                   false},
        FooterCase{
            "installing", {false, false, true, false, false}, {}, {"close", "tryIt-", "install*"}, "Get", false, false},
        FooterCase{"trial_loading",
                   {false, false, false, false, true},
                   2,
                   {"close", "tryIt*", "install-"},
                   "Get",
                   false,
                   false},
        FooterCase{"installed", {true, false, false, false, false}, {}, {"close"}, "status:installed", false, false},
        FooterCase{"installed_with_update",
                   {true, true, false, false, false},
                   {},
                   {"close", "install"},
                   "Update",
                   false,
                   false},
        FooterCase{"installed_with_update_needing_a_newer_client",
                   {true, true, false, false, false},
                   3,
                   {"close", "install"},
                   "Update",
                   false,
                   true},
        FooterCase{"needs_a_newer_client",
                   {false, false, false, false, false},
                   3,
                   {"close", "tryIt-"},
                   "status:requiresAppUpdate",
                   false,
                   true},
        FooterCase{
            "on_trial", {false, false, false, true, false}, {}, {"endTrial", "installFromTrial"}, "Get", true, false},
        FooterCase{"on_trial_while_installing",
                   {false, false, true, true, false},
                   {},
                   {"endTrial-", "installFromTrial*"},
                   "Get",
                   true,
                   false}),
    [](const auto& info) { return std::string(info.param.name); });

class MarketplaceWidgetDetailViewTest : public test::MarketplaceFixture {};

TEST_F(MarketplaceWidgetDetailViewTest, try_it_explains_itself_and_each_button_runs_its_own_action) {
    QStringList ran;
    // The actions are filled in by position, and each string names the slot it stands in.
    // Reordering the members of Actions would make the wrong strings appear in the list checked
    // below.
    MarketplaceWidgetDetailView::Actions actions{[&] { ran << "install"; }, [&] { ran << "startTrial"; },
                                                 [&] { ran << "endTrial"; }, [&] { ran << "installFromTrial"; },
                                                 [&] { ran << "close"; }};
    MarketplaceWidgetDetailView view(entry(), {}, actions, marketplace, 44, {});
    auto* tryIt = view.findChild<QAbstractButton*>(QStringLiteral("tryIt"));
    ASSERT_TRUE(tryIt);
    EXPECT_EQ(tryIt->toolTip(), QStringLiteral("Add this widget to your dock temporarily without installing it"));
    for (const char* name : {"close", "tryIt", "install"})
        view.findChild<QAbstractButton*>(QLatin1String(name))->click();
    // From here on the buttons are looked up by name again after each change of flags, so no
    // pointer from an earlier footer is used.
    view.setFlags({false, false, true, false, false});
    // A busy Get takes no second click.
    view.findChild<QAbstractButton*>(QStringLiteral("install"))->click();
    view.setFlags({false, false, false, true, false});
    for (const char* name : {"endTrial", "installFromTrial"})
        view.findChild<QAbstractButton*>(QLatin1String(name))->click();
    // The first three entries come from the first loop, where tryIt runs startTrial. The click on
    // the busy button adds nothing; otherwise a second "install" would stand before "endTrial".
    EXPECT_EQ(ran, (QStringList{"close", "startTrial", "install", "endTrial", "installFromTrial"}));

    // Level 3 is beyond this client, so the tooltip gives the reason why the button is disabled
    // instead of explaining what it does.
    MarketplaceWidgetDetailView outdated(entry(3), {}, {}, marketplace, 44, {});
    EXPECT_EQ(outdated.findChild<QAbstractButton*>(QStringLiteral("tryIt"))->toolTip(),
              QStringLiteral("This widget requires a newer version of Quayline Pro"));
}

// A field that is not given differs from one given empty: missing orientations read as both
// layouts, while an empty list reads as "None".
struct FactCase {
    const char* name;
    std::optional<QStringList> orientations;
    std::optional<int> maxSlotSpan;
    std::optional<qint64> bundleSize;
    QString layouts;
    QString size;
    QString download; // empty: no Download fact
    friend void PrintTo(const FactCase& row, std::ostream* out) { *out << row.name; }
};

class MarketplaceWidgetDetailFactsTest : public test::MarketplaceFixture,
                                         public ::testing::WithParamInterface<FactCase> {};

QString factValue(const QWidget& view, const QString& label) {
    const QWidget* fact = view.findChild<QWidget*>(QStringLiteral("fact:") + label);
    // A missing fact gives a null string, which QString treats as equal to an empty one. That is
    // how a row with "" for the download expects no such fact.
    if (!fact) return {};
    return fact->findChild<QLabel*>(QStringLiteral("value"))->text();
}

TEST_P(MarketplaceWidgetDetailFactsTest, the_facts_read_the_entry) {
    const FactCase& row = GetParam();
    MarketplaceWidgetEntry widget = entry();
    widget.orientations = row.orientations;
    widget.maxSlotSpan = row.maxSlotSpan;
    widget.bundleSize = row.bundleSize;
    MarketplaceWidgetDetailView view(widget, {}, {}, marketplace, 44, {});
    EXPECT_EQ(factValue(view, QStringLiteral("Layouts")), row.layouts);
    EXPECT_EQ(factValue(view, QStringLiteral("Size")), row.size);
    // Sizes use decimal units: 1234567 bytes divided by 1000000 reads "1.2 MB", and 48000 divided
    // by 1000 reads "48 KB".
    EXPECT_EQ(factValue(view, QStringLiteral("Download")), row.download);
}

// Orientation names are case-sensitive, so "Horizontal" counts as unknown, and the text keeps its
// own order whatever the order of the list. Spans are held within 1 to 3: 0 reads as Small and 7
// as Large, while a missing span reads like 2, Medium.
INSTANTIATE_TEST_SUITE_P(
    Cases, MarketplaceWidgetDetailFactsTest,
    ::testing::Values(
        FactCase{"nothing_given", {}, {}, {}, "Horizontal and Vertical", "Up to Medium", ""},
        FactCase{"both_orientations", QStringList{"vertical", "horizontal"}, 1, 532, "Horizontal and Vertical",
                 "Up to Small", "532 bytes"},
        FactCase{"only_horizontal", QStringList{"horizontal"}, 2, 1234567, "Horizontal", "Up to Medium", "1.2 MB"},
        FactCase{"only_vertical", QStringList{"vertical"}, 3, 48000, "Vertical", "Up to Large", "48 KB"},
        FactCase{"neither_known", QStringList{"Horizontal", "diagonal"}, 0, {}, "None", "Up to Small", ""},
        FactCase{"span_above_three", QStringList{}, 7, {}, "None", "Up to Large", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MarketplaceWidgetDetailViewTest, texts_from_the_catalogue_are_shown_as_plain_text) {
    MarketplaceWidgetDetailView view(entry(), {}, {}, marketplace, 44, {});
    for (const char* name : {"name", "author", "description"})
        EXPECT_EQ(view.findChild<QLabel*>(QLatin1String(name))->textFormat(), Qt::PlainText) << name;
    // The tags must come through unchanged, so the view may neither interpret nor strip them.
    EXPECT_EQ(view.findChild<QLabel*>(QStringLiteral("name"))->text(), QStringLiteral("Ticker <b>bold</b>"));
}

TEST_F(MarketplaceWidgetDetailViewTest, escape_and_the_close_button_leave_the_sheet_open_during_a_try_out) {
    int dismissed = 0;
    // The pointer is kept because the flags are changed below while the sheet is open.
    auto* view = new MarketplaceWidgetDetailView(entry(), {false, false, false, true, false}, {}, marketplace, 44, {});
    MarketplaceWidgetDetailSheet sheet(view, nullptr, [&] { ++dismissed; });
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    EXPECT_GE(sheet.width(), 560);
    EXPECT_GE(sheet.height(), 520);
    QTest::keyClick(&sheet, Qt::Key_Escape);
    // QWidget::close returns false when the close event is refused. This covers closing through
    // the window itself, next to the Escape key, and neither way may run the dismiss callback.
    EXPECT_FALSE(sheet.close());
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_EQ(dismissed, 0);

    // Default flags end the try-out. The same open sheet must now obey Escape, so it has to ask
    // the view at the time of the key press and not only when it is built. The callback then runs
    // exactly once.
    view->setFlags({});
    QTest::keyClick(&sheet, Qt::Key_Escape);
    EXPECT_FALSE(sheet.isVisible());
    EXPECT_EQ(dismissed, 1);
}

// In a QDialog, Return presses the default button, and a QPushButton placed in one is auto-default
// unless told otherwise. Without that being turned off, Return could start an install or end a
// try-out.
TEST_F(MarketplaceWidgetDetailViewTest, return_in_the_sheet_presses_no_button) {
    QStringList ran;
    MarketplaceWidgetDetailView::Actions actions{[&] { ran << "install"; }, [&] { ran << "startTrial"; },
                                                 [&] { ran << "endTrial"; }, [&] { ran << "installFromTrial"; },
                                                 [&] { ran << "close"; }};
    auto* view = new MarketplaceWidgetDetailView(entry(), {}, actions, marketplace, 44, {});
    MarketplaceWidgetDetailSheet sheet(view, nullptr, [] {});
    sheet.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
    // The two sets of flags give different footers, so the buttons that appear after a change are
    // checked as well as the first ones.
    for (const Flags& flags : {Flags{}, Flags{false, false, false, true, false}}) {
        view->setFlags(flags);
        QTest::keyClick(&sheet, Qt::Key_Return);
        // Qt reports the keypad's Enter as a key of its own, so both have to be sent.
        QTest::keyClick(&sheet, Qt::Key_Enter);
        for (QPushButton* button : view->findChildren<QPushButton*>()) {
            if (button->objectName().isEmpty()) continue;
            EXPECT_FALSE(button->isDefault()) << button->objectName().toStdString();
            EXPECT_FALSE(button->autoDefault()) << button->objectName().toStdString();
        }
    }
    EXPECT_EQ(ran, QStringList());
    EXPECT_TRUE(sheet.isVisible());
}

TEST_F(MarketplaceWidgetDetailViewTest, a_loaded_widget_shows_live_and_is_drawn_again_after_every_generation_change) {
    struct Call {
        QString typeId;
        int span;
        qreal extent;
        bool showsCard;
    };
    // Each drawing of a live preview adds one entry, so the size of this list counts the drawings.
    std::vector<Call> calls;
    const auto live = [&](const WidgetInstance& instance, int span, qreal extent, bool showsCard) -> QWidget* {
        calls.push_back({instance.typeId, span, extent, showsCard});
        return new QWidget;
    };
    MarketplaceWidgetEntry widget = entry();
    widget.id = test::exampleId;
    // Nothing with this id is loaded yet, so the view falls back to a tinted face and must not
    // call the live function.
    MarketplaceWidgetDetailView before(widget, {}, {}, marketplace, 44, live);
    EXPECT_TRUE(qobject_cast<WidgetTintedFace*>(before.preview()));
    EXPECT_TRUE(calls.empty());

    ASSERT_FALSE(install(QStringLiteral("HelloWidget")).isEmpty());
    // The bundle has to be installed before loading, and loaded before the next view is built, or
    // that view would find no provider and show the fallback as well.
    marketplace.loadAll();
    ASSERT_TRUE(marketplace.provider(test::exampleId));
    MarketplaceWidgetDetailView view(widget, {true, false, false, false, false}, {}, marketplace, 44, live);
    // Building the view draws the preview exactly once. The assertion also guards the indexing of
    // calls[0] below.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].typeId, test::exampleId);
    // The span is the widget's own maximum held within 1 to 3, so a maximum of 5 would be drawn at
    // 3.
    EXPECT_EQ(calls[0].span, std::clamp(marketplace.maxSlotSpan(test::exampleId), 1, 3));
    EXPECT_EQ(calls[0].extent, 44);
    EXPECT_TRUE(calls[0].showsCard);
    // The name is kept as a string and not read through the old preview, because that widget may
    // be gone after the redraw.
    const QString identity = view.preview()->objectName();
    EXPECT_TRUE(identity.startsWith(test::exampleId + u'-')) << identity.toStdString();

    marketplace.raiseGeneration();
    // The redraw need not happen inside raiseGeneration, so the test waits for the second call
    // before it looks at the preview.
    ASSERT_TRUE(test::waitUntil([&] { return calls.size() >= 2; }));
    // The name starts with the widget id and must end differently after the change, which tells
    // the new preview from the old one.
    EXPECT_NE(view.preview()->objectName(), identity);
}

} // namespace
} // namespace quayline
