// Draws the command-button glyphs, the chart style pictures and the program icon and writes them
// into resources/.
// The pictures are kept in the source tree; run this again only to change them:
//     make_glyphs [resources-folder]

#include <QBuffer>
#include <QConicalGradient>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QRadialGradient>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <numbers>
#include <utility>
#include <vector>

namespace {

// Every glyph is rendered with size and design both equal to this, so the drawing coordinates in
// the draw functions below are pixel coordinates, one unit to one pixel.
constexpr int GlyphSize = 32;

// Glyphs without an alpha channel are drawn over this colour; the button leaves out the colour
// of a glyph's bottom-left pixel, so it must appear nowhere in the pictures themselves.
constexpr QRgb Transparent = 0xFFFF00FF;
// Edges are blended with the usual button face so that they do not fringe on it.
constexpr QRgb ButtonFace = 0xFFF0F0F0;

// ---- Shapes -------------------------------------------------------------------------------------

QPainterPath roundRect(qreal x, qreal y, qreal w, qreal h, qreal radius) {
    QPainterPath path;
    // The same radius is used for x and y, in drawing units, so corners stay circular whatever the
    // rectangle's proportions.
    path.addRoundedRect(QRectF(x, y, w, h), radius, radius);
    return path;
}

QPainterPath rect(qreal x, qreal y, qreal w, qreal h) {
    QPainterPath path;
    path.addRect(QRectF(x, y, w, h));
    return path;
}

QPainterPath polygon(std::initializer_list<QPointF> points) {
    QPainterPath path;
    path.addPolygon(QPolygonF(QList<QPointF>(points)));
    // Closing the subpath makes the outline pen join the last point back to the first; without it
    // one edge of each polygon would have no line.
    path.closeSubpath();
    return path;
}

QPainterPath circle(QPointF centre, qreal radius) {
    QPainterPath path;
    path.addEllipse(centre, radius, radius);
    return path;
}

// The outline of a line drawn with a round pen, as a shape that can be filled and outlined.
QPainterPath stroked(const QPainterPath& line, qreal width) {
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    // The stroker's output can hold overlapping pieces at joins and caps; simplified() merges them
    // into one outline, so a later united() and the outline pen in shape() trace only the outer
    // edge.
    return stroker.createStroke(line).simplified();
}

QPainterPath polyline(std::initializer_list<QPointF> points) {
    // The first point starts the path and each later one extends it; the path is never closed, so
    // it is meant to be widened by stroked(). An empty list gives an empty path.
    QPainterPath path;
    bool first = true;
    for (const QPointF& point : points) {
        if (first) {
            path.moveTo(point);
            first = false;
        } else {
            path.lineTo(point);
        }
    }
    return path;
}

// A shape filled with a top-to-bottom gradient and outlined.
void shape(QPainter& p, const QPainterPath& path, const QColor& top, const QColor& bottom,
           const QColor& line, qreal lineWidth = 1.0) {
    const QRectF bounds = path.boundingRect();
    // The gradient spans the bounding box of this piece, not the whole glyph, so each piece shades
    // over its own height; rect(15, 8, 5, 19) goes from the top colour at y 8 to the bottom colour
    // at y 27.
    QLinearGradient gradient(bounds.topLeft(), bounds.bottomLeft());
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    p.setBrush(gradient);
    // An invalid colour, such as the default {} passed by flat() and several callers, means no
    // outline at all.
    p.setPen(line.isValid() ? QPen(line, lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin)
                            : QPen(Qt::NoPen));
    p.drawPath(path);
}

void flat(QPainter& p, const QPainterPath& path, const QColor& fill, const QColor& line = {},
          qreal lineWidth = 1.0) {
    // Equal colours at both gradient stops give a solid fill.
    shape(p, path, fill, fill, line, lineWidth);
}

void strokeLine(QPainter& p, QPointF from, QPointF to, const QColor& colour, qreal width = 1.0) {
    // Flat caps end the line exactly at its end points, so the text lines of page() stop 3 units
    // inside each edge.
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(from, to);
}

// ---- Colours ------------------------------------------------------------------------------------

const QColor GreenLight(0x6c, 0xd4, 0x6a), Green(0x2e, 0x9e, 0x3e), GreenLine(0x1b, 0x62, 0x25);
// Each family is passed to shape() in the same order: light as the top of the gradient, the middle
// one as the bottom, the line one as the outline.
const QColor RedLight(0xf2, 0x6b, 0x5f), Red(0xc6, 0x28, 0x28), RedLine(0x7f, 0x16, 0x16);
const QColor BlueLight(0x6a, 0xa5, 0xee), Blue(0x2a, 0x62, 0xba), BlueLine(0x17, 0x3c, 0x7a);
const QColor Paper(0xff, 0xff, 0xff), PaperShade(0xe4, 0xe8, 0xee), PaperLine(0x6b, 0x74, 0x80);
const QColor Text(0x9a, 0xa3, 0xae);
const QColor SteelLight(0xdf, 0xe3, 0xe8), Steel(0x95, 0x9e, 0xa8), SteelLine(0x4a, 0x52, 0x5c);
const QColor Dark(0x33, 0x38, 0x3e);

// ---- Pieces shared by several glyphs ------------------------------------------------------------

// A sheet with a folded top-right corner and a few lines of text.
void page(QPainter& p, qreal x, qreal y, qreal w, qreal h, int lines) {
    // Size of the folded top-right corner, in drawing units.
    const qreal fold = 6;
    // The sheet's outline cuts the top-right corner off along a diagonal; the flap drawn next
    // fills that triangle.
    shape(p, polygon({{x, y}, {x + w - fold, y}, {x + w, y + fold}, {x + w, y + h}, {x, y + h}}),
          Paper, PaperShade, PaperLine);
    flat(p, polygon({{x + w - fold, y}, {x + w - fold, y + fold}, {x + w, y + fold}}), PaperShade,
         PaperLine);
    for (int i = 0; i < lines; ++i) {
        // Text lines start 3 units below the fold and sit 3 units apart; page(p, 4, 2, 18, 24, 5)
        // puts them at y 11, 14, 17, 20 and 23, running from x 7 to x 19. Nothing keeps them
        // inside the sheet if lines is too large for h.
        const qreal lineY = y + fold + 3 + i * 3;
        strokeLine(p, {x + 3, lineY}, {x + w - 3, lineY}, Text);
    }
}

void magnifier(QPainter& p, QPointF centre, qreal radius) {
    // The handle starts inside the rim so the glass drawn afterwards hides the joint. With centre
    // 13 and radius 8.5 it runs from about (18.78, 18.78) to (27.875, 27.875).
    const QPointF handleStart = centre + QPointF(radius, radius) * 0.68;
    const QPointF handleEnd = centre + QPointF(radius, radius) * 1.75;
    p.setPen(QPen(Dark, radius * 0.55, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(handleStart, handleEnd);
    // The gradient centre is moved up and left of the lens centre, so the white highlight sits in
    // the upper-left of the glass.
    QRadialGradient glass(centre - QPointF(radius, radius) * 0.35, radius * 1.3);
    glass.setColorAt(0, QColor(0xff, 0xff, 0xff));
    glass.setColorAt(1, QColor(0x9c, 0xcf, 0xf2));
    p.setBrush(glass);
    p.setPen(QPen(SteelLine, radius * 0.3));
    p.drawEllipse(centre, radius, radius);
}

void printer(QPainter& p) {
    // The sheet in the printer is drawn first so that the body drawn over it hides its lower part;
    // it has no text lines.
    page(p, 9, 2, 14, 11, 0);
    shape(p, roundRect(3, 11, 26, 12, 2.5), SteelLight, Steel, SteelLine);
    strokeLine(p, {7, 19.5}, {25, 19.5}, Dark, 1.5);
    flat(p, circle({24.5, 14.5}, 1.3), Green);
    // The output sheet is drawn after the dark slot line at y 19.5, so it covers the middle of
    // that line.
    shape(p, rect(8, 20, 16, 9), Paper, PaperShade, PaperLine);
    strokeLine(p, {11, 23.5}, {21, 23.5}, Text);
    strokeLine(p, {11, 26}, {19, 26}, Text);
}

void triangle(QPainter& p, bool left, qreal x, qreal width) {
    // The tip sits at mid height, y 16, and the base runs from y 6 to y 26; triangle(p, true, 8,
    // 15) puts the tip at x 8 and the base at x 23.
    const qreal tip = left ? x : x + width;
    const qreal base = left ? x + width : x;
    shape(p, polygon({{tip, 16}, {base, 6}, {base, 26}}), BlueLight, Blue, BlueLine);
}

void bar(QPainter& p, qreal x) {
    // The bar spans y 6 to 26, the same height as the triangles it stands beside.
    shape(p, roundRect(x, 6, 4, 20, 1), BlueLight, Blue, BlueLine);
}

QPainterPath gear(QPointF centre, qreal outer, qreal inner, qreal hole, int teeth) {
    QPolygonF points;
    // Each tooth takes one angular step; with 8 teeth a step is 45 degrees.
    const qreal step = 2 * std::numbers::pi / teeth;
    for (int i = 0; i < teeth; ++i) {
        const qreal a = i * step;
        // Per tooth four points are added: inner radius at the start of the step, outer radius at
        // 0.28 of a step either side of the tooth's centre line, inner radius at the end. The end
        // of one tooth and the start of the next fall on the same angle, so the valley between
        // them is a short arc-like pair of points.
        for (const auto& [radius, offset] : {std::pair{inner, -0.5}, std::pair{outer, -0.28},
                                             std::pair{outer, 0.28}, std::pair{inner, 0.5}}) {
            const qreal angle = a + offset * step;
            points << centre + QPointF(std::cos(angle), std::sin(angle)) * radius;
        }
    }
    QPainterPath path;
    path.addPolygon(points);
    path.closeSubpath();
    // Removing the centre circle leaves a ring, so the background shows through the gear's hole.
    return path.subtracted(circle(centre, hole));
}

void calculatorKeys(QPainter& p, qreal left, qreal top, int columns, int rows) {
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            // The last column is coloured as operation keys and the others as plain keys.
            const bool operation = column == columns - 1;
            const QColor light = operation ? QColor(0xff, 0xb3, 0x5c) : QColor(0xf4, 0xf6, 0xf8);
            const QColor dark = operation ? QColor(0xe0, 0x7a, 0x10) : QColor(0xc3, 0xc9, 0xd0);
            // Keys are 3 units square on a 4-unit pitch; drawCalculadora's 4 by 4 grid from (9,
            // 13) ends at x 24 and y 28.
            shape(p, rect(left + column * 4, top + row * 4, 3, 3), light, dark, {});
        }
    }
}

// ---- The glyphs ---------------------------------------------------------------------------------

void drawIncluir(QPainter& p) {
    // The two bars are united into one path, so the plus sign is outlined once with no lines where
    // the bars cross.
    shape(p, roundRect(12, 4, 8, 24, 1.5).united(roundRect(4, 12, 24, 8, 1.5)), GreenLight, Green,
          GreenLine);
}

void drawAlterar(QPainter& p) {
    // After moving the origin to the centre and turning by -45 degrees, the pencil is drawn along
    // the x axis from -14 to 14 and appears pointing up and to the right.
    p.translate(16, 16);
    p.rotate(-45);
    shape(p, roundRect(-14, -4, 4.5, 8, 1.5), QColor(0xf7, 0xb4, 0xba), QColor(0xd9, 0x73, 0x7d),
          QColor(0x8a, 0x3a, 0x42));
    shape(p, rect(-10, -4, 3, 8), SteelLight, Steel, SteelLine);
    shape(p, rect(-7, -4, 14, 8), QColor(0xff, 0xe0, 0x66), QColor(0xe0, 0x9c, 0x00),
          QColor(0x8a, 0x5c, 0x00));
    strokeLine(p, {-7, 0}, {7, 0}, QColor(0xc7, 0x85, 0x00));
    flat(p, polygon({{7, -4}, {14, 0}, {7, 4}}), QColor(0xf5, 0xd6, 0xa8),
         QColor(0x8a, 0x5c, 0x00));
    flat(p, polygon({{11.5, -1.4}, {14, 0}, {11.5, 1.4}}), Dark);
}

void drawCancelar(QPainter& p) {
    // The ring must stay unfilled, so any brush left from earlier drawing is cleared.
    p.setBrush(Qt::NoBrush);
    // The ring and slash are drawn twice, first with a wide dark pen and then with a narrower red
    // one, leaving a dark border of 1.25 units on each side.
    p.setPen(QPen(RedLine, 6.5));
    p.drawEllipse(QPointF(16, 16), 11, 11);
    p.drawLine(QPointF(8.5, 8.5), QPointF(23.5, 23.5));
    p.setPen(QPen(Red, 4));
    p.drawEllipse(QPointF(16, 16), 11, 11);
    p.drawLine(QPointF(8.5, 8.5), QPointF(23.5, 23.5));
}

void drawGravar(QPainter& p) {
    // A disk shape with its top-right corner cut off; the shutter, its slot and the label are
    // drawn over it in that order.
    shape(p, polygon({{4, 4}, {25, 4}, {28, 7}, {28, 28}, {4, 28}}), BlueLight, Blue, BlueLine);
    shape(p, rect(10, 4, 13, 9), SteelLight, Steel, SteelLine);
    flat(p, rect(18, 5.5, 3, 6), BlueLine);
    shape(p, rect(8, 16, 16, 12), Paper, PaperShade, BlueLine);
    strokeLine(p, {10.5, 20}, {21.5, 20}, Blue);
    strokeLine(p, {10.5, 23.5}, {21.5, 23.5}, Blue);
}

void drawExcluir(QPainter& p) {
    // The bin body is drawn before the lid and handle so those overlap its top edge.
    shape(p, polygon({{8, 10}, {24, 10}, {22.5, 28}, {9.5, 28}}), SteelLight, Steel, SteelLine);
    for (qreal x : {12.5, 16.0, 19.5}) {
        strokeLine(p, {x, 13}, {x, 25}, SteelLine);
    }
    shape(p, roundRect(12.5, 3.5, 7, 3.5, 1), SteelLight, Steel, SteelLine);
    shape(p, roundRect(6, 6.5, 20, 3.5, 1), RedLight, Red, RedLine);
}

void drawPrimeiro(QPainter& p) {
    // The bar covers x 5 to 9 and the triangle points left with its tip at x 11 and base at x 26.
    bar(p, 5);
    triangle(p, true, 11, 15);
}

void drawAnterior(QPainter& p) {
    triangle(p, true, 8, 15);
}
void drawProximo(QPainter& p) {
    triangle(p, false, 9, 15);
}

void drawUltimo(QPainter& p) {
    // The mirror of drawPrimeiro: the triangle's tip at x 21 and the bar from x 23 to 27.
    triangle(p, false, 6, 15);
    bar(p, 23);
}

void drawPesquisar(QPainter& p) {
    magnifier(p, {13, 13}, 8.5);
}

void drawAtualizar(QPainter& p) {
    const QPointF centre(16, 16);
    const qreal radius = 9.5;
    // Two arcs of 125 degrees each, half a turn apart, leave two gaps where the arrowheads sit.
    for (const qreal start : {35.0, 215.0}) {
        const qreal sweep = 125;
        QPainterPath arc;
        arc.arcMoveTo(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius),
                      start);
        arc.arcTo(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), start,
                  sweep);
        // Qt's arc angles run counter-clockwise from three o'clock while y grows downwards, hence
        // the minus on the sine when the arc's end point is found.
        const qreal end = qDegreesToRadians(start + sweep);
        const QPointF tip = centre + QPointF(std::cos(end), -std::sin(end)) * radius;
        const QPointF outward(std::cos(end), -std::sin(end));
        // This is the direction of travel along the arc at its end; the head reaches 5 units
        // forward and 11 units across the arc, centred on the end point.
        const QPointF forward(-std::sin(end), -std::cos(end));
        const QPainterPath head =
            polygon({tip + forward * 5, tip + outward * 5.5, tip - outward * 5.5});
        // Widening the arc and uniting it with the head gives one shape, so each arrow is outlined
        // as a single piece.
        shape(p, stroked(arc, 4).united(head), GreenLight, Green, GreenLine);
    }
}

