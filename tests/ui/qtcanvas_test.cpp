// The Qt canvas: characters on their own cells, opaque grounds, metrics.
#include "ui/FontTable.h"
#include "ui/PanelDrawing.h"
#include "ui/QtCanvas.h"
#include "text/TextEncoding.h"

#include <QPainter>
#include <QtTest>

#include <random>

using dump::Colour;
using ui::QtCanvas;

namespace {

const QColor kWhite(255, 255, 255);

/// Columns [first, last] holding pixels of the given colour in rows
/// [top, bottom), or {-1, -1} when there are none.
QPair<int, int> inkColumns(const QImage& img, const QColor& ink, int top, int bottom, int from = 0, int to = -1)
{
    if (to < 0)
        to = img.width();
    int first = -1, last = -1;
    for (int x = from; x < to; ++x)
        for (int y = top; y < bottom; ++y)
            if (img.pixelColor(x, y) == ink) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
    return {first, last};
}

/// Columns with any pixel that is not the ground colour.
QPair<int, int> markedColumns(const QImage& img, const QColor& ground, int top, int bottom)
{
    int first = -1, last = -1;
    for (int x = 0; x < img.width(); ++x)
        for (int y = top; y < bottom; ++y)
            if (img.pixelColor(x, y) != ground) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
    return {first, last};
}

std::string sj(const char* bytes) { return std::string(bytes); }

/// A canvas on a panel's drawing, and the picture that drawing paints over
/// a ground of its own.
struct Sheet {
    Sheet(QSize size, const QFont& font, const QColor& ground = kWhite) : size(size), ground(ground), canvas(drawing, font) {}
    QImage picture() const
    {
        QImage img(size, QImage::Format_RGB32);
        QPainter p(&img);
        drawing.paint(p, QRect(QPoint(0, 0), size), ground);
        return img;
    }
    QSize size;
    QColor ground;
    ui::PanelDrawing drawing;
    QtCanvas canvas;
};

/// The rectangle area holds colour at its four corners, and the pixels just
/// outside it on each side still hold the ground.
void expectFilledExactly(const QImage& img, const QRect& area, const QColor& colour, const QColor& ground)
{
    for (const QPoint& p : {area.topLeft(), area.topRight(), area.bottomLeft(), area.bottomRight()})
        QCOMPARE(img.pixelColor(p), colour);
    for (const QPoint& p : {area.topLeft() - QPoint(1, 0), area.topLeft() - QPoint(0, 1),
                            area.bottomRight() + QPoint(1, 0), area.bottomRight() + QPoint(0, 1)})
        QCOMPARE(img.pixelColor(p), ground);
}

} // namespace

class QtCanvasTest : public QObject {
    Q_OBJECT

private slots:
    void layoutCells_data();
    void layoutCells();
    void panelFontMetrics();
    void eachCharacterInkStaysInItsCells_data();
    void eachCharacterInkStaysInItsCells();
    void proportionalFontStillKeepsTheGrid();
    void textFillsItsCellsWithTheBrush();
    void fillRectCoversExactlyItsRectangle();
    void reportsWhatItDrew();
    void aDrawingPaintsWhatDrawingAtOnceWould();
    void aPageDrawnAgainLetsTheOldOneGo();
    void piecesFarOffThePanelCostNoPicture();
    void drawsEachCharacterAsQtDrawsItAtItsCell_data();
    void drawsEachCharacterAsQtDrawsItAtItsCell();
    void everyGlyphStaysInsideItsCells_data();
    void everyGlyphStaysInsideItsCells();
};

