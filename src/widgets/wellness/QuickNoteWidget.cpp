/*
 * Connects the quick note to the widget framework and supplies the text rules its views use. The
 * dock face, the panel and the tooltip ask for the store by instance id, so they work on the same
 * note. Blank notes are recognised by firstNonEmptyLine() returning nothing, which decides both
 * the tooltip and the dock's look.
 */
#include "widgets/wellness/QuickNoteWidget.h"

#include "widgets/wellness/QuickNoteViews.h"

#include <QCoreApplication>
#include <QTextBoundaryFinder>

namespace quayline {

namespace {

QString noteText(const char* text) {
    return QCoreApplication::translate("QuickNote", text);
}

bool isLineBreak(QChar c) {
    switch (c.unicode()) {
    case 0x0A:
    case 0x0B:
    case 0x0C:
    case 0x0D:
    case 0x85:
    case 0x2028:
    case 0x2029:
        return true;
    default:
        return false;
    }
}

// Separator_Space covers the no-break and other Unicode spaces too, so a line made of those is
// blank.
bool isSpaceOrTab(QChar c) {
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

bool isWhiteOrBreak(QChar c) {
    return c.isSpace() || isLineBreak(c);
}

} // namespace

QString QuickNoteWidget::name() const {
    //: Widget name
    return noteText("Quick Note");
}

QStringList QuickNoteWidget::keywords() const {
    //: Widget search keyword
    return {noteText("notes"), noteText("scratchpad"), noteText("memo"), noteText("text")};
}

std::shared_ptr<QuickNoteStore> QuickNoteWidget::store(const QString& instanceId) {
    return QuickNoteStore::store(instanceId, QStringLiteral("text"), QString());
}

// Trims the ends of the line but keeps spaces inside it: "\n  Milk \nEggs" skips the empty first
// line and gives "Milk".
std::optional<QString> QuickNoteWidget::firstNonEmptyLine(const QString& text) {
    qsizetype start = 0;
    const qsizetype length = text.size();
    while (start < length) {
        qsizetype end = start;
        while (end < length && !isLineBreak(text[end]))
            ++end;
        qsizetype first = start;
        qsizetype last = end;
        while (first < last && isSpaceOrTab(text[first]))
            ++first;
        while (last > first && isSpaceOrTab(text[last - 1]))
            --last;
        if (last > first) return text.mid(first, last - first);
        // Steps over the break. The two characters of a CR LF pair merely produce an empty line,
        // which is skipped.
        start = end + 1;
    }
    return std::nullopt;
}

// Counts what a reader sees as characters, not UTF-16 units: a letter with a combining accent is
// one. The finder starts at 0 and stops at the end of each cluster, so "ab" stops at 1 and 2 and
// counts 2.
qsizetype QuickNoteWidget::characterCount(const QString& text) {
    if (text.isEmpty()) return 0;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

// Removes blank lines at both ends and keeps those between paragraphs. For a blank note first
// meets last and the result is empty.
QString QuickNoteWidget::trimmedNote(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && isWhiteOrBreak(text[first]))
        ++first;
    while (last > first && isWhiteOrBreak(text[last - 1]))
        --last;
    return text.mid(first, last - first);
}

std::unique_ptr<BuiltInWidgetFace> QuickNoteWidget::dockView(const BuiltInWidgetContext& context) const {
    return std::make_unique<QuickNoteLiveView>(context, store(context.instanceId));
}

QWidget* QuickNoteWidget::panelView(const BuiltInWidgetContext& context, std::function<void()>) const {
    return new QuickNotePanel(store(context.instanceId), context.services);
}

std::optional<QString> QuickNoteWidget::tooltip(const BuiltInWidgetContext& context) const {
    // A blank note gives no tooltip.
    return firstNonEmptyLine(store(context.instanceId)->value());
}

} // namespace quayline