void drawFechar(QPainter& p) {
    QPainterPath cross = polyline({{9, 9}, {23, 23}});
    // Both strokes go into one path, so stroked() and the outline treat the cross as one shape.
    cross.addPath(polyline({{23, 9}, {9, 23}}));
    shape(p, stroked(cross, 6.5), RedLight, Red, RedLine);
}

void drawVoltar(QPainter& p) {
    QPainterPath line(QPointF(11, 10));
    line.lineTo(19, 10);
    // The arc starts at 90 degrees, which is the current point (19, 10), and turns clockwise
    // through half a circle to (19, 24), bulging out to x 26.
    line.arcTo(QRectF(12, 10, 14, 14), 90, -180);
    line.lineTo(12, 24);
    // The arrowhead points left from the start of the line at x 11.
    const QPainterPath head = polygon({{3, 10}, {12, 3.5}, {12, 16.5}});
    shape(p, stroked(line, 5).united(head), BlueLight, Blue, BlueLine);
}

void drawConfirma(QPainter& p) {
    shape(p, stroked(polyline({{6.5, 16.5}, {13, 23}, {25.5, 8.5}}), 6), GreenLight, Green,
          GreenLine);
}

void drawSair(QPainter& p) {
    const QColor wood(0xa1, 0x6e, 0x4a), woodDark(0x6d, 0x43, 0x26), frame(0x4e, 0x2f, 0x1a);
    // The dark opening and frame come first; the door leaf drawn over it reaches below the frame
    // to y 31.
    flat(p, rect(5, 3, 15, 26), QColor(0x3a, 0x2a, 0x20), frame);
    shape(p, polygon({{5, 3}, {14, 6}, {14, 31}, {5, 29}}), wood, woodDark, frame);
    flat(p, circle({12, 17}, 1.2), QColor(0xf2, 0xc2, 0x30));
    // The arrow is drawn last so it overlaps the door leaf.
    shape(p, polygon({{15, 13.5}, {22, 13.5}, {22, 9}, {30, 16}, {22, 23}, {22, 18.5}, {15, 18.5}}),
          GreenLight, Green, GreenLine);
}

