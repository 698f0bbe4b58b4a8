#pragma once

#include <QWidget>

namespace tunewell {

// A collapsible card: a header with the caller's summary and a chevron, and the caller's content under it while
// expanded. A click on the header flips the flag and emits `expandedChanged`; the owner keeps the flag and shows it
// with setExpanded, which emits nothing. The content stays built while collapsed, so a settings search still finds
// the targets inside and opens the card to reach them.
class SettingsDisclosure : public QWidget {
    Q_OBJECT
public:
    SettingsDisclosure(bool isExpanded, double cornerRadius, QWidget* summary, QWidget* content,
                       QWidget* parent = nullptr);

    bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded);
    double cornerRadius() const { return m_cornerRadius; }
    QWidget* header() const { return m_header; }
    QWidget* summary() const { return m_summary; }
    QWidget* content() const { return m_content; }
    // The chevron's turn in degrees (0 collapsed, 90 expanded); it turns on a spring at the animation speed.
    double chevronRotation() const;
    bool isChevronTurning() const;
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
    Chevron* m_chevron;
    QWidget* m_summary;
    QWidget* m_content;
};

} // namespace tunewell
