/*
 * Turns a symbol name into a tinted picture at a requested size. The table pairs names with either
 * an SVG drawn here or an icon of the Adwaita theme; on first use it is read once into a map of
 * SVG bytes, leaving out names without a usable picture. Drawing looks the name up, renders its
 * SVG centred into a transparent image, replaces the colour and keeps the result in a cache behind
 * a lock. Icons hold a name and a colour and come back to the same drawing call for their pixels,
 * so both ways of drawing share one cache.
 */
#include "core/SymbolCatalog.h"

#include "platform/RegularFile.h"

#include <QCache>
#include <QHash>
#include <QIconEngine>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>
#include <QPixmap>
#include <QStandardPaths>
#include <QSvgRenderer>

#include <vector>

namespace quayline {

namespace {

// Our own pictures, on the 16 × 16 grid of the theme's symbolic icons, filled in one colour (holes by the
// even-odd rule, since the tint fills whatever is drawn).
constexpr const char* arrowRight =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><path d="M1.5 7h10.1L8.3 3.7l1.4-1.4L15.4 8l-5.7 5.7-1.4-1.4L11.6 9H1.5z"/></svg>)svg";
constexpr const char* arrowLeft =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><path d="M14.5 7H4.4l3.3-3.3-1.4-1.4L.6 8l5.7 5.7 1.4-1.4L4.4 9h10.1z"/></svg>)svg";
// Several names share this arrow, those of the "forward" and boxed variants among them, so a
// change here shows under each. The other three diagonal arrows repeat its path inside a rotation
// and do not follow a change made here.
constexpr const char* arrowUpRight =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><path d="M4 2v2h6.6L2.3 12.3l1.4 1.4L12 5.4V12h2V2z"/></svg>)svg";
// A processor: its body with the die inside, and pins on each side.
constexpr const char* cpu =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><path fill-rule="evenodd" d="M3 3h10v10H3zM4.5 4.5v7h7v-7zM6 6h4v4H6zM5 .5h1.5V3H5zM9.5 .5H11V3H9.5zM5 13h1.5v2.5H5zM9.5 13H11v2.5H9.5zM.5 5H3v1.5H.5zM.5 9.5H3V11H.5zM13 5h2.5v1.5H13zM13 9.5h2.5V11H13z"/></svg>)svg";
// A memory module: the board with three chips, and its contacts below.
constexpr const char* memorychip =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><path fill-rule="evenodd" d="M1 3.5h14v8H1zM3 5.5v4h2.5v-4zM6.75 5.5v4h2.5v-4zM10.5 5.5v4H13v-4zM2.5 12.5H4V14H2.5zM5.5 12.5H7V14H5.5zM9 12.5h1.5V14H9zM12 12.5h1.5V14H12z"/></svg>)svg";
// A thermometer half full: the tube with its scale, the bulb below; and the same struck through.
constexpr const char* thermometerMedium =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><path fill-rule="evenodd" d="M8 .5a2.5 2.5 0 0 1 2.5 2.5v6.3a4 4 0 1 1-5 0V3A2.5 2.5 0 0 1 8 .5zM8 2a1 1 0 0 0-1 1v7.1l-.4.3a2.5 2.5 0 1 0 2.8 0L9 10.1V3a1 1 0 0 0-1-1zM7.4 6h1.2v5.3a1.5 1.5 0 1 1-1.2 0z"/></svg>)svg";
// The glass is the same as in the plain thermometer, but the filling is left out. The slash
// belongs to the same even-odd path, so where it crosses the glass the two cancel into a gap
// instead of running together.
constexpr const char* thermometerMediumSlash =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><path fill-rule="evenodd" d="M8 .5a2.5 2.5 0 0 1 2.5 2.5v6.3a4 4 0 1 1-5 0V3A2.5 2.5 0 0 1 8 .5zM8 2a1 1 0 0 0-1 1v7.1l-.4.3a2.5 2.5 0 1 0 2.8 0L9 10.1V3a1 1 0 0 0-1-1zM1.3 2.4l1.1-1.1 12.3 12.3-1.1 1.1z"/></svg>)svg";
// A filled disc with an arrow cut out of it, pointing up.
constexpr const char* arrowUpCircleFill =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><path fill-rule="evenodd" d="M8 1a7 7 0 1 1 0 14A7 7 0 0 1 8 1zM8 3.6 4.3 7.3l1.1 1.1 1.8-1.8V12h1.6V6.6l1.8 1.8 1.1-1.1z"/></svg>)svg";
// A dial: the arc of a gauge, its dots and a needle a third of the way round.
constexpr const char* gaugeWithDotsNeedle33percent =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><path fill-rule="evenodd" d="M8 1a7 7 0 1 1 0 14A7 7 0 0 1 8 1zm0 1.5a5.5 5.5 0 1 0 0 11 5.5 5.5 0 0 0 0-11zM7.1 8.9 4.6 5.7l.8-.7 3.2 2.5a1 1 0 1 1-1.5 1.4zM3.6 9.2h1.3v1.2H3.6zM11.1 9.2h1.3v1.2h-1.3zM7.4 3.6h1.2v1.3H7.4zM10.2 4.9l.9.9-.9.9-.9-.9z"/></svg>)svg";
// A page with three bars of different lengths across it.
constexpr const char* chartBarDocHorizontal =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><path fill-rule="evenodd" d="M2 1h12v14H2zM3.5 2.5v11h9v-11zM5 4.5h6V6H5zM5 7.25h3.5v1.5H5zM5 10h5v1.5H5z"/></svg>)svg";
// Three bars of different heights standing on an axis.
constexpr const char* chartBarXaxis =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><path d="M1 13.5h14V15H1zM2.5 7h2.5v5.5H2.5zM6.75 2h2.5v10.5h-2.5zM11 5h2.5v7.5H11z"/></svg>)svg";
// Symmetric about x = 8 (5 and 11 at the head, 3.5 and 12.5 at the collar), with the needle ending
// on the grid's lower edge at y = 16, so nothing can be added below it.
constexpr const char* pinFill =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><path d="M5 1h6v1.5l-1 .5v4l2.5 2.5V11H8.8v3.5L8 16l-.8-1.5V11H3.5V9.5L6 7V3l-1-.5z"/></svg>)svg";
// The pin's path again, with the slash as a second path. Separate paths are painted over each
// other, so the slash merges with the pin and shows where it leaves the pin's outline; inside one
// even-odd path it would cut the pin instead.
constexpr const char* pinSlashFill =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><path d="M5 1h6v1.5l-1 .5v4l2.5 2.5V11H8.8v3.5L8 16l-.8-1.5V11H3.5V9.5L6 7V3l-1-.5z"/><path d="M1.7.3l14 14-1.4 1.4-14-14z"/></svg>)svg";
// The cross is a hole, which depends on the even-odd rule: disc and cross together count two and
// stay empty. Its arms end in a step of 1.13 both ways, so they are 1.13 × √2, about 1.6, wide,
// the same as the bars of the plus and minus discs.
constexpr const char* xmarkCircleFill =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><path fill-rule="evenodd" d="M8 1a7 7 0 1 1 0 14A7 7 0 0 1 8 1zM9.7 5.17l1.13 1.13L9.13 8l1.7 1.7-1.13 1.13L8 9.13l-1.7 1.7-1.13-1.13L6.87 8l-1.7-1.7 1.13-1.13L8 6.87z"/></svg>)svg";
// Two bars 1.6 wide, from 4.8 to 11.2 both ways (2.4 + 1.6 + 2.4 = 6.4), so the hole is centred on
// the disc's middle at 8.
constexpr const char* plusCircleFill =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><path fill-rule="evenodd" d="M8 1a7 7 0 1 1 0 14A7 7 0 0 1 8 1zM7.2 4.8h1.6v2.4h2.4v1.6H8.8v2.4H7.2V8.8H4.8V7.2h2.4z"/></svg>)svg";
// The hole is exactly the horizontal bar of the plus disc, 4.8 to 11.2 and 7.2 to 8.8, so that
// swapping one symbol for the other moves nothing but the upright bar.
constexpr const char* minusCircleFill =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><path fill-rule="evenodd" d="M8 1a7 7 0 1 1 0 14A7 7 0 0 1 8 1zM4.8 7.2h6.4v1.6H4.8z"/></svg>)svg";
// The triangle is placed by its centre of gravity, not by its box: (6.3 + 6.3 + 11.2) / 3 is about
// 7.9, close to the disc's centre at 8, while the middle of its box is at 8.75. Centring the box
// would make it look pushed to the left.
constexpr const char* playCircleFill =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><path fill-rule="evenodd" d="M8 1a7 7 0 1 1 0 14A7 7 0 0 1 8 1zM6.3 4.8v6.4L11.2 8z"/></svg>)svg";
// A ring crossed from its upper left to its lower right: "none".
constexpr const char* nosign =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><path fill-rule="evenodd" d="M8 1a7 7 0 1 1 0 14A7 7 0 0 1 8 1zm0 1.6a5.4 5.4 0 0 0-4.2 8.8l7.6-7.6A5.4 5.4 0 0 0 8 2.6zm4.2 2.2l-7.6 7.6a5.4 5.4 0 0 0 7.6-7.6z"/></svg>)svg";
// A ball with its seams: a ring, a cross and two curves, for a bouncing motion.
constexpr const char* basketball =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><path fill-rule="evenodd" d="M8 1a7 7 0 1 1 0 14A7 7 0 0 1 8 1zm-.7 1.65A5.4 5.4 0 0 0 2.65 7.3h4.65zm1.4 0V7.3h4.65A5.4 5.4 0 0 0 8.7 2.65zM2.65 8.7A5.4 5.4 0 0 0 7.3 13.35V8.7zm6.05 0v4.65a5.4 5.4 0 0 0 4.65-4.65z"/></svg>)svg";
// A stopwatch: its ring, the crown on top and the hand at twelve.
constexpr const char* stopwatch =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><path fill-rule="evenodd" d="M6 0h4v1.5H6zM8 2.5a6.5 6.5 0 1 1 0 13 6.5 6.5 0 0 1 0-13zm0 1.6a4.9 4.9 0 1 0 0 9.8 4.9 4.9 0 0 0 0-9.8zM7.2 5.5h1.6v3.6H7.2z"/></svg>)svg";
// The clapper is a half disc of radius 1.7 starting at y = 14, one unit below the rim at 13. That
// gap is what keeps it readable as a separate part once everything has one colour.
constexpr const char* bellFill =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><path d="M8 1a1 1 0 0 1 1 1v.6A4.5 4.5 0 0 1 12.5 7v3.5L14 12v1H2v-1l1.5-1.5V7A4.5 4.5 0 0 1 7 2.6V2a1 1 0 0 1 1-1zM6.3 14h3.4a1.7 1.7 0 0 1-3.4 0z"/></svg>)svg";
// A pie with its first quarter drawn out.
constexpr const char* chartPie =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><path d="M7.2 1.85A6.4 6.4 0 1 0 14.15 8.8H7.2zM8.8 .05V7.2h7.15A7.2 7.2 0 0 0 8.8.05z"/></svg>)svg";
// The hole is a square of 4.8 from 5.6 to 10.4, centred on the disc. Like the other disc symbols
// it needs the even-odd rule to be a hole.
constexpr const char* stopCircleFill =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><path fill-rule="evenodd" d="M8 1a7 7 0 1 1 0 14A7 7 0 0 1 8 1zM5.6 5.6v4.8h4.8V5.6z"/></svg>)svg";
// Vertical strokes of several heights around a middle line: a sound's waveform.
constexpr const char* waveform =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><path d="M1 6.5h1.4v3H1zM3.9 4h1.4v8H3.9zM6.8 1.5h1.4v13H6.8zM9.7 4.5h1.4v7H9.7zM12.6 6h1.4v4h-1.4z"/></svg>)svg";
// A rounded rectangle's outline with a bar across it: minimized.
constexpr const char* minusRectangle =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><path fill-rule="evenodd" d="M3 2.5h10A2.5 2.5 0 0 1 15.5 5v6a2.5 2.5 0 0 1-2.5 2.5H3A2.5 2.5 0 0 1 .5 11V5A2.5 2.5 0 0 1 3 2.5zm0 1.5a1 1 0 0 0-1 1v6a1 1 0 0 0 1 1h10a1 1 0 0 0 1-1V5a1 1 0 0 0-1-1zm1.5 3.2h7v1.6h-7z"/></svg>)svg";
// A clock's disc with its two hands left open.
constexpr const char* clockCircleFill =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><path fill-rule="evenodd" d="M8 1a7 7 0 1 1 0 14A7 7 0 0 1 8 1zM7.2 3.5v5.3h4.3V7.2H8.8V3.5z"/></svg>)svg";
// Radius 7 about (8, 8), the same disc as in the other filled circle symbols, so that they line up
// when they stand side by side or replace one another.
constexpr const char* circleFill =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><circle cx="8" cy="8" r="7"/></svg>)svg";
// A ring 1.5 thick, radius 7 less radius 5.5. Each circle is written as two half arcs, because an
// arc that ends where it starts draws nothing. The relative move after the closed outer circle
// counts from that circle's start at (8, 1), which puts the inner one's start at (8, 2.5).
constexpr const char* circle =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><path fill-rule="evenodd" d="M8 1a7 7 0 1 1 0 14A7 7 0 0 1 8 1zm0 1.5a5.5 5.5 0 1 0 0 11 5.5 5.5 0 0 0 0-11z"/></svg>)svg";
// The half is a second path over the frame, from x = 1 to the middle at 8. Put into the frame's
// even-odd path, it would cancel the border it covers and leave a hole there.
constexpr const char* rectangleLeftHalf =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><path fill-rule="evenodd" d="M1 3h14v10H1zM2.5 4.5v7h11v-7z"/><path d="M1 3h7v10H1z"/></svg>)svg";
// The same frame with the fill from 8 to 15: the two halves meet at x = 8, so neither side is
// larger than the other.
constexpr const char* rectangleRightHalf =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><path fill-rule="evenodd" d="M1 3h14v10H1zM2.5 4.5v7h11v-7z"/><path d="M8 3h7v10H8z"/></svg>)svg";
// The frame runs from y = 3 to 13, so its middle is at 8 and the upper half is 5 units high.
constexpr const char* rectangleTopHalf =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><path fill-rule="evenodd" d="M1 3h14v10H1zM2.5 4.5v7h11v-7z"/><path d="M1 3h14v5H1z"/></svg>)svg";
// The lower half begins at y = 8, where the upper one ends, and covers the frame's border down to
// 13.
constexpr const char* rectangleBottomHalf =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><path fill-rule="evenodd" d="M1 3h14v10H1zM2.5 4.5v7h11v-7z"/><path d="M1 8h14v5H1z"/></svg>)svg";
// Unlike the halves, the quarter stands free inside the frame: it begins at (3.5, 5.5), one unit
// in from the inner edges at 2.5 and 4.5.
constexpr const char* rectangleTopLeft =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><path fill-rule="evenodd" d="M1 3h14v10H1zM2.5 4.5v7h11v-7z"/><path d="M3.5 5.5h4v2.5h-4z"/></svg>)svg";
// From 8.5 to 12.5, again one unit in from the inner edge, here the right one at 13.5. It begins
// one unit after the left quarter ends at 7.5, which keeps the two symbols mirrored about x = 8.
constexpr const char* rectangleTopRight =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><path fill-rule="evenodd" d="M1 3h14v10H1zM2.5 4.5v7h11v-7z"/><path d="M8.5 5.5h4V8h-4z"/></svg>)svg";
// From y = 8 to 10.5, one unit above the inner lower edge at 11.5: the upper left quarter
// reflected about the line y = 8.
constexpr const char* rectangleBottomLeft =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><path fill-rule="evenodd" d="M1 3h14v10H1zM2.5 4.5v7h11v-7z"/><path d="M3.5 8h4v2.5h-4z"/></svg>)svg";
// The lower right block, 8.5 to 12.5 and 8 to 10.5, completes the set of four. Their size of 4 ×
// 2.5 is the same, so a change to one has to be made in the others too.
constexpr const char* rectangleBottomRight =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><path fill-rule="evenodd" d="M1 3h14v10H1zM2.5 4.5v7h11v-7z"/><path d="M8.5 8h4v2.5h-4z"/></svg>)svg";
// The rear rectangle is drawn as the open corner that shows behind the front one. It stops at x =
// 3 and y = 10, one unit short of the front's edges at 4 and 9, since in a single colour only a
// gap can tell which one lies in front.
constexpr const char* rectangleOnRectangle =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><path fill-rule="evenodd" d="M4 1h11v8H4zM5.5 2.5v5h8v-5z"/><path fill-rule="evenodd" d="M1 5h2v1.5H2.5v5h8V10H12v3H1z"/></svg>)svg";
// The hole begins at 5.5 while the outline begins at 2, which leaves a band 3.5 high along the top
// against borders of 1.5 elsewhere: that band is the title bar.
constexpr const char* macwindow =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><path fill-rule="evenodd" d="M1 2h14v12H1zM2.5 5.5v7h11v-7z"/></svg>)svg";
// A square of 13 with corners of 3.2, the same outer shape as the app square's outline and the one
// with the tick, so that the three can replace each other without a jump in size.
constexpr const char* appFill =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><rect x="1.5" y="1.5" width="13" height="13" rx="3.2"/></svg>)svg";
// The outline of an app square, dashed: an app without an icon of its own.
constexpr const char* appDashed =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><path d="M4.5 1.5h2v1.2h-2a1.8 1.8 0 0 0-1.8 1.8v2H1.5v-2a3 3 0 0 1 3-3zM9.5 1.5h2a3 3 0 0 1 3 3v2h-1.2v-2a1.8 1.8 0 0 0-1.8-1.8h-2zM1.5 9.5h1.2v2a1.8 1.8 0 0 0 1.8 1.8h2v1.2h-2a3 3 0 0 1-3-3zM13.3 9.5h1.2v2a3 3 0 0 1-3 3h-2v-1.2h2a1.8 1.8 0 0 0 1.8-1.8z"/></svg>)svg";
// Three vertical sliders with their knobs at different heights: a mixer.
constexpr const char* sliderVertical3 =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><path d="M2.4 1h1.2v14H2.4zM7.4 1h1.2v14H7.4zM12.4 1h1.2v14h-1.2z"/><rect x="1" y="8.5" width="4" height="2.4" rx="1.2"/><rect x="6" y="3.5" width="4" height="2.4" rx="1.2"/><rect x="11" y="10.5" width="4" height="2.4" rx="1.2"/></svg>)svg";
// The same three sliders lying down.
constexpr const char* sliderHorizontal3 =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><path d="M1 2.4h14v1.2H1zM1 7.4h14v1.2H1zM1 12.4h14v1.2H1z"/><rect x="8.5" y="1" width="2.4" height="4" rx="1.2"/><rect x="3.5" y="6" width="2.4" height="4" rx="1.2"/><rect x="10.5" y="11" width="2.4" height="4" rx="1.2"/></svg>)svg";
// The up-right arrow turned a quarter counterclockwise about the grid's centre: its corner at (14,
// 2) comes to (2, 2). Negative angles turn counterclockwise in SVG, whose y axis points down.
constexpr const char* arrowUpLeft =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><g transform="rotate(-90 8 8)"><path d="M4 2v2h6.6L2.3 12.3l1.4 1.4L12 5.4V12h2V2z"/></g></svg>)svg";
// A quarter turn clockwise takes the corner from (14, 2) to (14, 14). Turning about (8, 8) keeps
// the arrow inside the grid; a rotation without a centre would turn it about the origin and out of
// the picture.
constexpr const char* arrowDownRight =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><g transform="rotate(90 8 8)"><path d="M4 2v2h6.6L2.3 12.3l1.4 1.4L12 5.4V12h2V2z"/></g></svg>)svg";
// Half a turn takes the corner from (14, 2) to (2, 14), opposite the arrow it is made from.
constexpr const char* arrowDownLeft =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><g transform="rotate(180 8 8)"><path d="M4 2v2h6.6L2.3 12.3l1.4 1.4L12 5.4V12h2V2z"/></g></svg>)svg";
// One closed outline for both heads and the shaft, 3 units thick from 6.5 to 9.5. The tips are cut
// flat, one unit high at 0.2 and 15.8, which keeps them inside the grid.
constexpr const char* arrowLeftAndRight =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><path d="M4.4 3.3L.2 7.5v1l4.2 4.2 1.4-1.4L4 9.5h8l-1.8 1.8 1.4 1.4 4.2-4.2v-1l-4.2-4.2-1.4 1.4L12 6.5H4l1.8-1.8z"/></svg>)svg";
// The second arrow is the first turned by half about (8, 8): the tip at (4, 1) becomes (12, 15).
// The two do not overlap, as the first ends at x = 7.5 and the second begins at 8.5.
constexpr const char* arrowUpArrowDown =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><path d="M4 1L.5 4.5l1.4 1.4L3 4.8V14h2V4.8l1.1 1.1 1.4-1.4zM11 2v9.2l-1.1-1.1-1.4 1.4L12 15l3.5-3.5-1.4-1.4-1.1 1.1V2z"/></svg>)svg";
// The bar lies in the ring's hole and is painted because it is the third shape there: outer
// circle, inner circle and bar count three, which is odd. In the filled disc the same bar counts
// two and is a hole.
constexpr const char* minusCircle =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><path fill-rule="evenodd" d="M8 1a7 7 0 1 1 0 14A7 7 0 0 1 8 1zm0 1.5a5.5 5.5 0 1 0 0 11 5.5 5.5 0 0 0 0-11zM4.8 7.2h6.4v1.6H4.8z"/></svg>)svg";
// Stem and dot are painted inside the ring by the same count of three. The dot ends at y = 6 and
// the stem begins at 7, and this gap has to survive a small size for the letter to be read.
constexpr const char* infoCircle =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><path fill-rule="evenodd" d="M8 1a7 7 0 1 1 0 14A7 7 0 0 1 8 1zm0 1.5a5.5 5.5 0 1 0 0 11 5.5 5.5 0 0 0 0-11zM7.2 7h1.6v4.8H7.2zM8 4.2a.9.9 0 1 1 0 1.8.9.9 0 0 1 0-1.8z"/></svg>)svg";
// Solid, and shared by the plain, the filled and the circled bolt names in the table, which
// therefore look the same.
constexpr const char* bolt =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><path d="M9.5 1L3 9h4l-1 6 7-8.5H8.8z"/></svg>)svg";

