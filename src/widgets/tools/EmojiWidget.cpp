/*
 * Supplies the emoji widget's translated texts and builds its two views: a live tile face for the
 * slot, and a panel filled from the recents.
 */
#include "widgets/tools/EmojiWidget.h"

#include "widgets/tools/EmojiViews.h"

#include <QCoreApplication>

namespace quayline {

QString EmojiWidget::name() const {
    //: Widget name
    return QCoreApplication::translate("EmojiWidget", "Emoji");
}

QStringList EmojiWidget::keywords() const {
    //: Widget search keyword
    return {QCoreApplication::translate("EmojiWidget", "smiley"), QCoreApplication::translate("EmojiWidget", "symbols"),
            QCoreApplication::translate("EmojiWidget", "character")};
}

std::unique_ptr<BuiltInWidgetFace> EmojiWidget::dockView(const BuiltInWidgetContext& context) const {
    return std::make_unique<EmojiLiveView>(context);
}

QWidget* EmojiWidget::panelView(const BuiltInWidgetContext&, std::function<void()> dismiss) const {
    // The recents are merged once, here, so the panel shows those known when it opened; it has no
    // parent yet, so the caller owns it.
    return new EmojiPanel(EmojiRecents::merged(EmojiRecents::store()->value(), EmojiRecents::systemRecents()),
                          std::move(dismiss));
}

} // namespace quayline
