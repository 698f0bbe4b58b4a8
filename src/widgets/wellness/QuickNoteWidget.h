#pragma once

#include "widgets/framework/BuiltInWidgetModule.h"
#include "widgets/framework/WidgetStateStore.h"

#include <memory>

namespace quayline {

using QuickNoteStore = WidgetStateStore<QString>;

// The "quickNote" widget: one plain-text note per instance, edited in its panel and saved at every keystroke,
// shown on the tile and copied to the clipboard. Main thread.
class QuickNoteWidget : public BuiltInWidgetModule {
public:
    QString id() const override { return QStringLiteral("quickNote"); }
    QString name() const override;
    QString symbol() const override { return QStringLiteral("note.text"); }
    BuiltInWidgetCategory category() const override { return BuiltInWidgetCategory::productivity; }
    QStringList keywords() const override;
    std::unique_ptr<BuiltInWidgetFace> dockView(const BuiltInWidgetContext& context) const override;
    QWidget* panelView(const BuiltInWidgetContext& context, std::function<void()> dismiss) const override;
    std::optional<QString> tooltip(const BuiltInWidgetContext& context) const override;

    static std::shared_ptr<QuickNoteStore> store(const QString& instanceId);
    // The first line that is not blank once trimmed of spaces and tabs, trimmed; none for a blank note. Lines
    // break at LF, VT, FF, CR (CR LF as one), NEL, and the line and paragraph separators.
    static std::optional<QString> firstNonEmptyLine(const QString& text);
    // The user-perceived characters (grapheme clusters).
    static qsizetype characterCount(const QString& text);
    // The note trimmed of white space and line breaks at both ends.
    static QString trimmedNote(const QString& text);
};

} // namespace quayline