void drawImprimir(QPainter& p) {
    printer(p);
}

void drawVisualiza(QPainter& p) {
    page(p, 4, 2, 18, 24, 5);
    magnifier(p, {19, 19}, 6);
}

void drawPreview(QPainter& p) {
    page(p, 6, 2, 20, 27, 1);
    QPainterPath eye;
    eye.moveTo(4, 19);
    // Each quadratic curve passes half way from its end points to its control point, so the eye
    // spans y 13 to 25.
    eye.quadTo(16, 7, 28, 19);
    eye.quadTo(16, 31, 4, 19);
    flat(p, eye, Paper, Dark, 1.4);
    shape(p, circle({16, 19}, 4.5), BlueLight, Blue, BlueLine);
    flat(p, circle({16, 19}, 2), Dark);
    // A small highlight up and left of the pupil.
    flat(p, circle({14.8, 17.6}, 0.9), Paper);
}

void drawGrafico(QPainter& p) {
    shape(p, rect(8, 17, 5, 10), RedLight, Red, RedLine);
    shape(p, rect(15, 8, 5, 19), GreenLight, Green, GreenLine);
    shape(p, rect(22, 12, 5, 15), BlueLight, Blue, BlueLine);
    // The axes are drawn after the bars so they stay on top where the bars meet them.
    p.setPen(QPen(Dark, 1.5, Qt::SolidLine, Qt::SquareCap));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({{5, 4}, {5, 27.5}, {29, 27.5}}));
}

