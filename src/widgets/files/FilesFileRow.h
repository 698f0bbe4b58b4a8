#pragma once

#include "model/IconImage.h"

#include <QUrl>
#include <QWidget>

#include <functional>

namespace quayline {

class FilesIconButton;
class WidgetHoverButtonBody;

// A file of a files panel: a 38-point button with the file's icon, name and detail that opens it (and drags it
// out as the file), and beside it the button that shows it in the file manager. Names come from outside and are
// shown as plain text.
class FilesFileRow : public QWidget {
    Q_OBJECT
public:
    static constexpr int rowHeight = 38;

    struct Content {
        QUrl url;
        QString name;
        QString detail;
        IconImage icon;
        bool isSelected = false;
        std::function<void()> onOpen;
        // The file manager's reveal title and action; without an action the reveal button is left out.
        QString revealTitle;
        std::function<void(const QUrl&)> reveal;
    };

    explicit FilesFileRow(Content content, QWidget* parent = nullptr);

    const QUrl& url() const { return m_content.url; }
    WidgetHoverButtonBody* openButton() const { return m_open; }
    FilesIconButton* revealButton() const { return m_reveal; }
    void setSelected(bool selected);
    bool isSelected() const { return m_content.isSelected; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Content m_content;
    WidgetHoverButtonBody* m_open = nullptr;
    FilesIconButton* m_reveal = nullptr;
    QPoint m_pressPosition;
    bool m_pressed = false;
};

} // namespace quayline