void QtCanvasTest::layoutCells_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<int>>("columns");
    QTest::addColumn<QList<int>>("spans");
    QTest::addColumn<QStringList>("texts");

    QTest::newRow("ascii") << QByteArray("Ab") << QList<int>{0, 1} << QList<int>{1, 1} << QStringList{"A", "b"};
    QTest::newRow("double-byte takes two cells")
        << QByteArray("A\x82\xA0" "B") << QList<int>{0, 1, 3} << QList<int>{1, 2, 1}
        << QStringList{"A", QString::fromUtf8("あ"), "B"};
    QTest::newRow("half-width katakana takes one")
        << QByteArray("\xB1\xB2") << QList<int>{0, 1} << QList<int>{1, 1}
        << QStringList{QString::fromUtf8("ｱ"), QString::fromUtf8("ｲ")};
    QTest::newRow("backslash and tilde stay ASCII")
        << QByteArray("\\~") << QList<int>{0, 1} << QList<int>{1, 1} << QStringList{"\\", "~"};
    QTest::newRow("lead byte at the end stands alone")
        << QByteArray("x\x82") << QList<int>{0, 1} << QList<int>{1, 1} << QStringList{"x", QString(QChar::ReplacementCharacter)};
    // A character without a mapping is one replacement mark, as on the
    // clipboard and in a printed page, and takes nothing after it.
    QTest::newRow("undefined pair shows the replacement mark")
        << QByteArray("\x85\x40") << QList<int>{0} << QList<int>{2} << QStringList{QString(QChar::ReplacementCharacter)};
    QTest::newRow("undefined pair, then a character")
        << QByteArray(" \x85\xFA\x82\xA0") << QList<int>{0, 1, 3} << QList<int>{1, 2, 2}
        << QStringList{" ", QString(QChar::ReplacementCharacter), QString::fromUtf8("あ")};
    QTest::newRow("print byte without a character")
        << QByteArray("\xB1\xA0") << QList<int>{0, 1} << QList<int>{1, 1}
        << QStringList{QString::fromUtf8("ｱ"), QString(QChar::ReplacementCharacter)};
    QTest::newRow("user-defined character shows the unknown mark")
        << QByteArray("\xF0\x40" ".") << QList<int>{0, 2} << QList<int>{2, 1}
        << QStringList{QString::fromUtf8("・"), "."};
    QTest::newRow("kanji pair, then a print byte")
        << QByteArray("\x88\x9F" "0") << QList<int>{0, 2} << QList<int>{2, 1}
        << QStringList{QString::fromUtf8("亜"), "0"};
}

void QtCanvasTest::layoutCells()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QList<int>, columns);
    QFETCH(QList<int>, spans);
    QFETCH(QStringList, texts);

    const auto cells = ui::layoutCells(bytes.toStdString());
    QCOMPARE(static_cast<qsizetype>(cells.size()), columns.size());
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const auto& c = cells[static_cast<std::size_t>(i)];
        QCOMPARE(c.column, columns[i]);
        QCOMPARE(c.span, spans[i]);
        QCOMPARE(c.text, texts[i]);
    }
}

// IPAMincho at 20 pixels: "0123456789" is 100 pixels wide, a row 20 high.
void QtCanvasTest::panelFontMetrics()
{
    ui::PanelDrawing drawing;
    QtCanvas canvas(drawing, ui::windowsFont(QStringLiteral("ＭＳ 明朝"), 20));
    QCOMPARE(canvas.textWidth("0123456789"), 100);
    QCOMPARE(canvas.textHeight("0123456789"), 20);
    QCOMPARE(canvas.textWidth(sj("\x82\xA0")), 20); // a double-byte character is two cells
    QCOMPARE(canvas.textWidth(" ADDRESS:"), 90);
}

void QtCanvasTest::eachCharacterInkStaysInItsCells_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("firstCell");
    QTest::addColumn<int>("cells");

    // One character among spaces; its ink must lie in its own cells.
    QTest::newRow("A in cell 0") << QByteArray("A   ") << 0 << 1;
    QTest::newRow("W in cell 3") << QByteArray("   W") << 3 << 1;
    QTest::newRow("あ in cells 1-2") << QByteArray(" \x82\xA0 ") << 1 << 2;
    QTest::newRow("ｱ after あ, cell 3") << QByteArray("   \xB1") << 3 << 1;
    QTest::newRow("亜 in cells 5-6") << QByteArray("     \x88\x9F") << 5 << 2;
}