void drawConfigImpressora(QPainter& p) {
    // The scale is saved and restored so that only the printer shrinks to 80 percent; the gear is
    // then drawn at full size in the free bottom-right corner.
    p.save();
    p.scale(0.8, 0.8);
    printer(p);
    p.restore();
    shape(p, gear({23, 23}, 7.5, 5.5, 2.2, 8), QColor(0x8d, 0x9e, 0xb2), QColor(0x4c, 0x5d, 0x70),
          QColor(0x26, 0x30, 0x3c));
}

void drawCalculadora(QPainter& p) {
    shape(p, roundRect(6, 2, 20, 28, 2.5), QColor(0x6e, 0x7a, 0x88), QColor(0x3d, 0x46, 0x50),
          QColor(0x22, 0x28, 0x2e));
    shape(p, rect(9, 5, 14, 6), QColor(0xd2, 0xe8, 0xbe), QColor(0xa6, 0xc9, 0x8a), Dark);
    calculatorKeys(p, 9, 13, 4, 4);
}

void drawCalcFita(QPainter& p) {
    QPainterPath tape;
    tape.moveTo(10, 14);
    tape.lineTo(10, 3);
    // The top of the tape zigzags between y 1.5 and 3 at x 11, 13 … 21, which reads as a torn
    // edge.
    for (int i = 0; i < 6; ++i) {
        tape.lineTo(11 + 2 * i, i % 2 ? 3 : 1.5);
    }
    tape.lineTo(22, 3);
    tape.lineTo(22, 14);
    tape.closeSubpath();
    flat(p, tape, Paper, PaperLine);
    for (int i = 0; i < 3; ++i) {
        strokeLine(p, {13, 5.5 + 2.5 * i}, {20, 5.5 + 2.5 * i}, Text);
    }
    // The calculator body is drawn after the tape, so it hides the tape below y 11.
    shape(p, roundRect(3, 11, 26, 19, 2.5), QColor(0x6e, 0x7a, 0x88), QColor(0x3d, 0x46, 0x50),
          QColor(0x22, 0x28, 0x2e));
    calculatorKeys(p, 6.5, 14.5, 5, 3);
}