// An app square's outline; the filled square with a tick cut out of it.
constexpr const char* appOutline =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><path fill-rule="evenodd" d="M4.7 1.5h6.6a3.2 3.2 0 0 1 3.2 3.2v6.6a3.2 3.2 0 0 1-3.2 3.2H4.7a3.2 3.2 0 0 1-3.2-3.2V4.7a3.2 3.2 0 0 1 3.2-3.2zm0 1.5A1.7 1.7 0 0 0 3 4.7v6.6A1.7 1.7 0 0 0 4.7 13h6.6a1.7 1.7 0 0 0 1.7-1.7V4.7A1.7 1.7 0 0 0 11.3 3z"/></svg>)svg";
// The tick is the one of the ringed check mark, point for point. There it is a path of its own and
// is painted; here it is part of the even-odd path and so becomes a hole.
constexpr const char* appBadgeCheckmark =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><path fill-rule="evenodd" d="M4.7 1.5h6.6a3.2 3.2 0 0 1 3.2 3.2v6.6a3.2 3.2 0 0 1-3.2 3.2H4.7a3.2 3.2 0 0 1-3.2-3.2V4.7a3.2 3.2 0 0 1 3.2-3.2zM4.4 8.1l1.1-1.1 1.6 1.6 3.4-3.4 1.1 1.1-4.5 4.5z"/></svg>)svg";
// A filled disc with an exclamation mark cut out of it.
constexpr const char* exclamationmarkCircleFill =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><path fill-rule="evenodd" d="M8 1a7 7 0 1 1 0 14A7 7 0 0 1 8 1zM7.2 3.8h1.6v5.4H7.2zM8 10.4a.9.9 0 1 1 0 1.8.9.9 0 0 1 0-1.8z"/></svg>)svg";
// Three arcs spreading to the right: something sent over the air.
constexpr const char* wave3Right =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16" fill="none" stroke="#000" stroke-width="1.5" stroke-linecap="round"><path d="M4.47 5.53a3.5 3.5 0 0 1 0 4.94M6.95 3.05a7 7 0 0 1 0 9.9M9.42 1.58a9.1 9.1 0 0 1 0 12.84"/></svg>)svg";
// The mock dock's apps: a bird in flight, a person walking.
constexpr const char* birdFill =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><path d="M1 8.6c1.6.2 2.9-.3 3.9-1.5C6.2 5.2 8 3.5 10.4 3.5c1.2 0 2.1.5 2.6 1.3l2 .4-1.8 1c0 3.9-3 6.8-7.2 6.8-1.9 0-3.5-.7-4.6-1.9l2.2-.7z"/></svg>)svg";
// The head is a disc of radius 1.8, as in the standing and the stretching figure, but with its
// centre at x = 8.7 instead of 8, a little ahead of the body.
constexpr const char* figureWalk =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><path d="M8.7.7a1.8 1.8 0 1 1 0 3.6 1.8 1.8 0 0 1 0-3.6zM6.6 5h2.9l1.3 3 2.3 1.1-.6 1.3-2.9-1.3-.5-1.1-.6 2.5 2 2.3V15H9.3v-1.7l-1.8-1.9L6.4 15H4.8l1.5-6.7-1.2.9v2.2H3.7V8.5z"/></svg>)svg";