void QtCanvasTest::eachCharacterInkStaysInItsCells()
{
    QFETCH(QByteArray, text);
    QFETCH(int, firstCell);
    QFETCH(int, cells);

    Sheet sheet(QSize(200, 40), ui::windowsFont(QStringLiteral("ＭＳ 明朝"), 20), QColor(0, 128, 128));
    QtCanvas& canvas = sheet.canvas;
    canvas.setBrushColour(Colour::White);
    canvas.setFontColour(Colour::Black);
    canvas.textOut(0, 10, text.toStdString());
    const QImage img = sheet.picture();

    const int w = canvas.cellWidth();
    QCOMPARE(w, 10);
    // The white ground covers the text's cells and nothing else.
    const QColor teal(0, 128, 128);
    QCOMPARE(markedColumns(img, teal, 0, 40), qMakePair(0, w * static_cast<int>(text.size()) - 1));
    const auto glyph = markedColumns(img.copy(0, 0, w * static_cast<int>(text.size()), 40), kWhite, 10, 30);
    QVERIFY2(glyph.first >= 0, "the character left no ink");
    QVERIFY2(glyph.first >= firstCell * w, qPrintable(QString("ink starts at %1").arg(glyph.first)));
    QVERIFY2(glyph.second < (firstCell + cells) * w, qPrintable(QString("ink ends at %1").arg(glyph.second)));
}

// In a proportional font the characters still start on the grid of w.
void QtCanvasTest::proportionalFontStillKeepsTheGrid()
{
    Sheet sheet(QSize(300, 40), ui::windowsFont(QStringLiteral("ＭＳ Ｐゴシック"), 20));
    QtCanvas& canvas = sheet.canvas;
    const int w = canvas.cellWidth();
    QVERIFY(w > 0);
    canvas.setBrushColour(Colour::White);
    canvas.setFontColour(Colour::Red);
    canvas.textOut(0, 0, "i       i"); // "i" in cell 0 and in cell 8
    const QImage img = sheet.picture();
    const QColor red(255, 0, 0);
    const auto first = inkColumns(img, red, 0, 20, 0, w);
    const auto second = inkColumns(img, red, 0, 20, w, img.width());
    QVERIFY(first.first >= 0 && first.second < w);
    QVERIFY2(second.first >= 8 * w && second.second < 9 * w,
             qPrintable(QString("second i at %1..%2, w %3").arg(second.first).arg(second.second).arg(w)));
}

// Text is drawn on an opaque ground: every cell of it, spaces included,
// takes the brush colour, and nothing outside them changes.
void QtCanvasTest::textFillsItsCellsWithTheBrush()
{
    Sheet sheet(QSize(100, 60), ui::windowsFont(QStringLiteral("ＭＳ 明朝"), 20));
    sheet.canvas.setBrushColour(Colour::Teal);
    sheet.canvas.setFontColour(Colour::White);
    sheet.canvas.textOut(5, 7, "   ");
    expectFilledExactly(sheet.picture(), QRect(5, 7, 30, 20), QColor(0, 128, 128), kWhite); // three cells of 10 x 20
}

void QtCanvasTest::fillRectCoversExactlyItsRectangle()
{
    Sheet sheet(QSize(60, 60), ui::windowsFont(QStringLiteral("ＭＳ 明朝"), 20));
    sheet.canvas.setBrushColour(Colour::Fuchsia);
    sheet.canvas.fillRect(10, 20, 30, 25); // [10, 30) x [20, 25)
    expectFilledExactly(sheet.picture(), QRect(10, 20, 20, 5), QColor(255, 0, 255), kWhite);
}

void QtCanvasTest::reportsWhatItDrew()
{
    ui::PanelDrawing drawing;
    QtCanvas canvas(drawing, ui::windowsFont(QStringLiteral("ＭＳ 明朝"), 20));
    QList<QRect> seen;
    canvas.changed = [&](const QRect& r) { seen << r; };
    canvas.textOut(3, 4, "AB");
    canvas.fillRect(0, 32, 80, 40);
    QCOMPARE(seen, (QList<QRect>{QRect(3, 4, 20, 20), QRect(0, 32, 80, 8)}));
}

