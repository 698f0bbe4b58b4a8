#pragma once

#include "settings/store/FooterZonePageKind.h"

#include <QObject>

#include <optional>
#include <vector>

namespace quayline {

// The pager of one dock bar's shelf: the pages shown and which one is active. The page last made active is
// `footerZoneLastOpenedPage`, one setting for all docks, so a shelf opens again where the user left it. Main
// thread only; assigning an equal value notifies nobody.
class FooterZoneScrollController : public QObject {
    Q_OBJECT
public:
    static constexpr double selectResponse = 0.3;

    explicit FooterZoneScrollController(QObject* parent = nullptr);

    const std::vector<FooterZonePageKind>& pages() const { return m_pages; }
    int activeIndex() const { return m_activeIndex; }
    FooterZonePageKind activePage() const;
    // The spring response the last change of the active page runs with; none: it applied at once.
    std::optional<double> changeResponse() const { return m_changeResponse; }

    // Reloads the enabled pages and restores the remembered one; the change runs with the given response (a
    // caller's animation), writes nothing.
    void syncPages(std::optional<double> response = std::nullopt);
    void focusFileTray();
    void select(int index);
    void advance();

Q_SIGNALS:
    void pagesChanged();
    void activeIndexChanged(int index);

private:
    void setPages(std::vector<FooterZonePageKind> pages);
    void setActiveIndex(int index, std::optional<double> response);

    std::vector<FooterZonePageKind> m_pages{FooterZonePageKind::fileTray};
    int m_activeIndex = 0;
    std::optional<double> m_changeResponse;
};

} // namespace quayline