// A battery lying on its side, on a 20 × 10 grid: the outline, its terminal and a fill of a quarter more for each
// level.
#define QUAYLINE_BATTERY(fill) \
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 20 10"><path fill-rule="evenodd" d="M1.5 0h15A1.5 1.5 0 0 1 18 1.5v7a1.5 1.5 0 0 1-1.5 1.5h-15A1.5 1.5 0 0 1 0 8.5v-7A1.5 1.5 0 0 1 1.5 0zM1.9 1.4a.5.5 0 0 0-.5.5v6.2a.5.5 0 0 0 .5.5h14.2a.5.5 0 0 0 .5-.5V1.9a.5.5 0 0 0-.5-.5z"/><path d="M18.6 3.2h.6a.8.8 0 0 1 .8.8v2a.8.8 0 0 1-.8.8h-.6z"/>)svg" fill R"svg(</svg>)svg"
// The argument is placed between two string literals and joined with them by the compiler, so it
// has to be a literal itself; the name of a constant would not compile.
constexpr const char* battery0 = QUAYLINE_BATTERY("");
// A quarter of the full bar: 12.8 / 4 = 3.2 units, from 2.6 to 5.8. The levels grow from the same
// left edge.
constexpr const char* battery25 = QUAYLINE_BATTERY(R"svg(<path d="M2.6 2.6h3.2v4.8H2.6z"/>)svg");
// Two quarters, 6.4 units, ending at 9, the middle of the battery's body, which runs from 0 to 18
// without the terminal.
constexpr const char* battery50 = QUAYLINE_BATTERY(R"svg(<path d="M2.6 2.6h6.4v4.8H2.6z"/>)svg");
// Three quarters, 9.6 units, ending at 12.2.
constexpr const char* battery75 = QUAYLINE_BATTERY(R"svg(<path d="M2.6 2.6h9.6v4.8H2.6z"/>)svg");
// The full bar ends at 2.6 + 12.8 = 15.4, which leaves 1.2 to the inner edge at 16.6, the same gap
// as on the left and above and below. A longer bar would lose this even border.
constexpr const char* battery100 = QUAYLINE_BATTERY(R"svg(<path d="M2.6 2.6h12.8v4.8H2.6z"/>)svg");
#undef QUAYLINE_BATTERY
// Two bulbs meeting at the waist between two bars.
constexpr const char* hourglass =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><path fill-rule="evenodd" d="M3 1h10v1.5h-1V4c0 1.6-1.2 3-2.6 4 1.4 1 2.6 2.4 2.6 4v1.5h1V15H3v-1.5h1V12c0-1.6 1.2-3 2.6-4C5.2 7 4 5.6 4 4V2.5H3zm2.5 1.5V4c0 1 .9 2.1 2.5 3.1C9.6 6.1 10.5 5 10.5 4V2.5zM8 8.9c-1.6 1-2.5 2.1-2.5 3.1v1.5h5V12c0-1-.9-2.1-2.5-3.1z"/></svg>)svg";

// A folder outline with a question mark: a pinned folder that is not there.
constexpr const char* questionmarkFolder =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><path fill-rule="evenodd" d="M1 3.5A1.5 1.5 0 0 1 2.5 2h3.3l1.5 1.5h6.2A1.5 1.5 0 0 1 15 5v7.5a1.5 1.5 0 0 1-1.5 1.5h-11A1.5 1.5 0 0 1 1 12.5zM2.5 5.5v7h11v-7z"/><path d="M8 6.2c1.1 0 1.9.7 1.9 1.6 0 .7-.4 1.1-.9 1.4-.4.2-.5.4-.5.8v.2H7.5v-.3c0-.7.3-1.1.8-1.4.4-.2.6-.4.6-.7 0-.3-.3-.6-.8-.6s-.9.3-.9.7H6.1C6.1 6.9 6.9 6.2 8 6.2zM7.4 11h1.2v1.1H7.4z"/></svg>)svg";

// A laptop: an open screen over a wider base.
constexpr const char* laptopcomputer =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><path fill-rule="evenodd" d="M2.5 3h11v7.5h-11zM4 4.5V9h8V4.5z"/><path d="M0 11.5h16v.5a1.5 1.5 0 0 1-1.5 1.5h-13A1.5 1.5 0 0 1 0 12z"/></svg>)svg";