void drawCD(QPainter& p) {
    const QPointF centre(16, 16);
    // The gradient starts at 30 degrees; its first and last stops are the same colour so there is
    // no seam where it wraps round.
    QConicalGradient sheen(centre, 30);
    sheen.setColorAt(0.00, QColor(0xe8, 0xec, 0xf0));
    sheen.setColorAt(0.15, QColor(0xa8, 0xd8, 0xf8));
    sheen.setColorAt(0.30, QColor(0xf4, 0xc0, 0xe8));
    sheen.setColorAt(0.45, QColor(0xc4, 0xca, 0xd2));
    sheen.setColorAt(0.60, QColor(0xfa, 0xf0, 0xb0));
    sheen.setColorAt(0.75, QColor(0xb8, 0xf0, 0xc8));
    sheen.setColorAt(1.00, QColor(0xe8, 0xec, 0xf0));
    p.setBrush(sheen);
    p.setPen(QPen(QColor(0x6e, 0x78, 0x84), 1));
    // The hole is cut out of the path so the background shows through it.
    p.drawPath(circle(centre, 13.5).subtracted(circle(centre, 2.5)));
    flat(p, circle(centre, 5.5).subtracted(circle(centre, 2.5)), QColor(0xd8, 0xdd, 0xe3),
         QColor(0x8a, 0x93, 0x9e));
}

void drawNovo(QPainter& p) {
    page(p, 7, 3, 19, 26, 0);
    QPainterPath star;
    const QPointF centre(8.5, 8.5);
    for (int i = 0; i < 8; ++i) {
        const qreal angle = i * std::numbers::pi / 4;
        // Points alternate between radius 6 and 2.2, giving four long points at right angles; the
        // star sits on the page's top-left corner at (7, 3).
        const qreal radius = i % 2 ? 2.2 : 6;
        const QPointF point = centre + QPointF(std::cos(angle), std::sin(angle)) * radius;
        if (i == 0) {
            star.moveTo(point);
        } else {
            star.lineTo(point);
        }
    }
    star.closeSubpath();
    shape(p, star, QColor(0xff, 0xf1, 0x8a), QColor(0xf2, 0xb7, 0x05), QColor(0xa8, 0x6e, 0x00));
}

// One glyph to write: name is the file's base name, depth selects the format in writeGlyph() and
// draw paints it on the 32-unit square.
struct Glyph {
    const char* name;
    int depth;
    void (*draw)(QPainter&);
};

// The glyphs are written in this order; depth 8 and 24 give bitmaps without alpha, any other value
// a 32-bit bitmap with alpha.
const Glyph glyphs[] = {
    {"eIncluir2", 32, drawIncluir},
    {"eAlterar2", 32, drawAlterar},
    {"eCancelar2", 24, drawCancelar},
    {"eGravar2", 24, drawGravar},
    {"eExcluir2", 32, drawExcluir},
    {"ePrimeiro2", 32, drawPrimeiro},
    {"eAnterior2", 32, drawAnterior},
    {"eProximo2", 32, drawProximo},
    {"eUltimo2", 32, drawUltimo},
    {"ePesquisar2", 32, drawPesquisar},
    {"eAtualizar2", 32, drawAtualizar},
    {"eFechar2", 32, drawFechar},
    {"eVoltar2", 8, drawVoltar},
    {"eConfirma2", 32, drawConfirma},
    {"eSair2", 32, drawSair},
    {"eImprimir2", 32, drawImprimir},
    {"eVisualiza2", 32, drawVisualiza},
    {"ePreview2", 32, drawPreview},
    {"eGrafico2", 32, drawGrafico},
    {"eCONFIG_IMPRESSORA2", 8, drawConfigImpressora},
    {"eCALCULADORA2", 8, drawCalculadora},
    {"eCALC_FITA2", 8, drawCalcFita},
    {"eCD2", 8, drawCD},
    {"eNovo2", 32, drawNovo},
};

// ---- Chart style pictures
// ------------------------------------------------------------------------

// Drawn on a 27-unit square: the axes, then the data in the style of the picture.
void chartAxes(QPainter& p) {
    // Charts are rendered at 27 pixels on a 27-unit design, so these are pixel coordinates.
    p.setPen(QPen(Dark, 1.2, Qt::SolidLine, Qt::SquareCap));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({{3.5, 2.5}, {3.5, 23.5}, {25, 23.5}}));
}

