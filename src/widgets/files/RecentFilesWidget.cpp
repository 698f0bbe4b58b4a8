/*
 * Supplies the recent files widget's translated texts and builds a new live face or panel on each
 * call, so two slots showing the widget never share a model.
 */
#include "widgets/files/RecentFilesWidget.h"

#include "widgets/files/RecentFilesViews.h"

#include <QCoreApplication>

namespace quayline {

namespace {

} // namespace

QString RecentFilesWidget::name() const {
    //: Widget name
    return recentText("Recent Files");
}

QStringList RecentFilesWidget::keywords() const {
    //: Widget search keyword
    return {recentText("documents"), recentText("recent")};
}

std::unique_ptr<BuiltInWidgetFace> RecentFilesWidget::dockView(const BuiltInWidgetContext& context) const {
    return std::make_unique<RecentFilesLiveDockView>(context);
}

// The panel is made without a parent, so the caller has to take ownership of it.
QWidget* RecentFilesWidget::panelView(const BuiltInWidgetContext& context, std::function<void()> dismiss) const {
    return new RecentFilesLivePanel(context, std::move(dismiss));
}

std::optional<QString> RecentFilesWidget::tooltip(const BuiltInWidgetContext&) const {
    return recentText("Recent Files");
}

} // namespace quayline