// Calendar and reminder faces: check marks beside lines, a circle with a check, a card of bullet lines.
constexpr const char* checklist =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><path d="M1 3.2l1-1 1.2 1.2L5.6 1l1 1-3.4 3.4zM1 9.2l1-1 1.2 1.2L5.6 7l1 1-3.4 3.4zM8 2.5h7V4H8zM8 8.5h7V10H8zM8 13h7v1.5H8zM2 13h3v1.5H2z"/></svg>)svg";
// The tick is separate from the ring's path and lies wholly within the ring's hole of radius 5.5:
// its farthest point, (11.6, 6.3), is about 4 from the centre. So the two never touch.
constexpr const char* checkmarkCircle =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><path fill-rule="evenodd" d="M8 1a7 7 0 1 1 0 14A7 7 0 0 1 8 1zm0 1.5a5.5 5.5 0 1 0 0 11 5.5 5.5 0 0 0 0-11z"/><path d="M4.4 8.1l1.1-1.1 1.6 1.6 3.4-3.4 1.1 1.1-4.5 4.5z"/></svg>)svg";
// Two rows, each a square bullet of 1.5 and a line of 5 units. They lie in the card's hole and are
// a path of their own, so they are painted whatever the card's fill rule leaves open.
constexpr const char* listBulletRectangle =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><path fill-rule="evenodd" d="M2.5 2h11A1.5 1.5 0 0 1 15 3.5v9a1.5 1.5 0 0 1-1.5 1.5h-11A1.5 1.5 0 0 1 1 12.5v-9A1.5 1.5 0 0 1 2.5 2zm0 1.5v9h11v-9z"/><path d="M4 5h1.5v1.5H4zM7 5h5v1.5H7zM4 9.5h1.5V11H4zM7 9.5h5V11H7z"/></svg>)svg";

// A camera in a filled circle: a video call of the system's own service.
constexpr const char* videoCircleFill =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><path fill-rule="evenodd" d="M8 1a7 7 0 1 1 0 14A7 7 0 0 1 8 1zM4 5.5v5h5.2v-1.6l2.8 1.6v-5l-2.8 1.6V5.5z"/></svg>)svg";

// Two rings, one inside the other: the ring clock.
constexpr const char* circleCircle =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><path fill-rule="evenodd" d="M8 1a7 7 0 1 1 0 14A7 7 0 0 1 8 1zm0 1.5a5.5 5.5 0 1 0 0 11 5.5 5.5 0 0 0 0-11zM8 4.5a3.5 3.5 0 1 1 0 7 3.5 3.5 0 0 1 0-7zm0 1.5a2 2 0 1 0 0 4 2 2 0 0 0 0-4z"/></svg>)svg";

// The wellness and productivity widgets: a note page, a drop of water, a flame, a person standing and one
// stretching, a checklist with every box ticked.
constexpr const char* noteText =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><path fill-rule="evenodd" d="M3 1h10a1 1 0 0 1 1 1v12a1 1 0 0 1-1 1H3a1 1 0 0 1-1-1V2a1 1 0 0 1 1-1zm.5 1.5v11h9v-11z"/><path d="M5 4.5h6V6H5zM5 7.5h6V9H5zM5 10.5h4V12H5z"/></svg>)svg";
// Below, a half circle of radius 5 about (8, 10), reaching y = 15; above, two curves that meet in
// the point at (8, 1). The "drop" name without "fill" does not use this picture but one of the
// theme's.
constexpr const char* dropFill =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><path d="M8 1s-5 5.8-5 9a5 5 0 0 0 10 0c0-3.2-5-9-5-9z"/></svg>)svg";
// The foot is a half circle of radius 4.5 that ends at y = 14, one unit higher than the drop's.
// The notch on the left is part of the outline, so no fill rule is needed for it.
constexpr const char* flameFill =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><path d="M8 1c.5 3 4.5 4.5 4.5 8.5a4.5 4.5 0 0 1-9 0c0-2 1-3.3 2.2-4.3 0 1.5.6 2.5 1.6 2.8C6.8 6 7 3.5 8 1z"/></svg>)svg";
// The head ends at y = 4.3 and the shoulders begin at 5: the gap of 0.7 stands for the neck,
// without which head and body would become one blot.
constexpr const char* figureStand =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><path d="M8 .7a1.8 1.8 0 1 1 0 3.6A1.8 1.8 0 0 1 8 .7zM5.2 5h5.6l.7 5.2H10L9.4 15H6.6L6 10.2H4.5z"/></svg>)svg";
// The same head as the standing figure, with both arms raised to the sides. The body is a single
// outline from hand to foot, so the limbs join without seams.
constexpr const char* figureFlexibility =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><path d="M8 .7a1.8 1.8 0 1 1 0 3.6A1.8 1.8 0 0 1 8 .7zM1.5 4.2l1-1.1L6.3 5.5h3.4l3.8-2.4 1 1.1-4 3v2.6L12 15h-1.8L8 11.2 5.8 15H4l1.5-5.2V7.2z"/></svg>)svg";
// Three ticks and three lines, each row 5 units below the one before (ticks at 3.2, 8.2 and 13.2).
// The plain checklist uses steps of 6 and ends with an unticked row, so the two cannot share their
// rows.
constexpr const char* checklistChecked =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><path d="M1 3.2l1-1 1.2 1.2L5.6 1l1 1-3.4 3.4zM1 8.2l1-1 1.2 1.2L5.6 6l1 1-3.4 3.4zM1 13.2l1-1 1.2 1.2L5.6 11l1 1-3.4 3.4zM8 2.5h7V4H8zM8 7.5h7V9H8zM8 12.5h7V14H8z"/></svg>)svg";
// The Pomodoro's phases: a head in profile with a fold of the brain in it, a cup on its saucer, a leaf on its stem.
constexpr const char* brainHeadProfile =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><path fill-rule="evenodd" d="M7 1C3.9 1 1.5 3.3 1.5 6.3c0 1.6.7 3 1.8 4V15h6.2v-2h2a1 1 0 0 0 1-1v-2h1.6l-1.4-2.8V6.3C12.7 3.3 10.2 1 7 1zM5.2 4.2h3.6a1.6 1.6 0 0 1 0 3.2H7.9v1.5H6.3V7.4H5.2a1.6 1.6 0 0 1 0-3.2z"/></svg>)svg";
// Bowl, handle and saucer are three paths. The handle begins at x = 11.5, where the bowl ends, and
// is painted against it; only the handle needs the even-odd rule, for the opening in it.
constexpr const char* cupAndSaucerFill =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><path d="M2 3.5h9.5V7a4 4 0 0 1-4 4h-1.5a4 4 0 0 1-4-4z"/><path fill-rule="evenodd" d="M11.5 4.5h1.3a2.2 2.2 0 0 1 0 4.4h-1.6l.4-1.4h1.2a.8.8 0 0 0 0-1.6h-1.3z"/><path d="M1 12.2h13.5v1a1.3 1.3 0 0 1-1.3 1.3H2.3A1.3 1.3 0 0 1 1 13.2z"/></svg>)svg";
// The quick toggles: the cup's outline, two switches one above the other, a screen's outline with a bar along its
// foot, and a screen's outline alone.
constexpr const char* cupAndSaucer =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><path fill-rule="evenodd" d="M2 3.5h9.5V7a4 4 0 0 1-4 4h-1.5a4 4 0 0 1-4-4zM3.4 4.9V7a2.6 2.6 0 0 0 2.6 2.6h1.5A2.6 2.6 0 0 0 10.1 7V4.9z"/><path fill-rule="evenodd" d="M11.5 4.5h1.3a2.2 2.2 0 0 1 0 4.4h-1.6l.4-1.4h1.2a.8.8 0 0 0 0-1.6h-1.3z"/><path d="M1 12.2h13.5v1a1.3 1.3 0 0 1-1.3 1.3H2.3A1.3 1.3 0 0 1 1 13.2z"/></svg>)svg";
// The upper switch is solid with its knob cut out on the right, the lower one an outline with a
// solid knob on the left: one on, one off. Moves after a closed shape count from that shape's
// start, so the upper knob begins at (4.5 + 7, 1 + 1.4) = (11.5, 2.4). Changing a start point
// shifts the shapes that follow it.
constexpr const char* switchTwo =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><path fill-rule="evenodd" d="M4.5 1h7a3 3 0 0 1 0 6h-7a3 3 0 0 1 0-6zm7 1.4a1.6 1.6 0 1 0 0 3.2 1.6 1.6 0 0 0 0-3.2zM4.5 9h7a3 3 0 0 1 0 6h-7a3 3 0 0 1 0-6zm0 1.3a1.7 1.7 0 0 0 0 3.4h7a1.7 1.7 0 0 0 0-3.4zm0 .3a1.4 1.4 0 1 0 0 2.8 1.4 1.4 0 0 0 0-2.8z"/></svg>)svg";
// The bar lies in the screen's hole and is painted as the third shape there. It ends at y = 11.2,
// 0.9 above the inner edge at 12.1, so it does not run into the frame.
constexpr const char* menubarDockRectangle =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><path fill-rule="evenodd" d="M1 2.5h14v11H1zM2.4 3.9v8.2h11.2V3.9zM4.5 9.8h7v1.4h-7z"/></svg>)svg";
// The same screen frame without the bar, 1.4 thick on each side. Keeping both frames equal lets
// the two toggles stand next to each other at one size.
constexpr const char* rectangleOutline =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><path fill-rule="evenodd" d="M1 2.5h14v11H1zM2.4 3.9v8.2h11.2V3.9z"/></svg>)svg";
constexpr const char* leafFill =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><path d="M14.5 1.5C7.5 1.5 2.8 4.6 2.8 9.8c0 1.2.3 2.2.8 3.1L1.3 15.2l.9.9 2.3-2.3c.9.5 1.9.8 3.1.8 5.2 0 6.9-5.8 6.9-13.1z"/></svg>)svg";

