#pragma once

#include "tunewell/SettingsNavigate.h"

#include <QPointer>
#include <QWidget>

class QLabel;

namespace tunewell {

class SettingsOpeningFrame;

class SettingsNewBadgeDot;

class SettingsSecondaryButton;

// A block of less-used settings under a settings row with a title, a description and a "Show"/"Hide" button,
// collapsed at first. The content stays built while collapsed (hidden, so its new-setting dots are not reported
// seen and its search targets are still found); the header carries the new-setting dot while it hides a new
// setting. With `indentsHeader` the whole block stands `indentWidth` in, with `indentsContent` the content does.
class SettingsAdvancedSection : public QWidget, public SettingsScrollTargetObserver {
    Q_OBJECT
public:
    SettingsAdvancedSection(const QString& title, const QString& description, bool indentsContent, bool indentsHeader,
                            int indentWidth, QWidget* content, QWidget* parent = nullptr);

    QString title() const;
    QString description() const;
    QWidget* content() const { return m_content; }
    // The header row; only its button opens and closes the block.
    QWidget* header() const;
    SettingsSecondaryButton* toggleButton() const { return m_button; }
    bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded);
    // The same, opening or closing at once when not `animated`.
    void setExpanded(bool expanded, bool animated);
    // Whether a settings-search target with this id lies inside the content.
    bool holdsSearchTarget(const QString& entryIdentifier) const;
    // Opens a collapsed block that holds the target at once; true when it did. A scroll target naming one does the
    // same.
    bool expandForSearchTarget(const QString& entryIdentifier);
    void settingsScrollTargetChanged(const std::optional<QString>& target) override;
    // While collapsed, the header carries the new-setting dot when a new setting lies inside.
    bool showsNewBadge() const;

Q_SIGNALS:
    void expandedChanged(bool expanded);

private:
    class Header;

    void apply(bool animated = true);

    QString m_title;
    QString m_description;
    Header* m_header;
    QPointer<SettingsNewBadgeDot> m_dot;
    SettingsSecondaryButton* m_button;
    QWidget* m_content;
    QWidget* m_contentRow;
    SettingsOpeningFrame* m_opening;
    bool m_expanded = false;
};

} // namespace tunewell
