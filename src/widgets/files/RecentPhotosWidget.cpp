/*
 * Ties the recent photos widget to the framework: it supplies the translated name and search
 * words, and makes a new live face or panel on each call, each with a model of its own.
 */
#include "widgets/files/RecentPhotosWidget.h"

#include "widgets/files/RecentPhotosViews.h"
#include "widgets/files/FilesWidgetTexts.h"

#include <QCoreApplication>

namespace quayline {

namespace {

} // namespace

QString RecentPhotosWidget::name() const {
    //: Widget name
    return photosText("Recent Photos");
}

QStringList RecentPhotosWidget::keywords() const {
    //: Widget search keyword
    return {photosText("photos"), photosText("pictures"), photosText("gallery")};
}

std::unique_ptr<BuiltInWidgetFace> RecentPhotosWidget::dockView(const BuiltInWidgetContext& context) const {
    return std::make_unique<RecentPhotosLiveDockView>(context);
}

BuiltInWidgetTap RecentPhotosWidget::tap(const BuiltInWidgetContext& context) const {
    // The closure holds its own copy of the services, so the tap does not refer back to the
    // context.
    return BuiltInWidgetTap::perform([services = context.services] { openPicturesFolder(services); });
}

QWidget* RecentPhotosWidget::panelView(const BuiltInWidgetContext& context, std::function<void()> dismiss) const {
    return new RecentPhotosLivePanel(context, std::move(dismiss));
}

} // namespace quayline