// The tool widgets: plus over minus split by a slash, two arrows passing each other, a ruler with its marks, a
// scale's weight with its ring, and a dial whose needle stands two thirds of the way round.
constexpr const char* plusSlashMinus =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><path d="M3.2 1h1.6v2.2H7v1.6H4.8V7H3.2V4.8H1V3.2h2.2zM12.3 1.6l1.1 1.1-9.7 9.7-1.1-1.1zM9 11.2h6v1.6H9z"/></svg>)svg";
// Two arrows with shafts 1.6 thick, the lower one being the upper turned by half about (8, 8): the
// tip at (14.1, 4.8) becomes (1.9, 11.2). The heads overlap in height, 0.6 to 9 and 7 to 15.4, but
// lie on opposite sides and stay apart.
constexpr const char* arrowLeftArrowRight =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><path d="M1 4h10.1L8.8 1.7 9.9.6 14.1 4.8 9.9 9 8.8 7.9l2.3-2.3H1zM15 10.4H4.9l2.3-2.3-1.1-1.1-4.2 4.2 4.2 4.2 1.1-1.1-2.3-2.3H15z"/></svg>)svg";
// The marks are not drawn but left standing: the hole's upper edge steps down around them. Short
// marks are 1.5 long and the two between them 2.25, and each is one unit wide.
constexpr const char* ruler =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><path fill-rule="evenodd" d="M.5 5h15v6H.5zM2 6.5v3h12v-3H13v1.5h-1V6.5h-1.25v2.25h-1V6.5H8.5v1.5h-1V6.5H6.25v2.25h-1V6.5H4v1.5H3V6.5z"/></svg>)svg";
// One even-odd path with two holes: the eye of the ring, of radius 0.8, and the inside of the
// weight. Its sides slope from a narrow top to the full width at y = 15.
constexpr const char* scalemass =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><path fill-rule="evenodd" d="M8 1a2.2 2.2 0 0 1 1.9 3.3H12.6L15 15H1L3.4 4.3h2.7A2.2 2.2 0 0 1 8 1zm0 1.4a.8.8 0 1 0 0 1.6.8.8 0 0 0 0-1.6zM4.6 5.8 2.8 13.5h10.4L11.4 5.8z"/></svg>)svg";
// The 33 percent dial mirrored about x = 8: the needle's end at 4.6 becomes 11.4. The slanted dot
// changes sides with it, from 10.2 to 5.8, since it would otherwise lie under the needle. The arc
// at the hub has its sweep flag reversed, as mirroring turns its direction round.
constexpr const char* gaugeWithDotsNeedle67percent =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 16 16"><path fill-rule="evenodd" d="M8 1a7 7 0 1 1 0 14A7 7 0 0 1 8 1zm0 1.5a5.5 5.5 0 1 0 0 11 5.5 5.5 0 0 0 0-11zM8.9 8.9l2.5-3.2-.8-.7L7.4 7.5a1 1 0 1 0 1.5 1.4zM3.6 9.2h1.3v1.2H3.6zM11.1 9.2h1.3v1.2h-1.3zM7.4 3.6h1.2v1.3H7.4zM5.8 4.9l-.9.9.9.9.9-.9z"/></svg>)svg";

// One row of the catalogue. A row names one source, and where both were given the constructor
// would take `ownPicture` and not look at the theme. The pointers refer to string literals, so
// nothing here is owned or freed.
struct Entry {
    const char* name;
    const char* themeIcon; // "<context>/<icon>" below the theme's scalable folder, without "-symbolic.svg"
    // A complete SVG document, or null to have the constructor look for `themeIcon`.
    const char* ownPicture;
};

