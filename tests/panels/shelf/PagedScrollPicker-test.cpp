/*
 * Checks a picker panel whose rows light up from a shared paging state. A test gives the picker a
 * source holding the items and a pointer to the fixture's state, moves that state with activate,
 * setPosition and deactivate, and asks the picker which rows are selected. The picker is built
 * once through the panel host and once directly.
 */
#include "panels/shelf/PagedScrollPickerView.h"

#include "dock/magnification/PagedScrollState.h"
#include "panelhost/PanelCoordinator.h"
#include "platform/sim/SimDesktop.h"
#include "settings/store/DockControlKeys.h"
#include "settings/store/SettingsStore.h"
#include "support/TemporarySettingsStore.h"

#include <QImage>

#include <gtest/gtest.h>

namespace quayline {
namespace {

class PagedScrollPickerTest : public ::testing::Test {
protected:
    static PagedDockControlItem item(const char* id) {
        return {QString::fromLatin1(id), nullptr, QString::fromLatin1(id).toUpper(), std::nullopt};
    }
    // Declaration order matters: the settings store is built first and destroyed last, and state
    // takes its platform from desktop.
    test::TemporarySettingsStore settings;
    platform::sim::SimDesktop desktop;
    PagedScrollState state{desktop.platform()};
};

TEST_F(PagedScrollPickerTest, the_row_under_the_position_is_on_a_card_only_while_paging) {
    PanelCoordinator host(desktop.platform());
    PagedScrollPickerView::registerWith(host);
    PagedPickerPanelSource source;
    source.items = {item("a"), item("b"), item("c")};
    source.state = &state;
    // The content is made from its kind string, so registerWith has to run on this host first.
    std::unique_ptr<QWidget> made(host.makeContent(QString::fromLatin1(PagedPickerPanelSource::panelKind), source));
    auto* picker = qobject_cast<PagedScrollPickerView*>(made.get());
    ASSERT_TRUE(picker);
    ASSERT_EQ(picker->rowCount(), 3);
    EXPECT_FALSE(picker->isRowSelected(0)) << "nothing lights while the state is at rest";

    state.activate(1, 3);
    EXPECT_TRUE(picker->isRowSelected(1));
    EXPECT_FALSE(picker->isRowSelected(0));
    state.setPosition(2);
    EXPECT_TRUE(picker->isRowSelected(2));
    EXPECT_FALSE(picker->isRowSelected(1));

    picker->resize(picker->sizeHint());
    EXPECT_EQ(picker->width(), int(PagedScrollPickerView::panelWidth));
    QImage shown(picker->size(), QImage::Format_ARGB32_Premultiplied);
    // Starting from transparent, a non-zero pixel can come only from what the picker paints.
    shown.fill(Qt::transparent);
    picker->render(&shown);
    // A row's geometry is relative to its parent, so the parent's origin is mapped into the picker
    // to get image coordinates.
    const QRect row =
        picker->rowWidget(2)->geometry().translated(picker->rowWidget(2)->parentWidget()->mapTo(picker, QPoint(0, 0)));
    EXPECT_NE(shown.pixel(row.center()), 0u) << "the selected row's card is drawn";
    state.deactivate();
    EXPECT_FALSE(picker->isRowSelected(2));
}

TEST_F(PagedScrollPickerTest, items_sharing_an_id_light_together) {
    const std::vector<PagedDockControlItem> items = {item("a"), item("b"), item("a")};
    // The first match wins, and an unknown id also gives 0, so 0 alone does not prove a match.
    EXPECT_EQ(PagedScrollPickerView::rowIndex(items, QStringLiteral("a")), 0);
    EXPECT_EQ(PagedScrollPickerView::rowIndex(items, QStringLiteral("b")), 1);
    EXPECT_EQ(PagedScrollPickerView::rowIndex(items, QStringLiteral("none")), 0);
    PagedPickerPanelSource source;
    source.items = items;
    source.state = &state;
    PagedScrollPickerView picker(source);
    // Position 0 holds "a", and row 2 has the same id, so selection goes by id and not by index.
    state.activate(0, 3);
    EXPECT_TRUE(picker.isRowSelected(0));
    EXPECT_TRUE(picker.isRowSelected(2));
}

TEST_F(PagedScrollPickerTest, the_card_radius_follows_the_panel_corner_radius_down_to_six) {
    EXPECT_DOUBLE_EQ(PagedScrollPickerView::selectedCardRadius(), 12);
    SettingsStore::write(SettingsKeys::panelCornerRadius(), 14.0);
    EXPECT_DOUBLE_EQ(PagedScrollPickerView::selectedCardRadius(), 6);
}

} // namespace
} // namespace quayline
