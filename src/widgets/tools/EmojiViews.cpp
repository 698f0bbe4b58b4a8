/*
 * Draws the emoji tile and builds the panel in which emoji are picked. For each paint,
 * EmojiLiveView merges the shared own recents with the desktop's into an EmojiDockView, which
 * chooses a face from the slot's shape and draws it. The panel shows the recents it was given at
 * construction and one library section at a time, chosen by tabs. Clicking an emoji records it in
 * the shared store, whose change signal asks the tile to repaint. Tile and panel both get their
 * pictures from emojiGlyphImage() and its cache.
 */
#include "widgets/tools/EmojiViews.h"

#include "core/SymbolCatalog.h"
#include "kit/DockAccentColor.h"
#include "kit/PanelSectionHeaderText.h"
#include "kit/WidgetGlyphTile.h"
#include "kit/WidgetHoverButtonStyle.h"
#include "kit/WidgetTextStyle.h"
#include "widgets/framework/WidgetPanel.h"
#include "widgets/framework/WidgetPanelSection.h"
#include "widgets/framework/WidgetTickModifier.h"

#include <QCache>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QToolButton>
#include <QVBoxLayout>

namespace quayline {

namespace {

QString emojiText(const char* text) {
    return QCoreApplication::translate("EmojiWidget", text);
}

// The glyph is drawn at this many pixels a side, twice the 64 points, so a tile on a doubled screen stays sharp.
constexpr int glyphPixels = 128;

// A glyph for each emoji shown lately; an evicted one is simply drawn again.
QCache<QString, QImage>& glyphCache() {
    // Entries are inserted at the default cost of 1, so the limit is 200 images. At 128 x 128
    // pixels of 4 bytes each takes 64 KiB, about 13 MB when the cache is full.
    static QCache<QString, QImage> cache(200);
    return cache;
}

// The picture inside an emoji button: a fixed 30 x 30 square with the glyph centred in it. At the
// size 24 used by the panel, 3 are left free on each side.
class EmojiGlyphLabel : public QWidget {
public:
    EmojiGlyphLabel(QString emoji, double size)
        : m_emoji(std::move(emoji))
        , m_size(size) {
        setFixedSize(30, 30);
        // Lets the mouse through to the button around the label; otherwise the label would be the
        // widget under the pointer and take the events.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF((width() - m_size) / 2, (height() - m_size) / 2, m_size, m_size),
                          emojiGlyphImage(m_emoji));
    }

private:
    QString m_emoji;
    double m_size;
};

} // namespace

// Returns the emoji as a square transparent image, drawn on the first request and taken from the
// cache afterwards. The image is returned by value, so a later eviction cannot pull it away from
// the caller; QImage shares its pixels, so the copy is cheap.
QImage emojiGlyphImage(const QString& emoji) {
    if (QImage* cached = glyphCache().object(emoji)) return *cached;
    QImage image(glyphPixels, glyphPixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The painter lives in its own block so that it has finished with the image before the
        // image is copied into the cache.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        QFont font;
        font.setFamilies({QStringLiteral("Noto Color Emoji")});
        // 0.8 of 128 gives a font size of 102 pixels, which leaves some margin around the glyph.
        font.setPixelSize(int(0.8 * glyphPixels));
        painter.setFont(font);
        const QRectF measured = painter.boundingRect(QRectF(0, 0, glyphPixels, glyphPixels), Qt::AlignCenter, emoji);
        painter.drawText(QRectF((glyphPixels - measured.width()) / 2, (glyphPixels - measured.height()) / 2,
                                measured.width(), measured.height()),
                         Qt::AlignCenter, emoji);
    }
    // The cache owns the heap copy and deletes it on eviction; the local image is what the caller
    // gets.
    glyphCache().insert(emoji, new QImage(image));
    return image;
}

// Chooses by the slot's length along the dock against its shorter side. A 64 x 64 slot has 64
// against a limit of 96 and shows one emoji; a horizontal 128 x 64 slot passes the limit and shows
// cells. With no emoji at all the shape does not matter.
EmojiDockView::Face EmojiDockView::face() const {
    if (emoji.isEmpty()) return Face::glyphTile;
    const double m = std::min(layout.size.width(), layout.size.height());
    const double along = layout.isVertical ? layout.size.height() : layout.size.width();
    return along > 1.5 * m ? Face::cells : Face::single;
}

