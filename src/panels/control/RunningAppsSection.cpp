/*
 * Sets the column to a fixed size and hands its width, height and dismiss callback on to the list
 * it holds.
 */
#include "panels/control/RunningAppsSection.h"

#include "panels/control/RunningAppsList.h"

#include <QVBoxLayout>

#include <cmath>

namespace quayline {

RunningAppsSection::RunningAppsSection(QuaylineService* quaylineService, double width, double height,
                                       std::function<void()> onDismiss, QWidget* parent)
    : QWidget(parent)
    , m_list(new RunningAppsList(quaylineService, width, height, std::move(onDismiss))) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Adding the list to a layout installed on this widget makes this widget its parent, and so
    // its owner.
    layout->addWidget(m_list, 0, Qt::AlignTop);
    setFixedSize(int(std::ceil(width)), int(std::ceil(height)));
}

RunningAppsSection::~RunningAppsSection() = default;

void RunningAppsSection::setSize(double width, double height) {
    setFixedSize(int(std::ceil(width)), int(std::ceil(height)));
    // The list gets the unrounded size, while the frame above rounds up: 300.2 gives 301.
    m_list->setSize(width, height);
}

} // namespace quayline
