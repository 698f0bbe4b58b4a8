/*
 * Draws a note in the dock and edits it in a panel, both working on one shared store. The editor
 * writes each text change to the store, whose change signal repaints the dock face and refreshes
 * the panel's count and buttons. The same signal carries outside changes back into the editor,
 * guarded by a comparison so the two do not chase each other. QuickNoteView holds no state beyond
 * its text and layout: it picks an arrangement from the slot's proportions, and the line limit,
 * the text and the painting follow from that.
 */
#include "widgets/wellness/QuickNoteViews.h"

#include "core/SafeLocalizedFormat.h"
#include "kit/PanelSymbol.h"
#include "kit/WidgetPanelFocusReader.h"
#include "kit/WidgetRestingGlyph.h"
#include "platform/Pasteboard.h"
#include "platform/Platform.h"
#include "platform/Scheduler.h"
#include "widgets/clocks/FocusNotifications.h"
#include "widgets/framework/ScaledWidgetTextStyle.h"
#include "widgets/framework/WidgetPanel.h"
#include "widgets/framework/WidgetPanelSection.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <chrono>

namespace quayline {

namespace {

QString noteText(const char* text) {
    return QCoreApplication::translate("QuickNote", text);
}

QIcon symbolIcon(const QString& name, const QPalette& palette) {
    const QImage image = PanelSymbol::image(name, 32, widgetForeground(palette, WidgetForeground::primary));
    // A symbol that yields no image gives an empty icon, so the button still shows its text.
    return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}

} // namespace

QColor noteYellow() {
    return QColor::fromRgbF(0.96f, 0.72f, 0.10f);
}

// Compares the slot's length along the dock with its shorter side. A horizontal 200 by 60 slot
// passes 1.5 × 60 = 90 and becomes wide, a vertical 60 by 200 slot becomes tall, and a horizontal
// 80 by 60 slot stays a tile. A note of nothing but blanks is a tile at any size.
QuickNoteView::Arrangement QuickNoteView::arrangement() const {
    const double w = layout.size.width();
    const double h = layout.size.height();
    const double m = std::min(w, h);
    const double along = layout.isVertical ? h : w;
    if (along <= 1.5 * m || !QuickNoteWidget::firstNonEmptyLine(text)) return Arrangement::tile;
    return h > 1.2 * w ? Arrangement::tall : Arrangement::wide;
}

// A slot counts as long beyond 2.5 times its shorter side: 200 by 60 exceeds 150 and allows 3
// lines, 120 by 60 allows 2.
int QuickNoteView::maxLines() const {
    const double m = std::min(layout.size.width(), layout.size.height());
    const bool long_ = (layout.isVertical ? layout.size.height() : layout.size.width()) > 2.5 * m;
    if (arrangement() == Arrangement::tall) return long_ ? 9 : 4;
    return long_ ? 3 : 2;
}

QString QuickNoteView::shownText() const {
    const double m = std::min(layout.size.width(), layout.size.height());
    // The same threshold as in maxLines(); change both together, or the text and its line limit no
    // longer fit each other.
    const bool long_ = (layout.isVertical ? layout.size.height() : layout.size.width()) > 2.5 * m;
    // A short wide slot shows just the first line with text, which may wrap onto the second line
    // allowed. The other shapes show the whole trimmed note with its line breaks.
    if (arrangement() == Arrangement::wide && !long_)
        return QuickNoteWidget::firstNonEmptyLine(text).value_or(QString());
    return QuickNoteWidget::trimmedNote(text);
}

WidgetGlyphTile QuickNoteView::tile() const {
    // Blank means no line with visible text, the same test as in arrangement(), so a note of
    // spaces keeps the empty look.
    const bool written = QuickNoteWidget::firstNonEmptyLine(text).has_value();
    WidgetGlyphTile made;
    made.symbol = written ? QStringLiteral("note.text") : QStringLiteral("square.and.pencil");
    //: The quick note widget's empty label
    made.title = noteText("Quick Note");
    if (written) made.liveTint = noteYellow();
    made.layout = layout;
    return made;
}

void QuickNoteView::paint(QPainter& painter, const QPalette& palette) const {
    const Arrangement shape = arrangement();
    if (shape == Arrangement::tile) {
        tile().paint(painter, QPointF(0, 0), palette);
        // Returns before painter.save(), so the save and restore below stay paired.
        return;
    }
    const QSizeF size = layout.size;
    const double m = std::min(size.width(), size.height());
    const double glyphSize = 0.42 * m;
    const WidgetRestingGlyph glyph{QStringLiteral("note.text"), glyphSize, std::nullopt, noteYellow()};
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    if (shape == Arrangement::tall) {
        const double pad = 0.1 * m;
        glyph.paint(painter, QRectF((size.width() - glyphSize) / 2, pad, glyphSize, glyphSize), palette);
        const QFont font = widgetFont(scaledWidgetTextStyle(WidgetTextStyle::caption2, 0.8 * m));
        // The text starts below the glyph and takes the remaining height. In a 60 by 200 slot the
        // pad is 6 and the glyph 25.2, so top is 37.2 and 156.8 is left for text.
        const double top = pad + glyphSize + 0.1 * m;
        paintWrappedLines(painter, QRectF(pad, top, size.width() - 2 * pad, size.height() - pad - top), shownText(),
                          font, widgetForeground(palette, WidgetForeground::secondary), maxLines());
    } else {
        const double margin = 0.14 * m;
        glyph.paint(painter, QRectF(margin, (size.height() - glyphSize) / 2, glyphSize, glyphSize), palette);
        // In a 200 by 60 slot the margin is 8.4 and the glyph 25.2, so the text starts at 40.8 and
        // is 150.8 wide.
        const double left = margin + glyphSize + 0.12 * m;
        const QFont font = widgetFont(scaledWidgetTextStyle(WidgetTextStyle::caption2, 0.9 * m), QFont::Medium);
        // Only whole lines that fit are counted: a height of 60 with a line spacing of 22 gives 2
        // even where maxLines() allows 3. At least one line is kept in a very low slot.
        const int lines = std::max(1, std::min(maxLines(), int(size.height() / QFontMetricsF(font).lineSpacing())));
        const double height = std::min(size.height(), lines * QFontMetricsF(font).lineSpacing());
        // Centres the block by its permitted line count, not by the lines the text really fills.
        const double top = (size.height() - height) / 2;
        paintWrappedLines(painter, QRectF(left, top, size.width() - margin - left, height + 1), shownText(), font,
                          widgetForeground(palette, WidgetForeground::primary), lines);
    }
    painter.restore();
}

QuickNoteLiveView::QuickNoteLiveView(const BuiltInWidgetContext& context, std::shared_ptr<QuickNoteStore> store,
                                     QObject* parent)
    : BuiltInWidgetFace(parent)
    , m_context(context)
    , m_store(std::move(store)) {
    // Typing in the panel reaches the dock through this signal, as both hold the same store.
    connect(m_store.get(), &WidgetStateStoreBase::valueChanged, this, &BuiltInWidgetFace::repaintRequested);
}

void QuickNoteLiveView::paint(QPainter& painter, const QSizeF& size) {
    QuickNoteView shown = view();
    // The size being painted replaces the one from the context, while the orientation still comes
    // from the context.
    shown.layout.size = size;
    shown.paint(painter, QGuiApplication::palette());
}

QuickNotePanel::QuickNotePanel(std::shared_ptr<QuickNoteStore> store, const BuiltInWidgetServices& services,
                               QWidget* parent)
    : QWidget(parent)
    , m_store(std::move(store))
    , m_timers(WellnessTimers::from(services)) {
    auto* editorBox = new QWidget;
    auto* editorLayout = new QVBoxLayout(editorBox);
    editorLayout->setContentsMargins(0, 0, 0, 0);
    m_editor = new QPlainTextEdit;
    m_editor->setFont(widgetFont(WidgetTextStyle::body));
    m_editor->setFixedSize(300, 220);
    m_editor->setFrameShape(QFrame::NoFrame);
    m_editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_editor->viewport()->setAutoFillBackground(false);
    m_editor->setBackgroundVisible(false);
    //: Quick note editor placeholder
    m_editor->setPlaceholderText(noteText("Write a note"));
    // Filled before textChanged is connected, so opening the panel does not write the note back to
    // the store.
    m_editor->setPlainText(m_store->value());
    m_editor->moveCursor(QTextCursor::End);
    editorLayout->addWidget(m_editor);
    // Focus is set from a callback because the editor cannot take the keyboard until the panel
    // can. Lowering the reader puts it beneath the editor in the stacking order.
    auto* reader = new WidgetPanelFocusReader([this] { m_editor->setFocus(Qt::OtherFocusReason); }, editorBox);
    reader->lower();

    auto* row = new QWidget;
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(4, 0, 4, 0);
    rowLayout->setSpacing(8);
    m_count = new QLabel;
    m_count->setTextFormat(Qt::PlainText);
    m_count->setFont(widgetFont(WidgetTextStyle::caption));
    QPalette countPalette = m_count->palette();
    countPalette.setColor(QPalette::WindowText, widgetForeground(palette(), WidgetForeground::secondary));
    m_count->setPalette(countPalette);
    rowLayout->addWidget(m_count);
    rowLayout->addSpacing(8);
    rowLayout->addStretch(1);
    // Created without text or icon; the refresh() at the end of the constructor supplies both.
    m_copy = new QPushButton;
    //: Button that erases the note
    m_delete = new QPushButton(symbolIcon(QStringLiteral("trash"), palette()), noteText("Delete"));
    for (QPushButton* button : {m_copy, m_delete}) {
        button->setFont(widgetFont(WidgetTextStyle::callout));
        rowLayout->addWidget(button);
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new WidgetPanel(316, 360, std::nullopt, std::nullopt,
                                      {new WidgetPanelSection(std::nullopt, false, editorBox), row}));

    // A keystroke is one assignment; the settings store coalesces the file's saves.
    connect(m_editor, &QPlainTextEdit::textChanged, this, [this] { m_store->setValue(m_editor->toPlainText()); });
    connect(m_store.get(), &WidgetStateStoreBase::valueChanged, this, [this] {
        // After a keystroke both texts are equal and the editor is left alone. Without the test,
        // setPlainText() would reset the cursor and the undo history while typing. A real
        // difference, such as after Delete, is loaded into the editor.
        if (m_editor->toPlainText() != m_store->value()) m_editor->setPlainText(m_store->value());
        refresh();
    });
    connect(m_copy, &QPushButton::clicked, this, &QuickNotePanel::copy);
    // Clears the store, not the editor; the handler above then empties the editor.
    connect(m_delete, &QPushButton::clicked, this, [this] { m_store->setValue(QString()); });
    refresh();
}

QuickNotePanel::~QuickNotePanel() {
    *m_alive = false;
}

QString QuickNotePanel::countText() const {
    const qsizetype count = QuickNoteWidget::characterCount(m_store->value());
    // One character has its own wording; zero uses the plural. The casts give the formatter the
    // 64-bit integer that %lld expects.
    if (count == 1) return SafeLocalizedFormat::format("%lld character", qint64(count));
    return SafeLocalizedFormat::format("%lld characters", qint64(count));
}

void QuickNotePanel::copy() {
    if (platform::Platform* platform = FocusNotifications::platform())
        platform->pasteboard().writeText(m_store->value());
    m_copied = true;
    refresh();
    // Every click starts its own reset, none cancelled: the label returns 1.5 s after the first click.
    const std::weak_ptr<bool> alive = m_alive;
    const QPointer<QuickNotePanel> self(this);
    // The scheduler may run this after the panel is destroyed, so it holds no owning reference and
    // checks that the panel still exists before touching it.
    const auto done = [alive, self] {
        if (alive.expired() || !self) return;
        self->m_copied = false;
        self->refresh();
    };
    // Uses the scheduler from the services when there is one. The QTimer fallback has the panel as
    // its context object, so Qt drops the call if the panel goes first.
    if (m_timers.isUsable())
        m_timers.scheduler->scheduleAfterContinuous(std::chrono::milliseconds(copiedMs), done);
    else
        QTimer::singleShot(copiedMs, this, done);
}

void QuickNotePanel::refresh() {
    // Tests for an empty text, not a blank one, so a note of spaces can still be copied or
    // deleted.
    const bool empty = m_store->value().isEmpty();
    m_count->setText(countText());
    //: Button state after copying
    m_copy->setText(isCopied() ? noteText("Copied") : noteText("Copy"));
    m_copy->setIcon(symbolIcon(isCopied() ? QStringLiteral("checkmark") : QStringLiteral("doc.on.doc"), palette()));
    m_copy->setEnabled(!empty);
    m_delete->setEnabled(!empty);
}

} // namespace quayline
