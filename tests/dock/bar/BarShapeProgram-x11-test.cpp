// The quayline program without a compositing manager, whose dock window is cut to what its bar draws: with the
// pointer on an icon, the icons grown past the bar and the name label above them stand on the desktop's own colour,
// with no box of the window's colour about them, and the bar's resting top draws no line across the grown icons;
// once the pointer has gone the desktop shows again everywhere above the bar.

#include "support/ProgramDock.h"
#include "support/ProgramDockTest.h"
#include "support/ScreenGrab.h"
#include "support/WaitUntil.h"

#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <sstream>

namespace quayline {
namespace {

using Manager = test::XvfbSession::Options::Manager;
using test::waitUntil;

// The desktop's colour, which no part of the dock has.
const QColor desktop(0x30, 0x70, 0xa0);
const QList<QColor> iconColours{QColor(0xe0, 0x20, 0x20), QColor(0x20, 0xc0, 0x40), QColor(0xe0, 0xa0, 0x00)};

bool isColour(QRgb pixel, const QColor& colour, int tolerance = 24) {
    return std::abs(qRed(pixel) - colour.red()) <= tolerance && std::abs(qGreen(pixel) - colour.green()) <= tolerance &&
           std::abs(qBlue(pixel) - colour.blue()) <= tolerance;
}

std::string describe(const QRect& r) {
    std::ostringstream out;
    out << r.width() << "x" << r.height() << "+" << r.x() << "+" << r.y();
    return out.str();
}

std::string describe(QRgb pixel) {
    std::ostringstream out;
    out << "(" << qRed(pixel) << ", " << qGreen(pixel) << ", " << qBlue(pixel) << ")";
    return out.str();
}

// A disc of one colour on a clear square: the corners of the square are no part of the icon.
QString discIconFile(const QString& folder, int index) {
    QImage picture(128, 128, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(iconColours[index]);
        painter.drawEllipse(QRectF(0, 0, 128, 128));
    }
    const QString path = folder + QStringLiteral("/disc%1.png").arg(index);
    return picture.save(path) ? path : QString();
}

class BarShapeProgramX11Test : public test::ProgramDockTest {
protected:
    static void startUnder(Manager manager, bool managerCompositor = true) {
        test::XvfbSession::Options options;
        options.manager = manager;
        options.managerCompositor = managerCompositor;
        startSession(options);
    }

    void magnifiedIconsAndTheirLabelShowOnTheDesktop();

    bool pointAt(QPoint point) const {
        return session()
            .run(QStringLiteral("xdotool"),
                 {QStringLiteral("mousemove"), QString::number(point.x()), QString::number(point.y())})
            .has_value();
    }

