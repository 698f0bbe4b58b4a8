#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace tunewell {

// A block of settings behind a disclosure header with a title and a description, collapsed at first. The
// header and the content can each be indented by `indentWidth`.
class SettingsAdvancedSection : public QWidget {
    Q_OBJECT
public:
    SettingsAdvancedSection(const QString& title, const QString& description, bool indentsContent, bool indentsHeader,
                            int indentWidth, QWidget* content, QWidget* parent = nullptr);

    QString title() const;
    QString description() const;
    QWidget* content() const { return m_content; }
    QPushButton* header() const { return m_header; }
    bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded);

Q_SIGNALS:
    void expandedChanged(bool expanded);

private:
    void updateChevron();

    QPushButton* m_header;
    QLabel* m_chevron;
    QLabel* m_title;
    QLabel* m_description;
    QWidget* m_content;
    QWidget* m_contentRow;
    bool m_expanded = false;
};

} // namespace tunewell