// What a drawing paints is what drawing each piece over the last at once
// paints, whichever pieces it let go as covered or flattened past its
// bound: fills and texts over each other, in rows redrawn whole, in parts,
// and across each other.
void QtCanvasTest::aDrawingPaintsWhatDrawingAtOnceWould()
{
    const QFont font = ui::windowsFont(QStringLiteral("ＭＳ 明朝"), 20);
    const QSize size(240, 120);
    const QColor teal(0, 128, 128);
    // A picture of device pixels, as on a screen of that scale.
    const auto pictureAt = [&](qreal ratio) {
        QImage img(size * ratio, QImage::Format_RGB32);
        img.setDevicePixelRatio(ratio);
        img.fill(teal);
        return img;
    };
    for (const qreal ratio : {1.0, 2.0})
        for (const std::size_t bound : {std::size_t{8192}, std::size_t{16}}) {
            ui::PanelDrawing drawing(bound);
            drawing.setPixelRatio(ratio);
            QtCanvas canvas(drawing, font);
            // The model: each piece painted over the picture the moment it is drawn.
            QImage expected = pictureAt(ratio);
            std::mt19937 random(7);
            const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
            const Colour colours[] = {Colour::White, Colour::Red, Colour::Blue, Colour::Found, Colour::Black};
            const std::string texts[] = {"0000A0:", "41", "\x88\x9f\xb1x", "     ", "W"}; // a kanji, a katakana, a letter
            // Draws on the drawing and, alone, on the model.
            const auto draw = [&](bool text, int x, int y, int w, int h, const std::string& bytes) {
                ui::PanelDrawing alone;
                QtCanvas once(alone, font);
                const Colour ground = colours[pick(5)], ink = colours[pick(5)];
                QRect area;
                for (QtCanvas* c : {&canvas, &once}) {
                    c->setBrushColour(ground);
                    c->setFontColour(ink);
                    c->changed = [&](const QRect& r) { area = r; };
                    if (text)
                        c->textOut(x, y, bytes);
                    else
                        c->fillRect(x, y, x + w, y + h);
                }
                QPainter p(&expected);
                alone.paint(p, area, teal);
            };
            for (int step = 0; step < 600; ++step) {
                int x = pick(size.width()) - 20, y = pick(6) * 20, w = 1 + pick(120), h = 1 + pick(30);
                const int kind = pick(3);
                const std::string& text = texts[pick(5)];
                if (kind == 2) { // a whole row, as a page's rows are drawn again
                    x = 0;
                    w = size.width();
                    h = 20;
                }
                draw(kind == 0, x, y, w, h, text);
            }
            // Last, texts that the bound's pieces after them flatten and leave in sight.
            for (int k = 0; k < 4; ++k)
                draw(true, 5 + 60 * k, 95, 0, 0, texts[2]);
            for (int k = 0; k < 20; ++k)
                draw(false, 10 * k, 0, 5, 5, {});
            QImage painted = pictureAt(ratio);
            QPainter p(&painted);
            drawing.paint(p, QRect(QPoint(0, 0), size), teal);
            p.end();
            QVERIFY2(painted == expected, qPrintable(QStringLiteral("bound %1, scale %2").arg(bound).arg(ratio)));
            QCOMPARE(drawing.flattened(), bound < 600);
            QVERIFY(drawing.pieces() < 600);
        }
}

// A page drawn over the last keeps only its own pieces, however often.
void QtCanvasTest::aPageDrawnAgainLetsTheOldOneGo()
{
    ui::PanelDrawing drawing;
    QtCanvas canvas(drawing, ui::windowsFont(QStringLiteral("ＭＳ 明朝"), 20));
    std::size_t onePage = 0;
    for (int page = 0; page < 50; ++page) {
        canvas.setBrushColour(Colour::White);
        canvas.fillRect(0, 20, 700, 120);
        for (int row = 0; row < 5; ++row) {
            canvas.textOut(0, 20 + row * 20, "0000A0:");
            for (int k = 0; k < 16; ++k) {
                canvas.setBrushColour(k == page % 16 ? Colour::Found : Colour::White);
                canvas.textOut(80 + 30 * k, 20 + row * 20, "4F");
            }
            canvas.setBrushColour(Colour::Cursor);
            canvas.fillRect(560 + page % 7, 38 + row * 20, 570 + page % 7, 40 + row * 20); // a line under a character
        }
        if (page == 0)
            onePage = drawing.pieces();
        QCOMPARE(drawing.pieces(), onePage);
    }
    QVERIFY(!drawing.flattened());
    // Painting only part of the panel changes nothing outside it.
    QImage whole(700, 140, QImage::Format_RGB32), part(700, 140, QImage::Format_RGB32);
    part.fill(Qt::black);
    {
        QPainter p(&whole);
        drawing.paint(p, whole.rect(), kWhite);
    }
    {
        QPainter p(&part);
        drawing.paint(p, QRect(85, 45, 100, 30), kWhite);
    }
    for (int y = 0; y < part.height(); ++y)
        for (int x = 0; x < part.width(); ++x)
            QCOMPARE(part.pixelColor(x, y), QRect(85, 45, 100, 30).contains(x, y) ? whole.pixelColor(x, y) : QColor(Qt::black));
}

