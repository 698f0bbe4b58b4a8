/*
 * Holds one process-wide set of builder callbacks and makes the shelf's pages, section frames and
 * indicator through them. The setters overwrite what was stored, and a build call looks its
 * callback up at that moment, so a later registration leaves existing widgets as they are. A page
 * passes through its own builder first and then, unless it is the tray, through the section
 * builder.
 */
#include "panels/shelf/FooterZonePageBuilders.h"

#include <QCoreApplication>
#include <QWidget>

#include <array>

namespace quayline {

namespace {

struct Registry {
    std::array<FooterZonePageBuilders::PageBuilder, 3> pages;
    FooterZonePageBuilders::SectionBuilder section;
    FooterZonePageBuilders::PageBuilder indicator;
};

Registry& registry() {
    static Registry instance;
    return instance;
}

QString sectionTitle(FooterZonePageKind kind) {
    //: Footer zone section label
    if (kind == FooterZonePageKind::runningApps) return QCoreApplication::translate("FooterZone", "Open Apps");
    //: Footer zone section label
    return QCoreApplication::translate("FooterZone", "Widgets");
}

} // namespace

void FooterZonePageBuilders::setPageBuilder(FooterZonePageKind kind, PageBuilder builder) {
    // The enumerator's value is the index and operator[] does not check it: a fourth kind needs a
    // larger array first.
    registry().pages[std::size_t(kind)] = std::move(builder);
}

void FooterZonePageBuilders::setSectionBuilder(SectionBuilder builder) {
    registry().section = std::move(builder);
}

void FooterZonePageBuilders::setIndicatorBuilder(PageBuilder builder) {
    registry().indicator = std::move(builder);
}

void FooterZonePageBuilders::clear() {
    registry() = Registry{};
}

QWidget* FooterZonePageBuilders::buildPage(FooterZonePageKind kind, const FooterZonePageContext& context,
                                           QWidget* parent) {
    const Registry& builders = registry();
    const PageBuilder& build = builders.pages[std::size_t(kind)];
    if (!build) return nullptr;
    // The builder may itself answer null, which is passed on without a section.
    QWidget* page = build(context, parent);
    // The tray page frames its own zones; the other two stand in a titled section.
    if (!page || kind == FooterZonePageKind::fileTray || !builders.section) return page;
    return builders.section(sectionTitle(kind), kind, page, context, parent);
}

QWidget* FooterZonePageBuilders::buildIndicator(const FooterZonePageContext& context, QWidget* parent) {
    const PageBuilder& build = registry().indicator;
    return build ? build(context, parent) : nullptr;
}

} // namespace quayline