    QTemporaryDir m_scratch;
};

void BarShapeProgramX11Test::magnifiedIconsAndTheirLabelShowOnTheDesktop() {
    ASSERT_TRUE(m_scratch.isValid());
    ASSERT_TRUE(session().run(QStringLiteral("xsetroot"), {QStringLiteral("-solid"), desktop.name()}));
    ASSERT_TRUE(pointAt(QPoint(640, 100)));
    QJsonArray pinned;
    for (int i = 0; i < iconColours.size(); ++i) {
        const QString icon = discIconFile(m_scratch.path(), i);
        ASSERT_FALSE(icon.isEmpty());
        // A separator between the first disc and the second.
        if (i == 1) pinned.append(QJsonObject{{"separator", QJsonObject{{"id", QStringLiteral("between")}}}});
        pinned.append(QJsonObject{{"url", QJsonObject{{"urlString", QStringLiteral("https://example.org/%1").arg(i)},
                                                      {"name", QStringLiteral("Example %1").arg(i)},
                                                      {"customIconPath", icon}}}});
    }
    const QString window = launch(test::defaultProfileEntry(pinned));
    ASSERT_FALSE(window.isEmpty());

    // At rest: the bar with the three discs on it.
    std::optional<QRect> bar;
    QImage screen;
    QList<QRect> resting;
    ASSERT_TRUE(waitUntil(
        [&] {
            if (!test::waitForSettledBarAndScreen(session(), window, bar, screen)) return false;
            resting.clear();
            for (const QColor& colour : iconColours)
                resting.append(test::colourBounds(screen, *bar, colour));
            return std::none_of(resting.begin(), resting.end(), [](const QRect& r) { return r.width() < 20; });
        },
        test::helperStartTimeout))
        << "the icons do not show on the bar";
    for (int x = 0; x < screen.width(); x += 40)
        ASSERT_TRUE(isColour(screen.pixel(x, bar->top() - 60), desktop, 4)) << "the desktop above the bar, at " << x;

    // The pointer on the middle disc: it grows past the bar, its neighbours less, and its name shows above it.
    ASSERT_TRUE(pointAt(resting[1].center()));
    const QRect span = resting.front().united(resting.back()).adjusted(-80, 0, 80, 0);
    QList<QRect> grown;
    QRect label;
    const auto look = [&] {
        screen = test::grabRootWindow(session());
        if (screen.isNull()) return false;
        grown.clear();
        for (const QColor& colour : iconColours)
            grown.append(test::colourBounds(screen, QRect(span.left(), 0, span.width(), bar->bottom()), colour));
        // The label: the topmost rows above the bar that are not all the desktop, down to one that is.
        label = QRect();
        for (int y = 0; y < bar->top(); ++y) {
            QRect row;
            for (int x = span.left(); x <= span.right(); ++x)
                if (!isColour(screen.pixel(x, y), desktop, 4)) row |= QRect(x, y, 1, 1);
            if (row.isEmpty() && !label.isEmpty()) break;
            label |= row;
        }
        return grown[1].height() > resting[1].height() * 5 / 4 && grown[1].top() < bar->top() && !label.isEmpty() &&
               label.bottom() < grown[1].top();
    };
    // Looked at until two looks agree: the growth and the label's fade have ended.
    QImage previous;
    ASSERT_TRUE(waitUntil(
        [&] {
            const QImage before = previous;
            if (!look()) return false;
            previous = screen;
            return screen == before;
        },
        test::helperStartTimeout))
        << "the middle icon " << describe(grown.value(1)) << " at rest " << describe(resting[1]) << ", the label "
        << describe(label);
    const auto keep = [&](const char* name) {
        screen.save(QDir::temp().filePath(QStringLiteral("bar-shape-%1.png").arg(QLatin1String(name))));
    };

    for (int i = 0; i < iconColours.size(); ++i) {
        const QRect disc = grown[i];
        if (disc.top() >= bar->top()) continue; // not grown past the bar
        // Above the bar the corners of the disc's square, and what lies over the disc up to the label, are the
        // desktop.
        const int inset = std::max(2, disc.width() / 12);
        for (const QPoint corner : {disc.topLeft() + QPoint(inset, inset), disc.topRight() + QPoint(-inset, inset)})
            if (const QRgb pixel = screen.pixel(corner); corner.y() < bar->top() && !isColour(pixel, desktop, 8))
                ADD_FAILURE() << "icon " << i << " " << describe(disc) << ": " << describe(pixel) << " at the corner "
                              << corner.x() << "," << corner.y() << " of its square, not the desktop";
        // (Past the antialiased edge, which may take the window's colour in.)
        for (int y = disc.top() - 3; y > std::max(label.bottom(), disc.top() - 40); --y)
            if (const QRgb pixel = screen.pixel(disc.center().x(), y); !isColour(pixel, desktop, 8)) {
                ADD_FAILURE() << "icon " << i << " " << describe(disc) << ": " << describe(pixel) << " over it at "
                              << disc.center().x() << "," << y << ", not the desktop";
                break;
            }
        // Nothing crosses the disc, at the bar's top or elsewhere.
        for (const int x : {disc.center().x() - disc.width() / 4, disc.center().x(), disc.center().x() + disc.width() / 4})
            for (int y = disc.top() + disc.height() / 6; y <= disc.bottom() - disc.height() / 6; ++y)
                if (const QRgb pixel = screen.pixel(x, y); !isColour(pixel, iconColours[i], 40)) {
                    ADD_FAILURE() << "icon " << i << " " << describe(disc) << ": " << describe(pixel) << " across it at "
                                  << x << "," << y << " (the bar's top at " << bar->top() << ")";
                    break;
                }
    }
    // The separator between the first two discs: above the bar at most its own thin line, never a box around it.
    QRect separator;
    for (int y = 0; y < bar->top(); ++y)
        for (int x = grown[0].right() + 3; x < grown[1].left() - 2; ++x)
            if (!label.contains(x, y) && !isColour(screen.pixel(x, y), desktop, 8)) separator |= QRect(x, y, 1, 1);
    EXPECT_LE(separator.width(), 6) << "beside the separator, above the bar: " << describe(separator);

    // The label is a rounded pill above the middle icon: the corners of its rectangle show the desktop.
    EXPECT_GT(label.width(), label.height()) << "the label " << describe(label);
    EXPECT_TRUE(label.left() < grown[1].center().x() && grown[1].center().x() < label.right())
        << "the label " << describe(label) << " is not over the middle icon " << describe(grown[1]);
    for (const QPoint corner : {label.topLeft(), label.topRight(), label.bottomLeft(), label.bottomRight()})
        if (const QRgb pixel = screen.pixel(corner); !isColour(pixel, desktop, 8))
            ADD_FAILURE() << "the label " << describe(label) << ": " << describe(pixel) << " at its corner "
                          << corner.x() << "," << corner.y();
    if (HasFailure()) keep("magnified");

    // Away from the dock: above the bar the desktop shows again.
    ASSERT_TRUE(pointAt(QPoint(640, 100)));
    QRect left;
    EXPECT_TRUE(waitUntil(
        [&] {
            screen = test::grabRootWindow(session());
            if (screen.isNull()) return false;
            left = QRect();
            for (int y = 0; y < bar->top(); ++y)
                for (int x = 0; x < screen.width(); ++x)
                    if (!isColour(screen.pixel(x, y), desktop, 4)) left |= QRect(x, y, 1, 1);
            return left.isEmpty();
        },
        test::helperStartTimeout))
        << "above the bar " << describe(left) << " is not the desktop";
    if (!left.isEmpty()) keep("after");
}

class BarShapeUnderOpenboxX11Test : public BarShapeProgramX11Test {
public:
    static void SetUpTestSuite() { startUnder(Manager::openbox); }
};

TEST_F(BarShapeUnderOpenboxX11Test, magnified_icons_and_their_label_show_on_the_desktop_with_no_box_or_line) {
    magnifiedIconsAndTheirLabelShowOnTheDesktop();
}

class BarShapeUnderIcewmX11Test : public BarShapeProgramX11Test {
public:
    static void SetUpTestSuite() { startUnder(Manager::icewm); }
};

TEST_F(BarShapeUnderIcewmX11Test, magnified_icons_and_their_label_show_on_the_desktop_with_no_box_or_line) {
    magnifiedIconsAndTheirLabelShowOnTheDesktop();
}

class BarShapeUnderXfwm4WithoutItsCompositorX11Test : public BarShapeProgramX11Test {
public:
    static void SetUpTestSuite() { startUnder(Manager::xfwm4, false); }
};

TEST_F(BarShapeUnderXfwm4WithoutItsCompositorX11Test,
       magnified_icons_and_their_label_show_on_the_desktop_with_no_box_or_line) {
    magnifiedIconsAndTheirLabelShowOnTheDesktop();
}

class BarShapeUnderFluxboxX11Test : public BarShapeProgramX11Test {
public:
    static void SetUpTestSuite() { startUnder(Manager::fluxbox); }
};

TEST_F(BarShapeUnderFluxboxX11Test, magnified_icons_and_their_label_show_on_the_desktop_with_no_box_or_line) {
    magnifiedIconsAndTheirLabelShowOnTheDesktop();
}

} // namespace
} // namespace quayline
