#pragma once

#include <QRectF>
#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

namespace quayline {

class LyricsService;

// The lyrics pane of the now-playing popover: a spinner while lyrics are fetched, a note when there are none, or
// the line being sung in a card above the lines still to come. When the line changes, the next line moves up into
// the card and the rest follow. Draws only from the lyrics service; the texts are drawn as they come, never as
// markup.
class MediaLyricsView : public QWidget {
    Q_OBJECT
public:
    enum class Face { loading, lyrics, empty };

    // One drawn line where the layout settles: the card's line, an upcoming one, or the closing "(End)".
    struct Row {
        std::optional<double> timestamp; // none for "(End)"
        QString text;
        QRectF frame; // of its text, in the pane
        double opacity = 1;
        int maxLines = 0; // 0: as many as the pane shows
        bool isCard = false;
    };

    MediaLyricsView(LyricsService& lyricsService, double maxHeight, QWidget* parent = nullptr);
    ~MediaLyricsView() override;

    Face face() const;
    double maxHeight() const { return m_maxHeight; }
    // The rows as they stand once the motion ends; the card's first.
    std::vector<Row> rows() const;
    // The rows as drawn at this moment of a motion, those on their way out included.
    std::vector<Row> drawnRows() const;
    // Lines drawn in a row of the list at most.
    static constexpr int listLineLimit = 2;
    // The opacity of the i-th upcoming line (0 for the one right after the current line).
    static double upcomingOpacity(int position);
    bool isMoving() const;

private:
    class Pane;

    double m_maxHeight;
    Pane* m_pane = nullptr;
};

} // namespace quayline