// Lays out the squares for the chosen face, centred in the slot. For a horizontal 200 x 64 slot,
// 200 is more than 2.5 x 64 = 160, so there are 3 cells in one row. Each is min(64, 66.7) = 64
// wide, and the row starts at (200 - 192) / 2 = 4, giving cells at 4, 68 and 132.
std::vector<EmojiDockView::Cell> EmojiDockView::cells() const {
    const double w = layout.size.width();
    const double h = layout.size.height();
    const double m = std::min(w, h);
    const double along = layout.isVertical ? h : w;
    if (face() == Face::single) {
        const double s = 0.8 * m;
        // front() needs a non-empty list, which holds here because face() answers glyphTile for an
        // empty one.
        return {{QRectF((w - s) / 2, (h - s) / 2, s, s), emoji.front()}};
    }
    if (face() != Face::cells) return {};
    const int n = along > 2.5 * m ? 3 : 2;
    // The direction of the cells follows the slot's real proportions, not the dock's orientation,
    // which only decided the length above.
    const bool stacked = h > 1.2 * w;
    const int rows = stacked ? n : 1;
    const int columns = stacked ? 1 : n;
    const double cell = std::min(h / rows, w / columns);
    const double left = (w - columns * cell) / 2;
    const double top = (h - rows * cell) / 2;
    std::vector<Cell> made;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const int index = r * columns + c;
            // With fewer emoji than cells the remaining cells get an empty string; they keep their
            // place, so the others do not move, and paint() skips them.
            made.push_back({QRectF(left + c * cell, top + r * cell, cell, cell),
                            index < emoji.size() ? emoji.at(index) : QString()});
        }
    return made;
}

void EmojiDockView::paint(QPainter& painter, const QPalette& palette) const {
    if (face() == Face::glyphTile) {
        WidgetGlyphTile tile;
        tile.symbol = QStringLiteral("face.smiling");
        //: Emoji widget empty label
        tile.title = emojiText("Emoji");
        tile.layout = layout;
        tile.paint(painter, QPointF(0, 0), palette);
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const Cell& cell : cells()) {
        if (cell.emoji.isEmpty()) continue;
        // The single emoji fills its square; a cell's emoji takes 0.74 of it.
        const double s = face() == Face::single ? cell.rect.width() : 0.74 * cell.rect.width();
        painter.drawImage(QRectF(cell.rect.center().x() - s / 2, cell.rect.center().y() - s / 2, s, s),
                          emojiGlyphImage(cell.emoji));
    }
    painter.restore();
}

EmojiLiveView::EmojiLiveView(const BuiltInWidgetContext& context, QObject* parent)
    : BuiltInWidgetFace(parent)
    , m_context(context)
    , m_store(EmojiRecents::store()) {
    connect(m_store.get(), &WidgetStateStoreBase::valueChanged, this, &BuiltInWidgetFace::repaintRequested);
    // The own list announces its changes by signal, but the desktop's list is read again on a
    // timer. That tick needs both the clock and the scheduler, so without either one it is not set
    // up.
    if (m_context.services.clock && m_context.services.scheduler)
        widgetTick(*this, *m_context.services.clock, *m_context.services.scheduler, systemReadSeconds,
                   [this] { readSystem(); });
}

void EmojiLiveView::readSystem() {
    QStringList read = EmojiRecents::systemRecents();
    // An unchanged list ends here, so the regular reads cause no needless repaints.
    if (read == m_system) return;
    m_system = std::move(read);
    Q_EMIT repaintRequested();
}

EmojiDockView EmojiLiveView::view() const {
    return {EmojiRecents::merged(m_store->value(), m_system), m_context.layout()};
}

void EmojiLiveView::paint(QPainter& painter, const QSizeF& size) {
    EmojiDockView shown = view();
    // The size handed in by the caller replaces the one from the context, so the face and the
    // cells are worked out for the area really painted.
    shown.layout.size = size;
    shown.paint(painter, QGuiApplication::palette());
}