// Grouped as a person looks for them: arrows and marks, documents and places, media, devices, weather,
// status, editing.
constexpr Entry entries[] = {
    {"plus", "actions/list-add", nullptr},
    {"minus", "actions/list-remove", nullptr},
    {"xmark", "ui/window-close", nullptr},
    {"checkmark", "actions/object-select", nullptr},
    {"plus.circle.fill", nullptr, plusCircleFill},
    {"minus.circle", nullptr, minusCircle},
    {"minus.circle.fill", nullptr, minusCircleFill},
    {"xmark.circle.fill", nullptr, xmarkCircleFill},
    {"checkmark.circle.fill", "emblems/emblem-default", nullptr},
    {"checkmark.circle", nullptr, checkmarkCircle},
    {"checklist", nullptr, checklist},
    {"list.bullet.rectangle", nullptr, listBulletRectangle},
    {"circle", nullptr, circle},
    {"circle.fill", nullptr, circleFill},
    {"arrow.right", nullptr, arrowRight},
    {"arrow.left", nullptr, arrowLeft},
    {"arrow.up.right", nullptr, arrowUpRight},
    {"arrow.up.left", nullptr, arrowUpLeft},
    {"arrow.down.left", nullptr, arrowDownLeft},
    {"arrow.down.right", nullptr, arrowDownRight},
    {"arrow.up.forward", nullptr, arrowUpRight},
    {"arrow.up.forward.square", nullptr, arrowUpRight},
    {"arrow.up", "actions/go-up", nullptr},
    {"arrow.down", "actions/go-down", nullptr},
    {"arrow.left.and.right", nullptr, arrowLeftAndRight},
    {"arrow.up.arrow.down", nullptr, arrowUpArrowDown},
    {"arrow.counterclockwise", "actions/object-rotate-left", nullptr},
    {"arrow.left.to.line", "actions/go-first", nullptr},
    {"arrow.right.to.line", "actions/go-last", nullptr},
    {"arrow.up.to.line", "actions/go-top", nullptr},
    {"arrow.down.to.line", "actions/go-bottom", nullptr},
    {"chevron.left", "actions/go-previous", nullptr},
    {"chevron.right", "actions/go-next", nullptr},
    {"chevron.up", "actions/go-up", nullptr},
    {"chevron.down", "actions/go-down", nullptr},
    {"arrow.clockwise", "actions/view-refresh", nullptr},
    {"arrow.uturn.backward", "actions/edit-undo", nullptr},
    {"arrow.uturn.forward", "actions/edit-redo", nullptr},
    {"arrow.triangle.2.circlepath", "emblems/emblem-synchronizing", nullptr},
    {"arrow.up.left.and.arrow.down.right", "actions/view-fullscreen", nullptr},
    {"arrow.down.right.and.arrow.up.left", "actions/view-restore", nullptr},
    {"square.and.arrow.up", "actions/send-to", nullptr},
    {"pin.fill", nullptr, pinFill},
    {"pin.slash.fill", nullptr, pinSlashFill},
    {"lock", "status/system-lock-screen", nullptr},
    {"lock.fill", "status/changes-prevent", nullptr},
    {"lock.open.fill", "status/changes-allow", nullptr},
    {"magnifyingglass", "actions/system-search", nullptr},
    {"plus.magnifyingglass", "actions/zoom-in", nullptr},
    {"minus.magnifyingglass", "actions/zoom-out", nullptr},
    {"eye", "actions/view-reveal", nullptr},
    {"eye.slash", "actions/view-conceal", nullptr},
    {"ellipsis", "actions/view-more-horizontal", nullptr},
    {"line.3.horizontal", "actions/open-menu", nullptr},
    {"list.bullet", "actions/view-list-bullet", nullptr},
    {"list.number", "actions/view-list-ordered", nullptr},
    {"square.grid.2x2", "actions/view-app-grid", nullptr},
    {"square.grid.3x3", "actions/view-grid", nullptr},
    {"sidebar.left", "actions/sidebar-show", nullptr},
    {"sidebar.right", "actions/sidebar-show-right", nullptr},
    {"rectangle.lefthalf.filled", nullptr, rectangleLeftHalf},
    {"rectangle.righthalf.filled", nullptr, rectangleRightHalf},
    {"rectangle.tophalf.filled", nullptr, rectangleTopHalf},
    {"rectangle.bottomhalf.filled", nullptr, rectangleBottomHalf},
    {"rectangle.inset.topleft.filled", nullptr, rectangleTopLeft},
    {"rectangle.inset.topright.filled", nullptr, rectangleTopRight},
    {"rectangle.inset.bottomleft.filled", nullptr, rectangleBottomLeft},
    {"rectangle.inset.bottomright.filled", nullptr, rectangleBottomRight},
    {"rectangle.on.rectangle", nullptr, rectangleOnRectangle},
    {"macwindow", nullptr, macwindow},
    {"app.fill", nullptr, appFill},
    {"app.dashed", nullptr, appDashed},
    {"slider.vertical.3", nullptr, sliderVertical3},
    {"gearshape.fill", "emblems/emblem-system", nullptr},
    {"star", "status/non-starred", nullptr},
    {"star.fill", "status/starred", nullptr},
    {"flag.fill", "categories/emoji-flags", nullptr},
    {"face.smiling", "emotes/face-smile", nullptr},
    {"house.fill", "places/user-home", nullptr},
    {"folder", "places/folder", nullptr},
    {"folder.fill", "places/folder", nullptr},
    {"questionmark.folder", nullptr, questionmarkFolder},
    {"doc.fill", "mimetypes/text-x-generic", nullptr},
    {"doc", "mimetypes/text-x-generic", nullptr},
    {"textformat.abc", "actions/format-text-plaintext", nullptr},
    {"doc.badge.plus", "actions/document-new", nullptr},
    {"doc.on.doc", "actions/edit-copy", nullptr},
    {"doc.on.clipboard", "actions/edit-paste", nullptr},
    {"scissors", "actions/edit-cut", nullptr},
    {"pencil", "actions/document-edit", nullptr},
    {"trash.fill", "places/user-trash", nullptr},
    {"trash", "places/user-trash", nullptr},
    {"shippingbox", "mimetypes/package-x-generic", nullptr},
    {"puzzlepiece.extension", "mimetypes/application-x-addon", nullptr},
    {"book.fill", "apps/help-contents", nullptr},
    {"hammer.fill", "categories/applications-engineering", nullptr},
    {"arrow.down.circle", "places/folder-download", nullptr},
    {"bookmark.fill", "places/user-bookmarks", nullptr},
    {"link", "actions/insert-link", nullptr},
    {"paperclip", "status/mail-attachment", nullptr},
    {"globe", "legacy/web-browser", nullptr},
    {"network", "places/network-workgroup", nullptr},
    {"server.rack", "places/network-server", nullptr},
    {"envelope.fill", "status/mail-unread", nullptr},
    {"envelope", "status/mail-unread", nullptr},
    {"message.fill", "actions/chat-message-new", nullptr},
    {"envelope.open.fill", "status/mail-read", nullptr},
    {"paperplane.fill", "actions/mail-send", nullptr},
    {"bubble.left.fill", "actions/chat-message-new", nullptr},
    {"phone.fill", "devices/phone", nullptr},
    {"person.fill", "status/avatar-default", nullptr},
    {"person.2.fill", "legacy/system-users", nullptr},
    {"person.2", "legacy/system-users", nullptr},
    {"person.crop.circle", "status/avatar-default", nullptr},
    {"person.crop.circle.badge.plus", "actions/contact-new", nullptr},
    {"person.crop.circle.badge.exclamationmark", "legacy/user-info", nullptr},
    {"calendar", "mimetypes/x-office-calendar", nullptr},
    {"calendar.badge.exclamationmark", "status/appointment-missed", nullptr},
    {"calendar.day.timeline.left", "status/appointment-soon", nullptr},
    {"alarm", "status/alarm", nullptr},
    {"mappin", "actions/mark-location", nullptr},
    {"mappin.and.ellipse", "actions/mark-location", nullptr},
    {"location.fill", "status/location-services-active", nullptr},
    {"photo", "mimetypes/image-x-generic", nullptr},
    {"film", "mimetypes/video-x-generic", nullptr},
    {"music.note", "emblems/emblem-music", nullptr},
    {"music.note.list", "emblems/emblem-music", nullptr},
    {"music.quarternote.3", "emblems/emblem-music", nullptr},
    {"play.fill", "actions/media-playback-start", nullptr},
    {"play.circle.fill", nullptr, playCircleFill},
    {"stop.circle.fill", nullptr, stopCircleFill},
    {"pause.fill", "actions/media-playback-pause", nullptr},
    {"timer", nullptr, stopwatch},
    // The Pomodoro's phases.
    {"brain.head.profile", nullptr, brainHeadProfile},
    {"cup.and.saucer.fill", nullptr, cupAndSaucerFill},
    {"cup.and.saucer", nullptr, cupAndSaucer},
    {"switch.2", nullptr, switchTwo},
    {"menubar.dock.rectangle", nullptr, menubarDockRectangle},
    {"rectangle", nullptr, rectangleOutline},
    {"leaf.fill", nullptr, leafFill},
    {"nosign", nullptr, nosign},
    {"basketball", nullptr, basketball},
    {"bell.fill", nullptr, bellFill},
    {"chart.pie", nullptr, chartPie},
    {"stop.fill", "actions/media-playback-stop", nullptr},
    {"backward.fill", "actions/media-seek-backward", nullptr},
    {"forward.fill", "actions/media-seek-forward", nullptr},
    {"backward.end.fill", "actions/media-skip-backward", nullptr},
    {"forward.end.fill", "actions/media-skip-forward", nullptr},
    {"record.circle", "actions/media-record", nullptr},
    {"rectangle.dashed.badge.record", "actions/media-record", nullptr},
    {"eject.fill", "actions/media-eject", nullptr},
    {"shuffle", "status/media-playlist-shuffle", nullptr},
    {"repeat", "status/media-playlist-repeat", nullptr},
    {"speaker.fill", "status/audio-volume-low", nullptr},
    {"speaker.wave.1.fill", "status/audio-volume-low", nullptr},
    {"speaker.wave.2.fill", "status/audio-volume-medium", nullptr},
    {"speaker.wave.3.fill", "status/audio-volume-high", nullptr},
    {"speaker.slash.fill", "status/audio-volume-muted", nullptr},
    {"mic", "devices/audio-input-microphone", nullptr},
    {"mic.fill", "devices/audio-input-microphone", nullptr},
    {"mic.slash", "status/microphone-disabled", nullptr},
    {"waveform", nullptr, waveform},
    {"mic.slash.fill", "status/microphone-disabled", nullptr},
    // Background sounds: the sounds, the feature and its unavailable state.
    {"ear", "legacy/preferences-desktop-accessibility", nullptr},
    {"ear.trianglebadge.exclamationmark", "status/dialog-warning", nullptr},
    {"waveform.mid", nullptr, waveform},
    {"waveform.path", nullptr, waveform},
    {"waveform.low", nullptr, waveform},
    {"water.waves", "categories/emoji-nature", nullptr},
    {"cloud.rain", "status/weather-showers", nullptr},
    {"drop", "categories/emoji-nature", nullptr},
    {"moon.stars", "status/weather-clear-night", nullptr},
    {"flame", "categories/emoji-nature", nullptr},
    {"person.3", "categories/emoji-people", nullptr},
    {"headphones", "devices/audio-headphones", nullptr},
    // The system monitors: the top apps' chart, and the connected devices and their batteries.
    {"chart.bar.xaxis", nullptr, chartBarXaxis},
    {"airpods", "devices/audio-headset", nullptr},
    {"airpod.left", "devices/audio-headset", nullptr},
    {"airpod.right", "devices/audio-headset", nullptr},
    {"airpods.chargingcase", "devices/battery", nullptr},
    {"airpodspro.chargingcase.wireless", "devices/battery", nullptr},
    {"magicmouse", "devices/input-mouse", nullptr},
    {"rectangle.and.hand.point.up.left", "devices/input-touchpad", nullptr},
    {"gamecontroller", "devices/input-gaming", nullptr},
    {"dot.radiowaves.left.and.right", "devices/bluetooth", nullptr},
    {"airpodspro", "devices/audio-headset", nullptr},
    {"airpods.max", "devices/audio-headphones", nullptr},
    {"airpods.gen3", "devices/audio-headset", nullptr},
    {"airplayaudio", "devices/audio-speakers", nullptr},
    {"hifispeaker", "devices/audio-speakers", nullptr},
    {"laptopcomputer", nullptr, laptopcomputer},
    {"camera.fill", "devices/camera-photo", nullptr},
    {"video.fill", "devices/camera-video", nullptr},
    {"video", "devices/camera-video", nullptr},
    {"video.slash", "status/camera-disabled", nullptr},
    {"video.circle.fill", nullptr, videoCircleFill},
    {"display", "devices/video-display", nullptr},
    {"desktopcomputer", "devices/computer", nullptr},
    {"keyboard", "devices/input-keyboard", nullptr},
    {"computermouse", "devices/input-mouse", nullptr},
    {"gamecontroller.fill", "devices/input-gaming", nullptr},
    {"printer.fill", "devices/printer", nullptr},
    {"tv", "devices/tv", nullptr},
    {"internaldrive", "devices/drive-harddisk", nullptr},
    {"externaldrive", "devices/drive-removable-media", nullptr},
    {"opticaldisc", "devices/media-optical", nullptr},
    {"terminal", "legacy/utilities-terminal", nullptr},
    {"wifi", "devices/network-wireless", nullptr},
    // The dock's own widget tiles: show desktop, the file tray and AirDrop.
    {"window.awning", "places/user-desktop", nullptr},
    {"tray", "places/folder-download", nullptr},
    {"tray.full", "mimetypes/package-x-generic", nullptr},
    {"antenna.radiowaves.left.and.right", "devices/network-wireless", nullptr},
    {"wifi.slash", "status/network-wireless-offline", nullptr},
    {"airplane", "status/airplane-mode", nullptr},
    {"battery.100", nullptr, battery100},
    {"battery.75", nullptr, battery75},
    {"battery.50", nullptr, battery50},
    {"battery.25", nullptr, battery25},
    {"battery.0", nullptr, battery0},
    {"battery.100.bolt", "status/battery-level-100-charged", nullptr},
    {"sun.max.fill", "status/weather-clear", nullptr},
    {"moon.fill", "status/weather-clear-night", nullptr},
    {"cloud.sun.fill", "status/weather-few-clouds", nullptr},
    {"cloud.fill", "status/weather-overcast", nullptr},
    {"cloud.rain.fill", "status/weather-showers", nullptr},
    {"cloud.snow.fill", "status/weather-snow", nullptr},
    {"cloud.bolt.fill", "status/weather-storm", nullptr},
    {"cloud.fog.fill", "status/weather-fog", nullptr},
    {"wind", "status/weather-windy", nullptr},
    {"tornado", "status/weather-tornado", nullptr},
    // The weather conditions' day and night pictures, nearest the theme has.
    {"cloud", "status/weather-overcast", nullptr},
    {"moon.stars.fill", "status/weather-clear-night", nullptr},
    {"cloud.moon.fill", "status/weather-few-clouds-night", nullptr},
    {"cloud.drizzle.fill", "status/weather-showers-scattered", nullptr},
    {"cloud.heavyrain.fill", "status/weather-showers", nullptr},
    {"cloud.sleet.fill", "status/weather-snow", nullptr},
    {"cloud.hail.fill", "status/weather-snow", nullptr},
    {"wind.snow", "status/weather-snow", nullptr},
    {"thermometer.snowflake", "status/weather-snow", nullptr},
    {"sun.snow.fill", "status/weather-snow", nullptr},
    {"sun.rain.fill", "status/weather-showers-scattered", nullptr},
    {"cloud.moon.rain.fill", "status/weather-showers-scattered", nullptr},
    {"cloud.bolt.rain.fill", "status/weather-storm", nullptr},
    {"thermometer.sun.fill", "status/weather-clear", nullptr},
    {"sun.dust.fill", "status/weather-fog", nullptr},
    {"moon.dust.fill", "status/weather-fog", nullptr},
    {"sun.haze.fill", "status/weather-fog", nullptr},
    {"moon.haze.fill", "status/weather-fog", nullptr},
    {"smoke.fill", "status/weather-fog", nullptr},
    {"hurricane", "status/weather-tornado", nullptr},
    {"tropicalstorm", "status/weather-severe-alert", nullptr},
    {"sunrise.fill", "status/daytime-sunrise", nullptr},
    {"sunset.fill", "status/daytime-sunset", nullptr},
    // The sun cycle's face and panel.
    {"sun.horizon", "status/daytime-sunrise", nullptr},
    {"sun.horizon.fill", "status/daytime-sunrise", nullptr},
    {"hourglass", nullptr, hourglass},
    {"info.circle", nullptr, infoCircle},
    {"info.circle.fill", "status/dialog-information", nullptr},
    {"questionmark.circle.fill", "status/dialog-question", nullptr},
    {"exclamationmark.triangle.fill", "status/dialog-warning", nullptr},
    {"exclamationmark.triangle", "status/dialog-warning", nullptr},
    {"xmark.octagon.fill", "status/dialog-error", nullptr},
    {"bell.slash.fill", "status/notifications-disabled", nullptr},
    {"shield.fill", "status/security-high", nullptr},
    {"key.fill", "status/dialog-password", nullptr},
    {"hand.raised.fill", "legacy/preferences-desktop-accessibility", nullptr},
    {"power", "actions/system-shutdown", nullptr},
    {"restart", "actions/system-reboot", nullptr},
    {"bolt", nullptr, bolt},
    {"bold", "actions/format-text-bold", nullptr},
    {"italic", "actions/format-text-italic", nullptr},
    {"underline", "actions/format-text-underline", nullptr},
    {"strikethrough", "actions/format-text-strikethrough", nullptr},
    {"text.alignleft", "actions/format-justify-left", nullptr},
    {"text.aligncenter", "actions/format-justify-center", nullptr},
    {"text.alignright", "actions/format-justify-right", nullptr},
    // The panels' action rows and buttons.
    {"gearshape", "emblems/emblem-system", nullptr},
    {"xmark.app", "actions/application-exit", nullptr},
    {"xmark.rectangle", "ui/window-close", nullptr},
    {"trash.slash", "actions/edit-clear-all", nullptr},
    {"ellipsis.circle", "actions/view-more-horizontal", nullptr},
    {"safari", "legacy/web-browser", nullptr},
    {"plus.circle", "actions/list-add", nullptr},
    {"bolt.fill", nullptr, bolt},
    {"macwindow.on.rectangle", nullptr, rectangleOnRectangle},
    {"rectangle.3.group", "ui/focus-windows", nullptr},
    {"rectangle.portrait.and.arrow.forward", "actions/send-to", nullptr},
    {"text.page.badge.magnifyingglass", "actions/edit-find", nullptr},
    {"arrow.trianglehead.clockwise", "actions/view-refresh", nullptr},
    {"arrow.trianglehead.2.clockwise", "emblems/emblem-synchronizing", nullptr},
    {"paintbrush", "categories/applications-graphics", nullptr},
    {"slider.horizontal.3", nullptr, sliderHorizontal3},
    {"tray.and.arrow.down", "actions/document-save", nullptr},
    {"square.grid.3x3.fill", "actions/view-grid", nullptr},
    {"storefront", "legacy/system-software-install", nullptr},
    {"rectangle.grid.2x2", "actions/view-paged", nullptr},
    {"command", "legacy/preferences-desktop-keyboard-shortcuts", nullptr},
    {"paintpalette", "legacy/preferences-color", nullptr},
    {"hand.tap", "devices/input-touchpad", nullptr},
    // The Setup page's directory and its tour.
    {"square.on.square.dashed", "actions/edit-copy", nullptr},
    {"dock.rectangle", "places/user-desktop", nullptr},
    {"display.2", "devices/video-display", nullptr},
    {"arrow.down.doc", "actions/go-bottom", nullptr},
    {"play.rectangle", "actions/media-playback-start", nullptr},
    // The clock's styles and the world clock's day and night.
    {"clock.badge", "legacy/preferences-system-time", nullptr},
    // The file widgets' recent files.
    {"clock", "legacy/preferences-system-time", nullptr},
    {"clock.circle.fill", nullptr, clockCircleFill},
    // The pinned window widget.
    {"pin.square", "actions/view-pin", nullptr},
    {"pin.slash", nullptr, pinSlashFill},
    {"minus.rectangle", nullptr, minusRectangle},
    {"textformat.123", "actions/format-text-plaintext", nullptr},
    {"circle.circle", nullptr, circleCircle},
    // The panels' rows and menus, the window actions and the settings pages.
    {"app.badge", "mimetypes/application-x-executable", nullptr},
    {"arrow.down.circle.fill", "places/folder-download", nullptr},
    {"arrow.down.right.and.arrow.up.left.circle", "actions/view-restore", nullptr},
    {"arrow.up.backward.and.arrow.down.forward", "actions/view-fullscreen", nullptr},
    {"arrow.up.left.and.arrow.down.right.circle", "actions/view-fullscreen", nullptr},
    {"arrow.up.left.and.arrow.down.right.circle.fill", "actions/view-fullscreen", nullptr},
    {"arrow.up.forward.app", nullptr, arrowUpRight},
    {"arrow.right.square", nullptr, arrowRight},
    {"bolt.circle.fill", nullptr, bolt},
    {"bolt.slash", "actions/process-stop", nullptr},
    {"power.circle.fill", "actions/system-shutdown", nullptr},
    {"eye.trianglebadge.exclamationmark", "status/dialog-warning", nullptr},
    {"chevron.compact.right", "actions/go-next", nullptr},
    {"rectangle.expand.vertical", "actions/view-continuous", nullptr},
    {"rectangle.inset.filled", "ui/window-maximize", nullptr},
    {"plus.rectangle.on.rectangle", "ui/window-new", nullptr},
    {"rectangle.on.rectangle.angled", nullptr, rectangleOnRectangle},
    {"rectangle.stack", nullptr, rectangleOnRectangle},
    {"square.stack", nullptr, rectangleOnRectangle},
    {"rectangle.split.2x1", "actions/view-dual", nullptr},
    {"square.dashed", nullptr, appDashed},
    {"rectangle.dashed", nullptr, appDashed},
    {"camera.viewfinder", "devices/camera-photo", nullptr},
    {"photo.on.rectangle", "mimetypes/image-x-generic", nullptr},
    {"photo.artframe", "legacy/preferences-desktop-wallpaper", nullptr},
    {"arrow.forward", nullptr, arrowRight},
    {"square.grid.2x2.fill", "actions/view-app-grid", nullptr},
    {"square.resize", "actions/zoom-fit-best", nullptr},
    {"doc.text", "mimetypes/text-x-generic", nullptr},
    {"heart.fill", "emblems/emblem-favorite", nullptr},
    {"lightbulb.fill", "status/dialog-information", nullptr},
    {"lock.shield", "status/security-high", nullptr},
    {"keyboard.badge.ellipsis", "devices/input-keyboard", nullptr},
    {"line.3.horizontal.decrease.circle", "actions/view-sort-descending", nullptr},
    {"hand.draw", "devices/input-tablet", nullptr},
    {"hand.wave", "legacy/preferences-desktop-accessibility", nullptr},
    {"house", "places/user-home", nullptr},
    {"questionmark", "status/dialog-question", nullptr},
    {"pin", "actions/view-pin", nullptr},
    {"play.circle", "actions/media-playback-start", nullptr},
    {"gobackward.10", "actions/media-seek-backward", nullptr},
    {"goforward.10", "actions/media-seek-forward", nullptr},
    {"text.bubble", "actions/media-view-subtitles", nullptr},
    {"text.bubble.fill", "actions/media-view-subtitles", nullptr},
    {"speaker.slash", "status/audio-volume-muted", nullptr},
    {"speaker.wave.2", "status/audio-volume-medium", nullptr},
    // The stopwatch, the quick note, the to-do list, drink water, the habit tracker and the break reminder.
    {"stopwatch", nullptr, stopwatch},
    {"cpu", nullptr, cpu},
    {"memorychip", nullptr, memorychip},
    {"thermometer.medium", nullptr, thermometerMedium},
    {"arrow.up.circle.fill", nullptr, arrowUpCircleFill},
    {"chart.bar.doc.horizontal", nullptr, chartBarDocHorizontal},
    {"gauge.with.dots.needle.33percent", nullptr, gaugeWithDotsNeedle33percent},
    {"thermometer.medium.slash", nullptr, thermometerMediumSlash},
    {"note.text", nullptr, noteText},
    {"square.and.pencil", "actions/document-edit", nullptr},
    {"drop.fill", nullptr, dropFill},
    {"flame.fill", nullptr, flameFill},
    {"checklist.checked", nullptr, checklistChecked},
    {"figure.stand", nullptr, figureStand},
    {"figure.flexibility", nullptr, figureFlexibility},
    {"bell", "legacy/preferences-system-notifications", nullptr},
    {"bell.slash", "status/notifications-disabled", nullptr},
    // The tool widgets and the emoji sections.
    {"plus.forwardslash.minus", nullptr, plusSlashMinus},
    {"arrow.left.arrow.right", nullptr, arrowLeftArrowRight},
    {"ruler", nullptr, ruler},
    {"scalemass", nullptr, scalemass},
    {"gauge.with.dots.needle.67percent", nullptr, gaugeWithDotsNeedle67percent},
    {"eyedropper", "actions/color-select", nullptr},
    {"heart", "emblems/emblem-favorite", nullptr},
    {"leaf", "categories/emoji-nature", nullptr},
    {"fork.knife", "categories/emoji-food", nullptr},
    {"soccerball", "categories/emoji-activities", nullptr},
    {"car", "categories/emoji-travel", nullptr},
    {"lightbulb", "categories/emoji-objects", nullptr},
    // The settings window's rows, notes and permission states, and its mock dock's apps.
    {"app", nullptr, appOutline},
    {"app.badge.checkmark", nullptr, appBadgeCheckmark},
    {"paintbrush.fill", "categories/applications-graphics", nullptr},
    {"circle.slash", nullptr, nosign},
    {"cursorarrow.rays", "devices/input-mouse", nullptr},
    {"folder.badge.plus", "actions/folder-new", nullptr},
    {"wave.3.right", nullptr, wave3Right},
    {"exclamationmark.circle.fill", nullptr, exclamationmarkCircleFill},
    {"clock.arrow.circlepath", "actions/document-open-recent", nullptr},
    {"checkmark.shield", "status/security-high", nullptr},
    {"safari.fill", "legacy/web-browser", nullptr},
    {"terminal.fill", "legacy/utilities-terminal", nullptr},
    {"bird.fill", nullptr, birdFill},
    {"figure.walk", nullptr, figureWalk},
};