// Pieces drawn far past the panel's edge cost the flattened picture
// nothing, and what is on the panel is still drawn.
void QtCanvasTest::piecesFarOffThePanelCostNoPicture()
{
    ui::PanelDrawing drawing(4);
    drawing.setSize(QSize(200, 20));
    QtCanvas canvas(drawing, ui::windowsFont(QStringLiteral("ＭＳ 明朝"), 20));
    for (int k = 0; k < 12; ++k) {
        canvas.setBrushColour(k % 2 ? Colour::Red : Colour::Blue);
        canvas.fillRect(1'000'000 + k, 2'000'000, 1'000'100 + k, 2'000'100);
        canvas.fillRect(10 * k, 0, 10 * k + 10, 10);
    }
    QVERIFY(drawing.flattened());
    QVERIFY(drawing.flattenedSize().width() <= 200 && drawing.flattenedSize().height() <= 20);
    QImage shown(200, 20, QImage::Format_RGB32);
    QPainter p(&shown);
    drawing.paint(p, shown.rect(), kWhite);
    p.end();
    for (int k = 0; k < 12; ++k)
        QCOMPARE(shown.pixelColor(10 * k + 5, 5), k % 2 ? QColor(255, 0, 0) : QColor(0, 0, 255));
    QCOMPARE(shown.pixelColor(5, 15), kWhite);
}

void QtCanvasTest::drawsEachCharacterAsQtDrawsItAtItsCell_data()
{
    QTest::addColumn<QString>("face");
    QTest::addColumn<QByteArray>("text");

    // ASCII, half-width katakana, kana and kanji, the replacement mark (which
    // the IPA faces lack, so another font draws it), the unknown mark.
    const QByteArray mixed("A~\\ \xB1\xDF" "\x82\xA0\x88\x9F\x85\x40" "z\xF0\x40.");
    for (const char* face : {"ＭＳ 明朝", "ＭＳ Ｐゴシック", "Times New Roman"})
        QTest::newRow(face) << QString::fromUtf8(face) << mixed;
    QTest::newRow("row of a page") << QStringLiteral("ＭＳ 明朝")
                                   << QByteArray("0001F0 \x83\x5C\x83\x74\x83\x67\x81\x40\x95\x5C\x8E\xA6 ..");
}

// What the canvas draws is what Qt draws for each character on its own at
// its cell, whichever way the canvas gets it there: in the first face that
// has it, the font's own and then the listed fallback faces, and cut at its
// cells' edges (a glyph of a proportional face or the replacement mark may
// be wider).
void QtCanvasTest::drawsEachCharacterAsQtDrawsItAtItsCell()
{
    QFETCH(QString, face);
    QFETCH(QByteArray, text);
    const QFont font = ui::windowsFont(face, 20);

    Sheet sheet(QSize(400, 40), font, QColor(0, 128, 128));
    QtCanvas& canvas = sheet.canvas;
    canvas.setBrushColour(Colour::White);
    canvas.setFontColour(Colour::Black);
    canvas.textOut(3, 9, text.toStdString());
    const QImage drawn = sheet.picture();

    QImage expected(400, 40, QImage::Format_RGB32);
    expected.fill(QColor(0, 128, 128));
    const QFontMetrics fm(font);
    const int w = fm.horizontalAdvance(QStringLiteral("0123456789")) / 10;
    const auto cells = ui::layoutCells(text.toStdString());
    QPainter p(&expected);
    p.fillRect(QRect(3, 9, w * (cells.back().column + cells.back().span), 20), kWhite);
    p.setFont(font);
    p.setPen(Qt::black);
    QList<QFont> faces{font};
    for (const QString& family : ui::textFallbackFaces()) {
        QFont fallback(family);
        fallback.setPixelSize(20);
        faces << fallback;
    }
    // The panels draw their glyphs unhinted, on the hinted font's cells.
    for (QFont& face : faces) {
        face.setStyleStrategy(QFont::NoFontMerging);
        face.setHintingPreference(QFont::PreferNoHinting);
    }
    for (const auto& cell : cells) {
        if (cell.text.isEmpty() || cell.text == QLatin1String(" "))
            continue;
        const auto has = [&](const QFont& face) { return QFontMetrics(face).inFontUcs4(cell.text.toUcs4().value(0)); };
        const auto face = std::find_if(faces.begin(), faces.end(), has);
        QVERIFY2(face != faces.end(), "a listed face has every character of the row");
        p.save();
        p.setClipRect(QRect(3 + cell.column * w, 9, cell.span * w, 20));
        p.setFont(*face);
        p.drawText(3 + cell.column * w, 9 + fm.ascent(), cell.text);
        p.restore();
    }
    p.end();

    QCOMPARE(canvas.cellWidth(), w);
    QVERIFY(drawn == expected);
}