// Builds the recents (if there are any), the tabs with the section grid, and the footer, in that
// order from top to bottom. The section grid stays empty until showSection() fills it at the end.
EmojiPanel::EmojiPanel(QStringList recents, std::function<void()> dismiss, QWidget* parent)
    : QWidget(parent)
    , m_recents(std::move(recents))
    , m_dismiss(std::move(dismiss))
    , m_sections(EmojiLibrary::sections()) {
    const auto grid = [](QWidget* box) {
        auto* made = new QGridLayout(box);
        made->setContentsMargins(0, 0, 0, 0);
        made->setHorizontalSpacing(3);
        made->setVerticalSpacing(3);
        made->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        return made;
    };
    QList<QWidget*> rows;
    if (!m_recents.isEmpty()) {
        auto* box = new QWidget;
        QGridLayout* layout = grid(box);
        for (int i = 0; i < std::min<int>(recentLimit, m_recents.size()); ++i) {
            QAbstractButton* button = emojiButton(m_recents.at(i));
            // Eight buttons to a row: index 9 lands in row 1, column 1.
            layout->addWidget(button, i / 8, i % 8);
            m_recentButtons << button;
        }
        //: Emoji panel section header
        rows << new WidgetPanelSection(emojiText("Recent"), false, box);
    }

    auto* libraryBox = new QWidget;
    auto* column = new QVBoxLayout(libraryBox);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* tabRow = new QHBoxLayout;
    tabRow->setSpacing(2);
    tabRow->addStretch(1);
    for (const EmojiLibrary::Section& section : m_sections) {
        auto* tab = new QToolButton;
        tab->setAutoRaise(true);
        tab->setFocusPolicy(Qt::NoFocus);
        tab->setFixedSize(28, 24);
        tab->setToolTip(section.title);
        tab->setAccessibleName(section.title);
        // showSection() uses this property to tell which section a tab stands for, both for its
        // icon and for its highlight.
        tab->setProperty("sectionID", section.id);
        // The id is captured by value because the loop's reference is gone by the time of the
        // click.
        connect(tab, &QAbstractButton::clicked, this, [this, id = section.id] { setSectionID(id); });
        tabRow->addWidget(tab);
        m_tabs << tab;
    }
    tabRow->addStretch(1);
    column->addLayout(tabRow);
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The bar is only hidden; a section taller than the limit below can still be scrolled with the
    // wheel.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setMaximumHeight(170);
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    m_sectionGrid = new QWidget;
    m_sectionGrid->setAutoFillBackground(false);
    m_sectionLayout = grid(m_sectionGrid);
    scroll->setWidget(m_sectionGrid);
    column->addWidget(scroll);
    m_librarySection = new WidgetPanelSection(sectionTitle(), false, libraryBox);
    rows << m_librarySection;

    auto* footer = new QWidget;
    auto* footerLayout = new QHBoxLayout(footer);
    footerLayout->setContentsMargins(4, 0, 4, 0);
    //: Emoji panel hint
    auto* hint = new QLabel(emojiText("Click to copy"));
    hint->setFont(widgetFont(WidgetTextStyle::caption));
    QPalette hintPalette = hint->palette();
    hintPalette.setColor(QPalette::WindowText, widgetForeground(palette(), WidgetForeground::secondary));
    hint->setPalette(hintPalette);
    footerLayout->addWidget(hint);
    footerLayout->addStretch(1);
    //: Emoji panel button that opens the system character viewer
    auto* viewer = new QPushButton(
        SymbolCatalog::icon(QStringLiteral("globe"), widgetForeground(palette(), WidgetForeground::primary)),
        emojiText("Emoji & Symbols"));
    viewer->setFont(widgetFont(WidgetTextStyle::caption));
    viewer->setFocusPolicy(Qt::NoFocus);
    // A button that could open nothing is not offered.
    viewer->setHidden(characterViewer().isEmpty());
    m_viewer = viewer;
    connect(m_viewer, &QAbstractButton::clicked, this, [this] {
        // The path is looked up into a local before dismissing, so nothing after m_dismiss()
        // touches the panel, which that call may close. The viewer starts detached and does not
        // depend on this process staying alive.
        const QString program = characterViewer();
        if (m_dismiss) m_dismiss();
        if (!program.isEmpty()) QProcess::startDetached(program, {});
    });
    footerLayout->addWidget(m_viewer);
    rows << footer;

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new WidgetPanel(296, 360, std::nullopt, std::nullopt, rows));
    // Has to come last, since it uses the section grid, the tabs and the library header made
    // above.
    showSection();
}

