#include "ui/QtCanvas.h"

#include "dump/ByteClass.h"
#include "platform/Cp932.h"
#include "ui/FontTable.h"
#include "ui/QtConvert.h"

#include <QFontMetrics>
#include <QPainter>

#include <unordered_map>

namespace ui {

namespace {

/// The character of one or two bytes; decoded once, then remembered.
const QString& decodeChar(unsigned char lead, int trail)
{
    static std::unordered_map<int, QString> cache;
    const int key = (lead << 9) | (trail + 1); // trail -1: a single byte
    auto it = cache.find(key);
    if (it != cache.end())
        return it->second;
    std::string bytes(1, static_cast<char>(lead));
    if (trail >= 0)
        bytes.push_back(static_cast<char>(trail));
    QString ch = fromCp932(bytes);
    // Undefined codes, and user-defined characters no font here has, show
    // the usual mark for an unknown character (or nothing for a single byte).
    const bool unknown = ch.isEmpty() || ch.contains(QChar::ReplacementCharacter)
        || (ch.size() == 1 && ch[0].unicode() >= 0xE000 && ch[0].unicode() <= 0xF8FF);
    if (unknown)
        ch = trail >= 0 ? QStringLiteral("\u30FB") : QString();
    return cache.emplace(key, ch).first->second;
}

} // namespace

std::vector<TextCell> layoutCells(const std::string& cp932)
{
    std::vector<TextCell> cells;
    cells.reserve(cp932.size());
    for (std::size_t i = 0; i < cp932.size(); ++i) {
        const auto b = static_cast<unsigned char>(cp932[i]);
        TextCell cell;
        cell.column = static_cast<int>(i);
        if (b >= 0x20 && b < 0x7F) {
            cell.text = QChar(b);
        } else if (dump::IsLeadByte(b) && i + 1 < cp932.size()) {
            cell.span = 2;
            cell.text = decodeChar(b, static_cast<unsigned char>(cp932[i + 1]));
            ++i;
        } else {
            cell.text = decodeChar(b, -1);
        }
        cells.push_back(std::move(cell));
    }
    return cells;
}

QtCanvas::QtCanvas(QImage& image, const QFont& font) : image_(image), font_(font)
{
    const QFontMetrics fm(font_);
    w_ = fm.horizontalAdvance(QStringLiteral("0123456789")) / 10;
    h_ = textHeightOf(font_);
    ascent_ = fm.ascent();
}

void QtCanvas::setFontColour(dump::Colour c) { pen_ = colourOf(c); }

void QtCanvas::setBrushColour(dump::Colour c) { brush_ = colourOf(c); }

void QtCanvas::textOut(int x, int y, const std::string& cp932)
{
    if (cp932.empty())
        return;
    const QRect area(x, y, w_ * static_cast<int>(cp932.size()), h_);
    QPainter p(&image_);
    p.fillRect(area, brush_);
    p.setFont(font_);
    p.setPen(pen_);
    for (const TextCell& cell : layoutCells(cp932)) {
        if (cell.text.isEmpty() || cell.text == QLatin1String(" "))
            continue;
        p.drawText(x + cell.column * w_, y + ascent_, cell.text);
    }
    p.end();
    touched(area);
}

int QtCanvas::textWidth(const std::string& cp932) { return w_ * static_cast<int>(cp932.size()); }

int QtCanvas::textHeight(const std::string&) { return h_; }

void QtCanvas::fillRect(int left, int top, int right, int bottom)
{
    const QRect area(left, top, right - left, bottom - top);
    QPainter p(&image_);
    p.fillRect(area, brush_);
    p.end();
    touched(area);
}

void QtCanvas::touched(const QRect& r)
{
    if (changed)
        changed(r);
}

} // namespace ui