void drawChartLine(QPainter& p) {
    chartAxes(p);
    p.setPen(QPen(Blue, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({{5, 19}, {10, 12}, {15, 15}, {20, 7}, {25, 9}}));
}

void drawChartPoints(QPainter& p) {
    chartAxes(p);
    for (const QPointF& point :
         {QPointF(7, 18), QPointF(11, 11), QPointF(15, 15), QPointF(19, 7), QPointF(23, 10)}) {
        shape(p, circle(point, 2.2), RedLight, Red, RedLine);
    }
}

void drawChartColumns(QPainter& p) {
    chartAxes(p);
    shape(p, rect(6, 13, 4, 10), GreenLight, Green, GreenLine);
    shape(p, rect(12, 6, 4, 17), BlueLight, Blue, BlueLine);
    shape(p, rect(18, 10, 4, 13), RedLight, Red, RedLine);
}

void drawChartBars(QPainter& p) {
    chartAxes(p);
    shape(p, rect(4, 4, 11, 4), GreenLight, Green, GreenLine);
    shape(p, rect(4, 10, 19, 4), BlueLight, Blue, BlueLine);
    shape(p, rect(4, 16, 14, 4), RedLight, Red, RedLine);
}

void drawChartArea(QPainter& p) {
    // The area is drawn before the axes so the axes stay on top of its fill.
    shape(p, polygon({{4, 23}, {4, 17}, {10, 10}, {15, 14}, {20, 6}, {25, 9}, {25, 23}}),
          GreenLight, Green, GreenLine);
    chartAxes(p);
}

void drawChartPie(QPainter& p) {
    // A 22-unit disc centred in the 27-unit square.
    const QRectF disc(2.5, 2.5, 22, 22);
    const QPointF centre = disc.center();
    struct Slice {
        int start;
        int span;
        QColor light, dark;
    };
    const Slice slices[] = {
        {90, 140, BlueLight, Blue}, {230, 80, GreenLight, Green}, {310, 140, RedLight, Red}};
    for (const Slice& slice : slices) {
        // The path starts at the centre; arcTo adds a line to the arc's start, the arc itself, and
        // closing returns to the centre, giving a wedge.
        QPainterPath path(centre);
        path.arcTo(disc, slice.start, slice.span);
        path.closeSubpath();
        shape(p, path, slice.light, slice.dark, Dark, 0.8);
    }
}

struct ChartPicture {
    const char* name;
    void (*draw)(QPainter&);
};

const ChartPicture chartPictures[] = {
    {"linhas", drawChartLine},
    {"pontos", drawChartPoints},
    {"barrasVerticais", drawChartColumns},
    {"barrasHorizontais", drawChartBars},
    {"area", drawChartArea},
    {"pizza", drawChartPie},
};

// ---- The program icon ---------------------------------------------------------------------------

// A lorry carrying a document, drawn on a 64-unit square.
void drawIcon(QPainter& p) {
    // Moving everything up by 2 units keeps the wheels inside the square: their bottom edge at y
    // 56 ends up at y 54.
    p.translate(0, -2);
    shape(p, roundRect(3, 14, 39, 28, 3), QColor(0x4a, 0x8b, 0xe6), QColor(0x1f, 0x4f, 0x96),
          QColor(0x13, 0x35, 0x66), 1.5);
    page(p, 11, 18, 18, 21, 3);
    // A tick drawn over the document on the lorry, with no outline.
    shape(p, stroked(polyline({{17, 33}, {20, 36}, {26, 29}}), 2.6), GreenLight, Green, {});
    shape(p, polygon({{44, 23}, {54, 23}, {61, 32}, {61, 43}, {44, 43}}), QColor(0xff, 0xb8, 0x47),
          QColor(0xe0, 0x7b, 0x00), QColor(0x8a, 0x4b, 0x00), 1.5);
    shape(p, polygon({{47, 26}, {53, 26}, {57.5, 32}, {47, 32}}), QColor(0xe3, 0xf4, 0xff),
          QColor(0x9c, 0xd2, 0xf5), QColor(0x5a, 0x6e, 0x80), 1);
    flat(p, roundRect(2, 42, 60, 5, 1.5), QColor(0x37, 0x41, 0x4b));
    // Each wheel is a dark tyre with a steel hub; the three x positions place two under the box
    // and one under the cab.
    for (const qreal x : {13.0, 29.0, 52.0}) {
        flat(p, circle({x, 49}, 7), QColor(0x26, 0x2a, 0x2e));
        shape(p, circle({x, 49}, 3), SteelLight, Steel, {});
    }
}

QImage render(int size, int design, const std::function<void(QPainter&)>& draw) {
    // Painting is done in premultiplied form, which QPainter handles directly.
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it is cleared to fully transparent before drawing.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The design square is scaled to the output size; drawIcon's 64-unit design at 16 pixels is
    // scaled by 0.25.
    painter.scale(qreal(size) / design, qreal(size) / design);
    draw(painter);
    painter.end();
    // The writers read straight, non-premultiplied channel values through pixel(), pixelColor()
    // and bottomUpPixels(), hence the conversion.
    return image.convertToFormat(QImage::Format_ARGB32);
}

// ---- Writing ------------------------------------------------------------------------------------

template <class T>
void put(QByteArray& out, T value) {
    // Values are stored little-endian whatever the host order, as the bitmap and icon headers
    // require.
    const T little = qToLittleEndian(value);
    out.append(reinterpret_cast<const char*>(&little), sizeof little);
}

// Pixels of an ARGB32 image as a bottom-up 32-bit device-independent bitmap: on a little-endian
// machine QImage keeps them in exactly that byte order (blue, green, red, alpha).
QByteArray bottomUpPixels(const QImage& image) {
    QByteArray out;
    // Rows are written from the last to the first, since a bitmap with a positive height is stored
    // bottom-up; at 4 bytes a pixel no row padding is needed.
    for (int y = image.height() - 1; y >= 0; --y) {
        const uchar* line = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = reinterpret_cast<const QRgb*>(line)[x];
            out.append(char(qBlue(pixel))).append(char(qGreen(pixel)));
            out.append(char(qRed(pixel))).append(char(qAlpha(pixel)));
        }
    }
    return out;
}

bool writeFile(const QString& path, const QByteArray& data) {
    QFile file(path);
    // The file is truncated first, and the write fails if opening fails or fewer bytes are written
    // than given.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data) == data.size();
}