// The theme's symbolic pictures are a few KiB each (the largest about 45): anything far bigger is no symbol.
constexpr qint64 themePictureLimit = 256 * 1024;

// The pictures found on this machine, read once: the theme's folders are those of the XDG data directories.
struct Pictures {
    // In the table's order, which is grouped for a person to browse; a hash alone would lose it.
    // Holds only names whose picture was found and could be read.
    QStringList names;
    // The SVG source under the same names, kept as bytes and parsed again at each new drawing.
    // Nothing changes it after the constructor, so drawing may read it without a lock and hold an
    // iterator into it.
    QHash<QString, QByteArray> svg;

    // Goes through the table once and settles for each name which bytes it stands for. A name that
    // ends up without a usable picture is left out of both members, so that has(), names() and
    // render() agree about it. This reads and parses many files, which is why it runs once per
    // process; an icon theme installed later is not noticed until the next start.
    Pictures() {
        QStringList themeFolders;
        // The user's own data directory comes before the system's in this list, so a picture
        // placed there takes precedence over the installed one.
        for (const QString& data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
            themeFolders << data + QStringLiteral("/icons/Adwaita/scalable/");
        // A name listed twice in the table would appear twice in `names`, while the hash would
        // keep the later picture, so each name should stand there once.
        for (const Entry& entry : entries) {
            QByteArray picture;
            // Our own picture settles the matter: the loop below runs only while `picture` is
            // empty, and so no file is opened for it.
            if (entry.ownPicture) picture = QByteArray(entry.ownPicture);
            // Stops at the first folder whose file gives any bytes. For "star.fill" the path below
            // a data directory is icons/Adwaita/scalable/status/starred-symbolic.svg. A row
            // without a theme icon does not enter the loop, which keeps the null pointer out of
            // the path.
            for (int i = 0; entry.themeIcon && picture.isEmpty() && i < themeFolders.size(); ++i) {
                // Any program of the user's can put a file there: a FIFO or a huge file is passed over.
                picture = platform::readRegularFile(themeFolders[i] + QLatin1String(entry.themeIcon) +
                                                        QStringLiteral("-symbolic.svg"),
                                                    themePictureLimit)
                              .value_or(QByteArray());
            }
            // A file that QtSvg cannot read is as good as none, and so is one that carries a photo: tinted, it
            // fills its whole box, and it is decoded anew at every draw.
            if (picture.isEmpty() || picture.contains("<image") || !QSvgRenderer(picture).isValid()) continue;
            const QString name = QLatin1String(entry.name);
            // Added together with the hash entry and only past the checks above, so a name in the
            // list can be drawn.
            names << name;
            svg.insert(name, picture);
        }
    }
};

// The one set of pictures, built at the first call from anywhere. The initialisation of a local
// static is thread-safe: a second thread arriving meanwhile waits for the finished set. That first
// call bears the cost of reading the files, and the references handed out stay valid until the
// program ends.
const Pictures& pictures() {
    static const Pictures found;
    return found;
}

// What render() drew, by name, size, colour and ratio: views draw their symbols at every paint, and a theme picture
// can hold an embedded bitmap that takes milliseconds to decode.
struct DrawnSymbols {
    // Taken for lookups as well as for insertions, because reading a QCache entry also marks it as
    // recently used and so changes the cache.
    QMutex lock;
    // The limit is compared with the costs given at insertion, which are byte counts. A 48 × 48
    // symbol at ratio 2 takes 96 × 96 × 4 = 36864 bytes, so about 113 of them fit before the least
    // recently used make room. Giving a cost of 1 instead would turn the limit into four million
    // images.
    QCache<QString, QImage> images{4 * 1024 * 1024}; // bytes
};

// A single cache for the whole process, so that views showing the same symbol in the same size and
// colour share one drawing.
DrawnSymbols& drawnSymbols() {
    static DrawnSymbols drawn;
    return drawn;
}

// Lets a catalogue symbol be used wherever Qt expects a QIcon. It keeps no pixels, only what to
// draw and in which colour, and asks render() at the size needed each time; so the icon stays
// sharp at different sizes and ratios, and repeated painting is answered by the shared cache.
class SymbolIconEngine : public QIconEngine {
public:
    SymbolIconEngine(QString name, QColor colour)
        : m_name(std::move(name))
        , m_colour(colour) {}

