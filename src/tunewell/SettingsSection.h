#pragma once

#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace tunewell {

// A titled group of settings rows, one under the other.
class SettingsSection : public QWidget {
    Q_OBJECT
public:
    explicit SettingsSection(const QString& title, QWidget* parent = nullptr);

    QString title() const;
    // The section takes the row.
    void addRow(QWidget* row);

private:
    QLabel* m_title;
    QVBoxLayout* m_rows;
};

} // namespace tunewell
