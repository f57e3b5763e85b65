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

/// A path elided in its middle, the file's own name kept whole as long as
/// the folders can give way: "/home/…/firmware.bin", then "…/firm…are.bin".
QString elidedName(const QString& name, const QFontMetrics& metrics, int width)
{
    if (metrics.horizontalAdvance(name) <= width)
        return name;
    const qsizetype slash = name.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return metrics.elidedText(name, Qt::ElideMiddle, width);
    const QString folders = name.left(slash + 1);
    const QString file = name.mid(slash + 1);
    const int fileWidth = metrics.horizontalAdvance(file);
    // The folders keep at least their first character and the last slash.
    const int fewestFolders = metrics.horizontalAdvance(folders.left(2) + kEllipsis + QLatin1Char('/'));
    if (width - fileWidth >= fewestFolders)
        return metrics.elidedText(folders, Qt::ElideMiddle, width - fileWidth) + file;
    const QString lead = folders.startsWith(QLatin1Char(' ')) ? QStringLiteral(" ") : QString();
    const QString head = lead + kEllipsis + QLatin1Char('/');
    return head + metrics.elidedText(file, Qt::ElideMiddle, std::max(0, width - metrics.horizontalAdvance(head)));
}

/// The shortest a path is shown: an ellipsis for the folders, then three
/// characters of the file's name, an ellipsis and its last four.
QString shortestName(const QString& name)
{
    constexpr int kHead = 3;
    constexpr int kTail = 4;
    const QString file = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
    const QString folders = file.size() < name.size() ? QStringLiteral(" ") + kEllipsis + QLatin1Char('/') : QString();
    const QString shortest = file.size() <= kHead + kTail + 1 ? folders + file
                                                              : folders + file.left(kHead) + kEllipsis + file.right(kTail);
    return shortest.size() < name.size() ? shortest : name;
}

} // namespace

QString StatusFit::wholeWords(const QString& text, const QFontMetrics& metrics, int width, bool bracketsWhole)
{
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    const int room = width - metrics.horizontalAdvance(QLatin1Char(' ') + kEllipsis);
    // The places a cut may fall: before a space outside brackets.
    QString best;
    int depth = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (bracketsWhole && (c == QLatin1Char('(') || c == QLatin1Char('[')))
            ++depth;
        else if (bracketsWhole && (c == QLatin1Char(')') || c == QLatin1Char(']')) && depth > 0)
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
    return metrics.horizontalAdvance(shortestName(name)) + metrics.horizontalAdvance(length);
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
        return elidedName(name, metrics, width - metrics.horizontalAdvance(length)) + length;
    // The name keeps its shortest form; the length part gives up its last words.
    const QString shortest = shortestName(name);
    const QString shownName = metrics.horizontalAdvance(shortest) <= width ? shortest : elidedName(name, metrics, width);
    // The length part is one bracketed group: its words give way one by one.
    return shownName + wholeWords(length, metrics, width - metrics.horizontalAdvance(shownName), false);
}

int StatusFit::areaShare(int avail, int pathNeed, int pathFloor, int areaNeed)
{
    avail = std::max(avail, 0);
    if (pathNeed + areaNeed <= avail)
        return areaNeed;
    // The path line's floor counts up to two thirds: the area keeps a third.
    const int pathShare = std::max(std::min(pathNeed, avail / 2), std::min({pathFloor, pathNeed, avail * 2 / 3}));
    return std::clamp(avail - pathShare, 0, areaNeed);
}

} // namespace ui
