#pragma once

#include "tunewell/SettingsNavigate.h"

#include <QPointer>
#include <QWidget>

namespace tunewell {

class SettingsOpeningFrame;

class SettingsNewBadgeDot;

// A collapsible card: a header with the caller's summary and a chevron, and the caller's content under it while
// expanded. A click on the header flips the flag and emits `expandedChanged`; the owner keeps the flag and shows it
// with setExpanded, which emits nothing. The content opens and closes on a spring (at once at animation speed 4),
// and stays built while collapsed, so a settings search still finds the targets inside: a scroll target naming one
// opens the card at once.
class SettingsDisclosure : public QWidget, public SettingsScrollTargetObserver {
    Q_OBJECT
public:
    SettingsDisclosure(bool isExpanded, double cornerRadius, QWidget* summary, QWidget* content,
                       QWidget* parent = nullptr);

    bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded);
    // Opens a collapsed card for a search as a header click does (the owner hears before the content shows), but
    // with the content open at once; only the chevron turns.
    void expandForSearch();
    void settingsScrollTargetChanged(const std::optional<QString>& target) override;
    double cornerRadius() const { return m_cornerRadius; }
    QWidget* header() const { return m_header; }
    QWidget* summary() const { return m_summary; }
    QWidget* content() const { return m_content; }
    // The chevron's turn in degrees (0 collapsed, 90 expanded); it turns on a spring at the animation speed.
    double chevronRotation() const;
    bool isChevronTurning() const;
    // The content is still opening or closing; its shown share of its height (0 closed, 1 open).
    bool isContentMoving() const;
    double contentOpening() const;
    // The header's scale (0.98 while pressed) and its hover highlight (0 to 1), both on springs.
    double headerScale() const;
    double headerHighlight() const;
    // Whether a settings-search target with this id lies inside the content.
    bool holdsSearchTarget(const QString& entryIdentifier) const;
    // While collapsed, the header carries the new-setting dot when a new setting lies inside.
    bool showsNewBadge() const;

Q_SIGNALS:
    void expandedChanged(bool expanded);

private:
    class Header;
    class Chevron;

    void toggleFromHeader();
    void apply();

    bool m_expanded;
    double m_cornerRadius;
    QWidget* m_header;
    QPointer<SettingsNewBadgeDot> m_dot;
    Chevron* m_chevron;
    QWidget* m_summary;
    QWidget* m_content;
    SettingsOpeningFrame* m_frame;
};

} // namespace tunewell