    // Draws at the resolution of the device being painted on. The state is ignored, so a checked
    // and an unchecked button show the same picture; only the mode has an effect, through the
    // colour.
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        // The ratio has to come from the device and not be taken as 1: on a screen of ratio 2, a
        // 16 × 16 symbol needs 32 × 32 pixels, or it would be enlarged and blurred. Without a
        // device, 1 is used.
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1;
        // The rectangle is in logical units, and so is the size given to render(), which
        // multiplies it by the ratio itself. The drawing goes back into the same rectangle, so its
        // position does not depend on the ratio.
        painter->drawImage(rect, SymbolCatalog::render(m_name, rect.size(), colourFor(mode), ratio));
    }
    // For callers that want a pixmap instead of painting. No ratio is given here, so `size` is the
    // size in pixels and the result is drawn with render()'s default ratio.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
        return QPixmap::fromImage(SymbolCatalog::render(m_name, size, colourFor(mode)));
    }
    // Hands a separate engine to the caller, who owns it. Name and colour are all there is to
    // copy, so the copy draws exactly the same and finds the same cached images.
    QIconEngine* clone() const override { return new SymbolIconEngine(m_name, m_colour); }
    // Gives the catalogue's name, such as "star.fill", not that of the theme file behind it.
    QString iconName() override { return m_name; }

private:
    // A disabled icon keeps its colour and gets 0.4 of its opacity: an opaque colour goes to 0.4,
    // one at 0.5 to 0.2. Multiplying instead of setting 0.4 keeps a faint colour from becoming
    // stronger when disabled. Other modes use the colour unchanged. As the colour is part of the
    // cache key, the disabled look is cached beside the normal one.
    QColor colourFor(QIcon::Mode mode) const {
        QColor colour = m_colour;
        if (mode == QIcon::Disabled) colour.setAlphaF(colour.alphaF() * 0.4f);
        return colour;
    }

    QString m_name;
    QColor m_colour;
};

} // namespace

// True only if a usable picture was found on this machine, not merely for a name in the table: a
// theme icon that is not installed gives false.
bool SymbolCatalog::has(const QString& name) {
    return pictures().svg.contains(name);
}

// A reference into the lasting set, so callers may keep it; it lists what can be drawn here, in
// the table's order.
const QStringList& SymbolCatalog::names() {
    return pictures().names;
}

// Finds or makes the image of a symbol. `size` is in logical units, and the image has
// `devicePixelRatio` times as many pixels each way. The shape is fitted inside without distortion
// and centred, and its own colours are replaced by `colour`; what is kept from the SVG is how
// strongly each pixel is covered. The first request draws, later ones with the same four values
// get the cached image. QImage shares its pixels until one copy is changed, so a caller may alter
// the result without harming the cache.
QImage SymbolCatalog::render(const QString& name, QSize size, const QColor& colour, qreal devicePixelRatio) {
    // The iterator stays valid to the end of the function without a lock, since the hash does not
    // change once it has been built.
    const auto picture = pictures().svg.constFind(name);
    // An unknown name, an empty size or a ratio of zero or less gives a null image, before
    // anything is looked up in the cache or allocated.
    if (picture == pictures().svg.constEnd() || size.isEmpty() || devicePixelRatio <= 0) return {};
    // Size and ratio both belong in the key: 16 × 16 at ratio 2 and 32 × 32 at ratio 1 have
    // equally many pixels, but the stored images carry different ratios and would be laid out at
    // different sizes. The slashes keep neighbouring numbers from running together. Anything else
    // that comes to influence the drawing has to be added here, or an old picture would be
    // returned for it.
    const QString key = name + QStringLiteral("/%1x%2/%3/%4")
                                   .arg(size.width())
                                   .arg(size.height())
                                   .arg(colour.rgba64())
                                   .arg(devicePixelRatio);
    DrawnSymbols& drawn = drawnSymbols();
    {
        // Held for the lookup alone and released at the end of this block, so that a slow drawing
        // does not stop other threads. Two threads may then draw the same symbol at once; both
        // results are the same, and the later insertion replaces the earlier.
        QMutexLocker locker(&drawn.lock);
        // The image is copied out while the lock is still held. The pointer belongs to the cache,
        // and once the lock is gone another thread's insertion may delete what it points to.
        if (const QImage* found = drawn.images.object(key)) return *found;
    }
    // QSize rounds each side to whole pixels: 16 at ratio 1.25 gives 20, 15 at ratio 1.5 gives
    // 22.5 and so 23. The format has an alpha channel, which the tinting below depends on.
    QImage image(size * devicePixelRatio, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds whatever was in its memory. Without this, leftovers would count as
    // coverage and be tinted along with the symbol.
    image.fill(Qt::transparent);
    // A renderer of its own for each drawing, so that threads share nothing but the bytes. The
    // parsing this costs happens only when the cache has no answer.
    QSvgRenderer renderer(*picture);
    // Only the proportions of the view box matter from here on: 16 × 16 for most symbols drawn
    // here, 20 × 10 for the batteries.
    QSizeF fitted = renderer.viewBoxF().size();
    // A picture without a usable view box is stretched over the whole image; an empty size has no
    // proportions that could be scaled.
    if (fitted.isEmpty()) fitted = QSizeF(image.size());
    // Grows or shrinks to the largest size of the same proportions that fits. A battery of 20 × 10
    // in an image of 32 × 32 becomes 32 × 16.
    fitted.scale(QSizeF(image.size()), Qt::KeepAspectRatio);
    // Half of what is left over goes to each side: for that battery (32 - 32) / 2 = 0 across and
    // (32 - 16) / 2 = 8 down. These are pixels of the image, not logical units.
    const QRectF target(QPointF((image.width() - fitted.width()) / 2, (image.height() - fitted.height()) / 2), fitted);
    QPainter painter(&image);
    // Smooth edges come out as partly covered pixels, and the tint below carries that partial
    // coverage over into the colour's opacity.
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, target);
    // The theme's symbolic pictures come in its own grey: the coverage is kept, the colour replaced.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    // With the mode set above, the fill takes its colour from `colour` and its strength from what
    // is already there. An untouched pixel stays transparent and a half covered one gets half the
    // colour's opacity. This is also why a symbol's details have to be holes: a shape of another
    // colour on top would vanish in the tint.
    painter.fillRect(image.rect(), colour);
    // The painter has to be finished before the image is given its ratio and copied into the
    // cache.
    painter.end();
    // Set after the painting on purpose. A painter begun on an image with a ratio works in logical
    // units, and `target`, which is in pixels, would come out too large: at ratio 2, twice as wide
    // and high as the image.
    image.setDevicePixelRatio(devicePixelRatio);
    // A second, separate hold of the lock: the first ended with its block, so the same thread does
    // not wait for itself.
    QMutexLocker locker(&drawn.lock);
    // The cache takes ownership of the new QImage, which shares its pixels with `image`, so
    // nothing is drawn or copied twice. A picture costing more than the whole limit, one above
    // 1024 × 1024 pixels, is deleted at once instead of being kept.
    drawn.images.insert(key, new QImage(image), image.sizeInBytes());
    // The local image is returned, not the cached one, which the insertion may already have
    // deleted.
    return image;
}

// An icon that draws itself at whatever size it is asked for; nothing is rendered here. The colour
// is fixed at this point, so a change of the palette calls for a new icon.
QIcon SymbolCatalog::icon(const QString& name, const QColor& colour) {
    // An unknown name gives a null icon, which callers can test with isNull(). With an engine
    // behind it, the icon would not be null and yet draw nothing.
    if (!has(name)) return {};
    // The QIcon takes ownership of the engine and deletes it with its last copy.
    return QIcon(new SymbolIconEngine(name, colour));
}

} // namespace quayline
