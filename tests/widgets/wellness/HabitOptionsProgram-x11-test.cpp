// The habit tracker's pane on the Stacks page of the built program: a habit added there becomes a row of the panel
// the tile opens. Every habit is stored done today, so that each row shows its green tick.

#include "widgets/clocks/StackOptionsRun.h"

#include <QDate>

namespace quayline::test {
namespace {

const QColor green(52, 199, 89);

class HabitOptionsRun : public StackOptionsRun {
protected:
    // The panel's window: one of ours that the tile's click brought, once it shows.
    std::optional<QRect> openPanel(const QRect& tile) {
        const QList<quint32> before = windowsOfQuayline(session(), true);
        std::optional<QRect> panel;
        if (!clickAt(session(), tile.center())) return std::nullopt;
        waitUntil(
            [&] {
                for (const quint32 shown : windowsOfQuayline(session(), true))
                    if (!before.contains(shown))
                        if (const auto geometry = geometryOf(session(), shown);
                            geometry && geometry->frame.height() >= 200)
                            panel = geometry->frame;
                return panel.has_value();
            },
            helperStartTimeout);
        return panel;
    }
    // The panel's rows told by their green ticks at the leading end (the day's ring heads the trailing end): the runs
    // of screen lines with green in the panel's leading third.
    int tickedRows(const QRect& panel) const {
        const QImage shot = grabFramebuffer(session()).copy(panel);
        int rows = 0, run = 0;
        for (int y = 0; y <= shot.height(); ++y) {
            const bool ticked =
                y < shot.height() && colourCount(shot, QRect(0, y, shot.width() / 3, 1), green, 30) >= 2;
            if (!ticked && run >= 8) ++rows;
            run = ticked ? run + 1 : 0;
        }
        return rows;
    }
    // The rows settled: two looks agree.
    int settledRows(const QRect& panel) const {
        int now = -1, last = -2;
        waitUntil([&] {
            now = tickedRows(panel);
            const bool steady = now > 0 && now == last;
            last = now;
            return steady;
        }, helperStartTimeout);
        return now;
    }
    // The text fields of the list, white inside, below the lit `row` in `shot`, down the card's middle: their centres.
    static QList<QPoint> fieldsBelow(const QImage& shot, const QRect& row) {
        const int x = row.center().x();
        QList<QPoint> found;
        int run = 0;
        for (int y = row.bottom() + 1; y <= shot.height(); ++y) {
            const QRgb pixel = y < shot.height() ? shot.pixel(x, y) : 0;
            const bool white = qRed(pixel) >= 250 && qGreen(pixel) >= 250 && qBlue(pixel) >= 250;
            if (!white && run >= 12) found << QPoint(x, y - run / 2 - 1);
            run = white ? run + 1 : 0;
        }
        return found;
    }
    // Whether the field at `field` wears the accent frame of the keyboard focus.
    static bool hasFocusFrame(const QImage& shot, const QRect& row, const QPoint& field) {
        int accent = 0;
        for (int y = std::max(0, field.y() - 14); y <= std::min(shot.height() - 1, field.y() + 14); ++y)
            for (int x = row.left(); x <= row.right() && x < shot.width(); ++x)
                accent += isAccent(shot.pixel(x, y));
        return accent >= 400;
    }
    // The list's Add button below its last field: its dark label down the card's middle.
    static std::optional<QPoint> addButtonBelow(const QImage& shot, const QPoint& lastField) {
        for (int y = lastField.y() + 12; y < shot.height(); ++y)
            for (int x = lastField.x() - 40; x <= lastField.x() + 40; ++x)
                if (qGray(shot.pixel(x, y)) < 100) return QPoint(lastField.x(), y + 4);
        return std::nullopt;
    }
};

TEST_F(HabitOptionsRun, a_habit_added_on_the_stacks_page_becomes_a_row_of_the_panel) {
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    ASSERT_NO_FATAL_FAILURE(launchWithWidget(
        QStringLiteral("habitTracker"), {},
        QStringLiteral(", 'builtInWidget.%1.habits': b'{\"done\": {\"%2\": [\"Exercise\", \"Read\", \"Meditate\", "
                       "\"Stretch\"]}}'")
            .arg(QLatin1String(instanceId), today)));
    QRect tile = firstTile();
    ASSERT_FALSE(tile.isEmpty()) << "the dock did not come to rest";
    std::optional<QRect> panel = openPanel(tile);
    ASSERT_TRUE(panel.has_value()) << "the tile opened no panel";
    EXPECT_EQ(settledRows(*panel), 3) << "the three habits a new tracker starts with";
    ASSERT_TRUE(clickAt(session(), tile.center()));
    ASSERT_TRUE(waitUntil([&] { return tickedRows(*panel) == 0; }, helperStartTimeout)) << "the panel stayed";

    QRect inside, row;
    quint32 settingsWindow = 0;
    ASSERT_NO_FATAL_FAILURE(openTheStacksPane(inside, row, settingsWindow));
    const auto shot = [&] { return grabFramebuffer(session()).copy(inside); };
    const QList<QPoint> fields = settledLook([&] { return fieldsBelow(shot(), row); });
    ASSERT_EQ(fields.size(), 3) << "the list does not show its three habits";
    const std::optional<QPoint> add = addButtonBelow(shot(), fields.back());
    ASSERT_TRUE(add.has_value()) << "no Add button under the list";
    ASSERT_TRUE(clickAt(session(), inside.topLeft() + *add));
    // Clicked once the page holds still: the card grows under the pointer as the new field comes.
    QList<QPoint> grown, before;
    QImage last;
    ASSERT_TRUE(waitUntil(
        [&] {
            const QImage now = shot();
            grown = fieldsBelow(now, row);
            const bool steady = atRest(now, last) && grown.size() == 4 && grown == before;
            last = now;
            before = grown;
            return steady;
        },
        helperStartTimeout))
        << "Add gave no new field";
    ASSERT_TRUE(clickAt(session(), inside.topLeft() + grown.back()));
    ASSERT_TRUE(waitUntil([&] { return hasFocusFrame(shot(), row, grown.back()); }, helperStartTimeout))
        << "the new field did not take the keyboard";
    ASSERT_TRUE(xdotool({QStringLiteral("type"), QStringLiteral("Stretch")}));
    static const QRegularExpression added(QStringLiteral(R"re("Meditate"\s*,\s*"Stretch"\s*\])re"));
    ASSERT_TRUE(waitUntil([&] { return storedStacks().contains(added); }, helperStartTimeout))
        << storedStacks().toStdString();
    ASSERT_NO_FATAL_FAILURE(closeTheWindow(settingsWindow));

    tile = firstTile();
    ASSERT_FALSE(tile.isEmpty());
    panel = openPanel(tile);
    ASSERT_TRUE(panel.has_value()) << "the tile opened no panel";
    EXPECT_EQ(settledRows(*panel), 4) << "the new habit is no row of the panel";
    EXPECT_EQ(m_quayline.state(), QProcess::Running);
}

} // namespace
} // namespace quayline::test