// Makes the button for the recents and the library alike. A click first copies and records the
// emoji, then dismisses the panel if a callback was given.
QAbstractButton* EmojiPanel::emojiButton(const QString& emoji) {
    auto* button = new WidgetHoverButtonBody(new EmojiGlyphLabel(emoji, 24), WidgetHoverButtonStyle{6, false, 0.12});
    button->setFocusPolicy(Qt::NoFocus);
    button->setAccessibleName(emoji);
    connect(button, &QAbstractButton::clicked, this, [this, emoji] {
        EmojiRecents::record(emoji);
        if (m_dismiss) m_dismiss();
    });
    return button;
}

// Choosing the section already selected does nothing, which saves deleting and rebuilding its
// buttons.
void EmojiPanel::setSectionID(const QString& id) {
    if (id == m_sectionID) return;
    m_sectionID = id;
    showSection();
}

QString EmojiPanel::sectionTitle() const {
    for (const EmojiLibrary::Section& section : m_sections)
        if (section.id == m_sectionID) return section.title;
    return m_sections.front().title;
}

// Rebuilds the grid for the selected section, then updates the header and the tabs to match. An id
// that matches no section falls back to the first one, as in sectionTitle(); both need at least
// one section.
void EmojiPanel::showSection() {
    const EmojiLibrary::Section* shown = &m_sections.front();
    for (const EmojiLibrary::Section& section : m_sections)
        if (section.id == m_sectionID) shown = &section;
    // Deleting a button also removes it from the grid layout. The list must be cleared right
    // after, or the next call would delete the same buttons again.
    for (QAbstractButton* button : m_sectionButtons)
        delete button;
    m_sectionButtons.clear();
    for (int i = 0; i < shown->emoji.size(); ++i) {
        QAbstractButton* button = emojiButton(shown->emoji.at(i));
        m_sectionLayout->addWidget(button, i / 8, i % 8);
        m_sectionButtons << button;
    }
    if (auto* header = qobject_cast<PanelSectionHeaderText*>(m_librarySection->headerRow()))
        header->setTitle(shown->title);
    const QColor accent = dockAccentColor(palette());
    const QColor secondary = widgetForeground(palette(), WidgetForeground::secondary);
    for (QAbstractButton* tab : m_tabs) {
        // Compared with the section really shown, not with m_sectionID, so the first tab is
        // highlighted in the fallback case too.
        const bool selected = tab->property("sectionID").toString() == shown->id;
        QString symbol;
        for (const EmojiLibrary::Section& section : m_sections)
            if (section.id == tab->property("sectionID").toString()) symbol = section.symbol;
        tab->setIcon(SymbolCatalog::icon(symbol, selected ? accent : secondary));
        QColor fill = accent;
        // Unselected tabs get alpha 0, a fully transparent fill. HexArgb keeps the alpha in the
        // text, in front of the colour: 0.15 becomes the leading 26 in #26RRGGBB.
        fill.setAlphaF(selected ? 0.15f : 0);
        tab->setStyleSheet(QStringLiteral("QToolButton { border: none; border-radius: 6px; background: %1; }")
                               .arg(fill.name(QColor::HexArgb)));
    }
}

// Returns the full path of the first program found, GNOME's before gucharmap, or an empty string
// when neither is installed; the constructor hides the footer button in that case.
QString EmojiPanel::characterViewer() {
    for (const char* program : {"gnome-characters", "gucharmap"})
        if (const QString found = QStandardPaths::findExecutable(QString::fromLatin1(program)); !found.isEmpty())
            return found;
    return {};
}

} // namespace quayline