// Qt writes 32-bit images as 24-bit bitmaps, so 32-bit bitmaps with alpha get a header of their
// own: BITMAPV5HEADER with explicit channel masks, which Windows and Qt both read with alpha.
bool writeBmp32(const QString& path, const QImage& image) {
    const QByteArray pixels = bottomUpPixels(image);
    // 14-byte file header and 124-byte V5 info header, so the pixels start at byte 138; a 32 by 32
    // glyph has 4096 pixel bytes and a file of 4234 bytes.
    constexpr quint32 fileHeader = 14, infoHeader = 124;
    QByteArray out;
    out.append("BM");
    put<quint32>(out, fileHeader + infoHeader + quint32(pixels.size()));
    // The two reserved 16-bit fields, written together as one zero.
    put<quint32>(out, 0);
    put<quint32>(out, fileHeader + infoHeader);
    put<quint32>(out, infoHeader);
    put<qint32>(out, image.width());
    put<qint32>(out, image.height());
    // One plane and 32 bits per pixel.
    put<quint16>(out, 1);
    put<quint16>(out, 32);
    put<quint32>(out, 3);  // BI_BITFIELDS
    put<quint32>(out, quint32(pixels.size()));
    put<qint32>(out, 2835);  // 72 dpi
    put<qint32>(out, 2835);
    // Colours used and important colours: zero, as there is no palette.
    put<quint32>(out, 0);
    put<quint32>(out, 0);
    // Red, green, blue and alpha masks, matching the blue, green, red, alpha byte order written by
    // bottomUpPixels().
    put<quint32>(out, 0x00FF0000);
    put<quint32>(out, 0x0000FF00);
    put<quint32>(out, 0x000000FF);
    put<quint32>(out, 0xFF000000);
    put<quint32>(out, 0x73524742);  // 'sRGB'
    out.append(36 + 12, '\0');      // end points and gamma, unused with sRGB
    put<quint32>(out, 4);           // LCS_GM_IMAGES
    // Profile data offset, profile size and the reserved field, which completes the 124 bytes.
    put<quint32>(out, 0);
    put<quint32>(out, 0);
    put<quint32>(out, 0);
    out.append(pixels);
    return writeFile(path, out);
}

// Hard-edged copy for the bitmaps without alpha: clear pixels take the transparent colour,
// covered ones are blended over the button face.
QImage keyed(const QImage& image) {
    QImage out(image.size(), QImage::Format_RGB32);
    const QColor face = QColor::fromRgb(ButtonFace);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Pixels with alpha under 96 out of 255 become the transparent colour outright, which
            // gives the hard edge.
            if (c.alpha() < 96) {
                out.setPixel(x, y, Transparent);
                continue;
            }
            const qreal a = c.alphaF();
            // Other pixels are blended over the button face by their alpha; a channel of 198 at
            // alpha 0.5 over a face channel of 240 becomes 99 + 120 = 219.
            QRgb blended = qRgb(qRound(c.red() * a + face.red() * (1 - a)),
                                qRound(c.green() * a + face.green() * (1 - a)),
                                qRound(c.blue() * a + face.blue() * (1 - a)));
            // A blended pixel that lands on the transparent colour would vanish on the button, so
            // the lowest bit of its green channel is flipped.
            if (blended == Transparent) {
                blended ^= 0x000100;
            }
            out.setPixel(x, y, blended);
        }
    }
    return out;
}

// An 8-bit palette picture: colours are coarsened until they fit the palette, the transparent
// colour kept exact.
QImage paletted(const QImage& image) {
    // The step doubles on each pass; every channel is rounded to the nearest multiple of it,
    // capped at 255, so with step 4 a channel of 154 becomes 156. At step 256 each channel is 0 or
    // 255, so the loop always ends.
    for (int step = 1;; step *= 2) {
        const auto coarse = [step](int v) { return qMin(255, (v + step / 2) / step * step); };
        // The transparent colour is always index 0 and is never coarsened, so it stays exact in
        // the palette.
        QHash<QRgb, uchar> index{{Transparent, 0}};
        QList<QRgb> table{Transparent};
        std::vector<uchar> pixels;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                QRgb c = image.pixel(x, y);
                if (c != Transparent) {
                    c = qRgb(coarse(qRed(c)), coarse(qGreen(c)), coarse(qBlue(c)));
                    if (c == Transparent) {
                        // A coarsened colour that lands on the transparent one is moved one step
                        // off in green, so it is not dropped on the button.
                        c = qRgb(255, 1, 255);
                    }
                }
                auto found = index.find(c);
                // New colours are added until the table holds 256; when one more is needed the row
                // stops, the pixel count falls short and the pass is tried again with a coarser
                // step.
                if (found == index.end() && table.size() < 256) {
                    found = index.insert(c, uchar(table.size()));
                    table << c;
                }
                if (found == index.end()) {
                    break;
                }
                pixels.push_back(*found);
            }
        }
        if (pixels.size() != std::size_t(image.width()) * std::size_t(image.height())) {
            continue;
        }
        // A full table keeps Qt from writing a picture of few colours with 4 bits.
        while (table.size() < 256) {
            // Unused entries are padded with black.
            table << qRgb(0, 0, 0);
        }
        QImage out(image.size(), QImage::Format_Indexed8);
        out.setColorTable(table);
        for (int y = 0; y < image.height(); ++y) {
            // Indices are copied one row at a time, since each scan line of the image is addressed
            // on its own.
            std::copy_n(pixels.begin() + std::ptrdiff_t(y) * image.width(), image.width(),
                        out.scanLine(y));
        }
        return out;
    }
}