// Characters of the UTF-8 and UTF-16 columns that the stand-in face lacks or
// draws wider than their cells: each is drawn (some ink), and its ink lies
// inside its own cells, never over the neighbour's, whichever face it came
// from. The neighbours are spaces on a white ground, so any ink outside the
// box is the character's.
void QtCanvasTest::everyGlyphStaysInsideItsCells_data()
{
    QTest::addColumn<QString>("character");
    QTest::addColumn<int>("cells");
    QTest::newRow("Greek alpha, full width in the IPA face, one cell") << QStringLiteral("\u03B1") << 1;
    QTest::newRow("Cyrillic zhe, one cell") << QStringLiteral("\u0416") << 1;
    QTest::newRow("W, one cell") << QStringLiteral("W") << 1;
    QTest::newRow("Bengali ka, from a fallback face") << QStringLiteral("\u0995") << 1;
    QTest::newRow("Arabic sheen") << QStringLiteral("\u0634") << 1;
    QTest::newRow("Hangul, two cells") << QStringLiteral("\uD55C") << 2;
    QTest::newRow("ideograph outside JIS, two cells") << QStringLiteral("\u4E02") << 2;
    QTest::newRow("full-width digit, two cells") << QStringLiteral("\uFF11") << 2;
    QTest::newRow("Ethiopic syllable") << QStringLiteral("\u1200") << 1;
    QTest::newRow("a character past the BMP") << QString::fromUcs4(U"\U0001D11E") << 1;
}

void QtCanvasTest::everyGlyphStaysInsideItsCells()
{
    QFETCH(QString, character);
    QFETCH(int, cells);
    const auto* utf8 = text::findTextEncoding("UTF-8");
    QVERIFY(utf8);
    const std::string bytes = character.toStdString();
    const auto layout = ui::layoutCells(bytes, utf8->codec);
    QCOMPARE(layout.size(), std::size_t{1});
    const int span = layout[0].span;
    QCOMPARE(span, cells);

    for (const char* face : {"ＭＳ 明朝", "ＭＳ Ｐゴシック"}) {
        for (const int pixels : {20, 11, 33}) {
            const QFont font = ui::windowsFont(QString::fromUtf8(face), pixels);
            Sheet sheet(QSize(40 * pixels, 3 * pixels), font);
            QtCanvas& canvas = sheet.canvas;
            canvas.setTextCodec(utf8->codec);
            canvas.setBrushColour(Colour::White);
            canvas.setFontColour(Colour::Black);
            const int w = canvas.cellWidth(), h = canvas.cellHeight(), top = pixels;
            // Spaces, the character in cells 3.., spaces.
            canvas.textOut(0, top, "   " + bytes + "   ");
            const QImage img = sheet.picture();
            const QRect box(3 * w, top, span * w, h);
            int inside = 0;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x)
                    if (img.pixelColor(x, y) != kWhite) {
                        QVERIFY2(box.contains(x, y), qPrintable(QStringLiteral("%1 at %2 px: ink at %3,%4 outside %5,%6 %7x%8")
                                                                    .arg(QString::fromUtf8(face)).arg(pixels).arg(x).arg(y)
                                                                    .arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height())));
                        ++inside;
                    }
            QVERIFY2(inside > 0, qPrintable(QStringLiteral("%1 at %2 px: nothing drawn").arg(QString::fromUtf8(face)).arg(pixels)));
        }
    }
}

QTEST_MAIN(QtCanvasTest)
#include "qtcanvas_test.moc"
