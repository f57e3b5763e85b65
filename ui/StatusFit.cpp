#include "ui/StatusFit.h"

// --- Qt --------------------------------------------------------------------
#include <QFontMetrics>

// --- System ----------------------------------------------------------------
#include <algorithm>

namespace ui {

namespace {

const QString kEllipsis = QString(QChar(0x2026));

/// Where the length part starts: it holds no " (", so the last one does.
qsizetype lengthStart(const QString& line) { return line.lastIndexOf(QStringLiteral(" (")); }

/// A word of digits (and their separators) alone says nothing without its noun.
bool bareCount(const QString& word)
{
    if (word.isEmpty())
        return false;
    return std::all_of(word.begin(), word.end(), [](QChar c) { return c.isDigit() || c == QLatin1Char(','); });
}

/// Drops the separators a cut leaves at the end (", ", " / ", ":").
QString trimmedCut(QString prefix)
{
    while (!prefix.isEmpty()) {
        const QChar last = prefix.back();
        if (last.isSpace() || last == QLatin1Char(',') || last == QLatin1Char('/') || last == QLatin1Char(';'))
            prefix.chop(1);
        else
            break;
    }
    return prefix;
}

} // namespace

QString StatusFit::wholeWords(const QString& text, const QFontMetrics& metrics, int width)
{
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    const int room = width - metrics.horizontalAdvance(QLatin1Char(' ') + kEllipsis);
    // The places a cut may fall: before a space outside brackets.
    QString best;
    int depth = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('(') || c == QLatin1Char('['))
            ++depth;
        else if ((c == QLatin1Char(')') || c == QLatin1Char(']')) && depth > 0)
            --depth;
        else if (c == QLatin1Char(' ') && depth == 0 && i > 0 && text[i - 1] != QLatin1Char(' ')) {
            QString prefix = trimmedCut(text.left(i));
            if (prefix.trimmed().isEmpty())
                continue;
            if (metrics.horizontalAdvance(prefix) > room)
                break;
            best = prefix;
        }
    }
    // "2 inserted" cut after the 2 says nothing of what there are two of.
    while (!best.isEmpty()) {
        const qsizetype space = best.lastIndexOf(QLatin1Char(' '));
        if (space < 0 || !bareCount(best.mid(space + 1)))
            break;
        best = trimmedCut(best.left(space));
    }
    if (!best.trimmed().isEmpty())
        return best + QLatin1Char(' ') + kEllipsis;
    // Not even the first word fits. Japanese and Chinese write no spaces
    // between words: there a cut between characters reads as it should.
    const QString first = text.trimmed().section(QLatin1Char(' '), 0, 0);
    const bool spaceless = std::any_of(first.begin(), first.end(), [](QChar c) { return c.unicode() >= 0x3000; });
    if (spaceless)
        return metrics.elidedText(text, Qt::ElideRight, width);
    return metrics.horizontalAdvance(kEllipsis) <= width ? kEllipsis : QString();
}

int StatusFit::pathFloor(const QString& line, const QFontMetrics& metrics)
{
    const qsizetype cut = lengthStart(line);
    const QString name = cut < 0 ? line : line.left(cut);
    const QString length = cut < 0 ? QString() : line.mid(cut);
    // A leading space, two characters of the name, the ellipsis and its last four.
    constexpr int kHead = 3;
    constexpr int kTail = 4;
    const int shortest = name.size() <= kHead + kTail
                             ? metrics.horizontalAdvance(name)
                             : metrics.horizontalAdvance(name.left(kHead) + kEllipsis + name.right(kTail));
    return std::min(metrics.horizontalAdvance(line), shortest + metrics.horizontalAdvance(length));
}

QString StatusFit::pathLine(const QString& line, const QFontMetrics& metrics, int width)
{
    if (metrics.horizontalAdvance(line) <= width)
        return line;
    const qsizetype cut = lengthStart(line);
    const QString name = cut < 0 ? line : line.left(cut);
    const QString length = cut < 0 ? QString() : line.mid(cut);
    const int floor = pathFloor(line, metrics);
    if (width >= floor)
        return metrics.elidedText(name, Qt::ElideMiddle, width - metrics.horizontalAdvance(length)) + length;
    // The name keeps its shortest form; the length part gives up its last words.
    const int nameRoom = std::min(width, floor - metrics.horizontalAdvance(length));
    const QString shownName = metrics.elidedText(name, Qt::ElideMiddle, nameRoom);
    return shownName + wholeWords(length, metrics, width - metrics.horizontalAdvance(shownName));
}

int StatusFit::areaShare(int avail, int pathNeed, int pathFloor, int areaNeed)
{
    avail = std::max(avail, 0);
    if (pathNeed + areaNeed <= avail)
        return areaNeed;
    const int pathShare = std::max(std::min(pathNeed, avail / 2), std::min(pathFloor, pathNeed));
    return std::clamp(avail - pathShare, 0, areaNeed);
}

} // namespace ui
