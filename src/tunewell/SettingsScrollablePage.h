#pragma once

#include <QScrollArea>
#include <QString>

class QVBoxLayout;

namespace tunewell {

// A settings page that scrolls vertically: its rows one under the other with a spacing, the edges fading out
// over `fadeLength` points where more content lies beyond them. A settings search that leads here scrolls to the
// row marked with the entry's target (opening the advanced sections around it) and highlights it for a moment.
class SettingsScrollablePage : public QScrollArea {
    Q_OBJECT
public:
    static constexpr int highlightMilliseconds = 1500;

    SettingsScrollablePage(double fadeLength, int spacing, QWidget* parent = nullptr);

    // The page takes the row.
    void addRow(QWidget* row);
    double fadeLength() const { return m_fadeLength; }
    int spacing() const;

    // False when no row inside is marked with the target.
    bool scrollToSearchTarget(const QString& entryIdentifier);
    // The target shown highlighted now; empty when none.
    QString highlightedTarget() const { return m_highlightedTarget; }

    bool showsTopFade() const;
    bool showsBottomFade() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    class EdgeFade;

    void updateFades();

    double m_fadeLength;
    QVBoxLayout* m_rows;
    EdgeFade* m_topFade;
    EdgeFade* m_bottomFade;
    QString m_highlightedTarget;
};

} // namespace tunewell