bool writeGlyph(const QString& folder, const Glyph& glyph) {
    // Each glyph is rendered once with alpha; the depth then decides how it is stored.
    const QImage image = render(GlyphSize, GlyphSize, glyph.draw);
    const QString path = folder + QLatin1Char('/') + QLatin1String(glyph.name) + ".bmp";
    switch (glyph.depth) {
        case 8:
            // Depth 8 keys the picture against the button face first and then fits it into a
            // palette; depth 24 stores the keyed picture through Qt's own bitmap writer.
            return paletted(keyed(image)).save(path, "BMP");
        case 24:
            return keyed(image).save(path, "BMP");
        default:
            return writeBmp32(path, image);
    }
}

// An icon file with one picture per size: the small ones as 32-bit bitmaps with their AND mask,
// the largest as PNG, which is how icon files hold a 256-pixel picture.
bool writeIco(const QString& path, const QList<QImage>& images) {
    QList<QByteArray> entries;
    for (const QImage& image : images) {
        QByteArray data;
        // Pictures of 256 pixels and more are stored as PNG; smaller ones as a bitmap header,
        // colour pixels and a one-bit mask.
        if (image.width() >= 256) {
            QBuffer buffer(&data);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
        } else {
            // Mask rows hold one bit per pixel, padded to 4 bytes: 16 pixels give 4 bytes a row,
            // 48 pixels give 8.
            const int maskStride = (image.width() + 31) / 32 * 4;
            const QByteArray pixels = bottomUpPixels(image);
            put<quint32>(data, 40);
            put<qint32>(data, image.width());
            // The height counts the colour picture and the mask together, hence twice the image
            // height.
            put<qint32>(data, image.height() * 2);  // colour and mask together
            put<quint16>(data, 1);
            put<quint16>(data, 32);
            put<quint32>(data, 0);
            put<quint32>(data, quint32(pixels.size() + maskStride * image.height()));
            // Resolution, colours used and important colours, all zero.
            data.append(16, '\0');
            data.append(pixels);
            for (int y = image.height() - 1; y >= 0; --y) {
                QByteArray row(maskStride, '\0');
                for (int x = 0; x < image.width(); ++x) {
                    if (qAlpha(image.pixel(x, y)) == 0) {
                        // Mask bits are set only where a pixel is fully transparent, most
                        // significant bit first, so x 0 sets 0x80 of the row's first byte.
                        row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
                    }
                }
                data.append(row);
            }
        }
        entries << data;
    }
    QByteArray out;
    put<quint16>(out, 0);
    // Reserved zero, then type 1 for an icon, then the number of pictures.
    put<quint16>(out, 1);
    put<quint16>(out, quint16(images.size()));
    // Picture data follows the 6-byte header and one 16-byte entry per picture; with four pictures
    // the first starts at byte 70.
    quint32 offset = 6 + 16 * quint32(images.size());
    for (int i = 0; i < images.size(); ++i) {
        const int size = images[i].width();
        // Width and height are single bytes, where 0 stands for 256.
        out.append(char(size >= 256 ? 0 : size)).append(char(size >= 256 ? 0 : size));
        out.append(char(0)).append(char(0));
        put<quint16>(out, 1);
        put<quint16>(out, 32);
        put<quint32>(out, quint32(entries[i].size()));
        put<quint32>(out, offset);
        offset += quint32(entries[i].size());
    }
    for (const QByteArray& entry : entries) {
        out.append(entry);
    }
    return writeFile(path, out);
}

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        // Without a platform set, the offscreen one lets the tool run with no display.
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    // The folder comes from the first argument, otherwise from the compiled-in resources path.
    const QString resources =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(VANTREL_RESOURCES_DIR);
    const QString glyphFolder = resources + QStringLiteral("/glyphs");
    const QString iconFolder = resources + QStringLiteral("/icon");
    const QString chartFolder = resources + QStringLiteral("/charts");
    // mkpath also creates missing parent folders and succeeds when a folder already exists.
    if (!QDir().mkpath(glyphFolder) || !QDir().mkpath(iconFolder) || !QDir().mkpath(chartFolder)) {
        std::fprintf(stderr, "cannot create the folders under %s\n", qPrintable(resources));
        return 1;
    }

    // A failed file is counted and the rest are still written; any failure makes the exit code 1.
    int failures = 0;
    for (const Glyph& glyph : glyphs) {
        if (!writeGlyph(glyphFolder, glyph)) {
            std::fprintf(stderr, "cannot write %s\n", glyph.name);
            ++failures;
        }
    }

    for (const ChartPicture& chart : chartPictures) {
        const QString path = chartFolder + QLatin1Char('/') + QLatin1String(chart.name) + ".png";
        // Chart pictures use a 27-unit design rendered at 27 pixels.
        if (!render(27, 27, chart.draw).save(path, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", chart.name);
            ++failures;
        }
    }

    QList<QImage> icons;
    // All icon sizes are rendered from the same 64-unit drawing.
    for (const int size : {16, 32, 48, 256}) {
        icons << render(size, 64, drawIcon);
    }
    // The window icon comes from the small pictures: decoding the large one would cost start-up.
    for (const QImage& icon : icons) {
        // Only the pictures under 256 pixels are saved as separate PNG files; a failure here is
        // counted but not printed.
        if (icon.width() < 256 &&
            !icon.save(iconFolder + QStringLiteral("/vantrel-%1.png").arg(icon.width()), "PNG")) {
            ++failures;
        }
    }
    // The icon file holds all four sizes, the 256-pixel one included.
    if (!writeIco(iconFolder + QStringLiteral("/vantrel.ico"), icons)) {
        std::fprintf(stderr, "cannot write the icon\n");
        ++failures;
    }
    return failures == 0 ? 0 : 1;
}
