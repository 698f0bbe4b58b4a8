#pragma once

#include <QDialog>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace quayline {

// A sheet for picking from a searchable list: a title (and an optional subtitle), a search field that has the
// focus once the sheet shows, the caller's content under it and the caller's footer at the bottom. It opens at its
// ideal size and never gets smaller than its minimum. Escape and the window's close button call the cancel action
// and close nothing by themselves: the owner decides, and closes the sheet with `dismiss`.
class SettingsPickerSheet : public QDialog {
    Q_OBJECT
public:
    struct Frame {
        QString title;
        std::optional<QString> subtitle;
        QString searchPlaceholder;
        QSize minimumSize;
        QSize idealSize;
        std::function<void()> cancel;
    };

    SettingsPickerSheet(Frame frame, QWidget* parent);

    QString title() const { return m_frame.title; }
    std::optional<QString> subtitle() const { return m_frame.subtitle; }
    QString searchText() const;
    void setSearchText(const QString& text);
    QLineEdit& searchField() const { return *m_search; }
    QSize idealSize() const { return m_frame.idealSize; }
    // The sheet takes the widgets; a second call replaces the first.
    void setContent(QWidget* content);
    void setFooter(QWidget* footer);
    QWidget* content() const { return m_content; }
    QWidget* footer() const { return m_footer; }

    // Closes the sheet without calling the cancel action.
    void dismiss();
    void reject() override;
    // Shown over the window it was opened from.
    void setVisible(bool visible) override;
    QSize sizeHint() const override { return m_frame.idealSize; }

Q_SIGNALS:
    void searchTextChanged(const QString& text);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void replace(QWidget*& slot, QWidget* widget, int position);

    Frame m_frame;
    QVBoxLayout* m_layout;
    QLineEdit* m_search;
    QWidget* m_content = nullptr;
    QWidget* m_footer = nullptr;
};

} // namespace quayline
