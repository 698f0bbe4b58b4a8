#pragma once

#include "widgets/clocks/WorldClockEntry.h"

#include <QRectF>
#include <QSizeF>
#include <QStringList>

#include <vector>

class QPainter;

namespace quayline {

// One city's tile: a day or night sky with its symbol, the city, the time and how it stands to the local time.
struct WorldClockTile {
    WorldClockEntry entry;
    QStringList fullDetails; // the full detail line of every tile of the face
    QSizeF size;

    enum class Shape { wide, tall, square };
    Shape shape() const;
    // The full city name only in a tile of at least 60 points whose room takes it; else the abbreviation.
    bool showsFullCity() const;
    // The full detail line only when the longest line of the face fits; else the offset label.
    bool showsFullDetail() const;
    QString cityText() const { return showsFullCity() ? entry.cityName() : entry.cityAbbreviation(); }
    QString detailText() const { return showsFullDetail() ? entry.fullDetail() : entry.offsetLabel(); }
    void paint(QPainter& painter, const QPointF& origin) const;

private:
    double textWidth() const;
};

// The world clock's dock face: as many tiles as the widget spans slots, at most one per city.
struct WorldClockContentView {
    QSizeF size;
    bool isVertical = false;
    int span = 1;
    std::vector<WorldClockEntry> entries;

    std::vector<WorldClockTile> tiles() const;
    std::vector<QRectF> tileFrames() const;
    void paint(QPainter& painter) const;
};

} // namespace quayline
