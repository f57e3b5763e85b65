/*
 * Holds stateless helpers between Qt's types and the plain strings, enums and structs used
 * elsewhere in the program. Text reaches QString by way of UTF-8, an exported page being split so
 * that its first line bypasses the codec. For a drop, firstLocalPath walks the URI list and hands
 * its lines to localPath, which checks scheme and host before percentDecode turns escapes into
 * bytes. The other functions map one value to another without touching the window.
 */
#include "ui/QtConvert.h"

// --- Project ---------------------------------------------------------------
#include "platform/Cp932.h"
#include "ui/ErrorTexts.h"
#include "platform/HexText.h"

// --- System ----------------------------------------------------------------
#include <cctype>

namespace ui {

QString fromCp932(std::string_view cp932)
{
    return QString::fromStdString(platform::cp932ToUtf8(cp932));
}

QString fromExport(std::string_view text, const text::TextCodec& codec)
{
    const std::size_t end = text.find("\r\n");
    const std::string_view path = text.substr(0, end);
    const QString line = QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size()));
    if (end == std::string_view::npos)
        return line;
    // The tail starts at the line break itself, so the break goes through the codec too and none
    // has to be added.
    return line + QString::fromStdString(codec.toUtf8(text.substr(end)));
}

QString errorText(const std::exception& e) { return ErrorTexts::of(e); }

QColor colourOf(dump::Colour c)
{
    switch (c) {
    case dump::Colour::Black: return QColor(0, 0, 0);
    case dump::Colour::White: return QColor(255, 255, 255);
    case dump::Colour::Blue: return QColor(0, 0, 255);
    case dump::Colour::Red: return QColor(255, 0, 0);
    case dump::Colour::Gray: return QColor(128, 128, 128);
    case dump::Colour::Fuchsia: return QColor(255, 0, 255);
    case dump::Colour::Teal: return QColor(0, 128, 128);
    case dump::Colour::Silver: return QColor(192, 192, 192);
    case dump::Colour::Found: return QColor(255, 230, 120);
    case dump::Colour::Cursor: return QColor(0, 90, 220);
    case dump::Colour::OnlyHere: return QColor(190, 225, 255); // pale blue, as the map's insertions: red over it stays plain
    case dump::Colour::OnlyInFile1: return QColor(255, 222, 180); // pale orange, as the map's deletions
    case dump::Colour::NotAligned: return QColor(228, 228, 228); // the map's grey of what is not yet scanned
    }
    return QColor(0, 0, 0);
}

QString elidedStatus(const QString& line, const QFontMetrics& metrics, int width)
{
    if (metrics.horizontalAdvance(line) <= width)
        return line;
    // The length part holds no " (", so the last one starts it.
    const qsizetype cut = line.lastIndexOf(QStringLiteral(" ("));
    const QString path = cut < 0 ? line : line.left(cut);
    const QString length = cut < 0 ? QString() : line.mid(cut);
    // With width 300 and a length of 80 pixels the path gets 220. A length wider than width makes
    // this negative, and the path is then elided to 0.
    const int room = width - metrics.horizontalAdvance(length);
    return metrics.elidedText(path, Qt::ElideMiddle, room > 0 ? room : 0) + length;
}

QStringList qtNameFilters(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    // Labels sit at even indexes, patterns at odd ones. The bound drops a last label that has no
    // pattern, and an empty filter, which splits into one empty part, gives an empty list.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString pattern = parts[i + 1];
        if (pattern == QLatin1String("*.*"))
            pattern = QStringLiteral("*");
        // Qt separates patterns by spaces: "Data|*.bin;*.dat" becomes "Data (*.bin *.dat)".
        pattern.replace(QLatin1Char(';'), QLatin1Char(' '));
        out << parts[i] + QStringLiteral(" (") + pattern + QLatin1Char(')');
    }
    return out;
}

namespace {

std::string percentDecode(std::string_view s)
{
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Both digits must exist and be hexadecimal, otherwise the % is copied as it stands, as in
        // "100%". "%41" gives 4 * 16 + 1 = 65, the letter A.
        if (s[i] == '%' && i + 2 < s.size() && platform::hexDigitValue(s[i + 1]) >= 0 && platform::hexDigitValue(s[i + 2]) >= 0) {
            out.push_back(static_cast<char>(platform::hexDigitValue(s[i + 1]) * 16 + platform::hexDigitValue(s[i + 2])));
            i += 2;
        } else {
            out.push_back(s[i]);
        }
    }
    return out;
}

bool startsWithNoCase(std::string_view s, std::string_view prefix)
{
    if (s.size() < prefix.size())
        return false;
    // Only s is lowered, so prefix must be given in lower case. The cast keeps bytes above 127
    // from reaching tolower as negative values, which is undefined.
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i])
            return false;
    return true;
}

/// The local path of one file URI, or nothing for another scheme or host.
std::optional<std::string> localPath(std::string_view uri)
{
    if (!startsWithNoCase(uri, "file:"))
        return std::nullopt;
    std::string_view rest = uri.substr(5);
    if (rest.substr(0, 2) == "//") {
        rest.remove_prefix(2);
        const std::size_t slash = rest.find('/');
        if (slash == std::string_view::npos)
            return std::nullopt;
        const std::string_view host = rest.substr(0, slash);
        if (!host.empty() && !startsWithNoCase(host, "localhost"))
            return std::nullopt;
        rest.remove_prefix(slash);
    }
    if (rest.empty() || rest.front() != '/')
        return std::nullopt;
    std::string path = percentDecode(rest);
    // A decoded %00 would end the path early in C file calls, so such a URI is refused.
    if (path.find('\0') != std::string::npos)
        return std::nullopt;
    return path;
}

} // namespace

Qt::DropAction safeDropAction(Qt::DropActions offered)
{
    if (offered.testFlag(Qt::CopyAction))
        return Qt::CopyAction;
    if (offered.testFlag(Qt::LinkAction))
        return Qt::LinkAction;
    return Qt::IgnoreAction;
}

std::optional<std::string> firstLocalPath(const QByteArray& uriList)
{
    const std::string_view all(uriList.constData(), static_cast<std::size_t>(uriList.size()));
    std::size_t pos = 0;
    while (pos < all.size()) {
        std::size_t end = all.find('\n', pos);
        if (end == std::string_view::npos)
            end = all.size();
        std::string_view line = all.substr(pos, end - pos);
        // Advanced before any continue, so a skipped line cannot stall the loop; after a last line
        // without a newline it lands past the size and ends it.
        pos = end + 1;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.remove_suffix(1);
        if (line.empty() || line.front() == '#')
            continue;
        if (auto path = localPath(line))
            return path;
    }
    return std::nullopt;
}

viewer::WheelModifiers wheelModifiers(Qt::KeyboardModifiers keys, Qt::MouseButtons buttons)
{
    viewer::WheelModifiers m;
    m.shift = keys.testFlag(Qt::ShiftModifier);
    m.ctrl = keys.testFlag(Qt::ControlModifier);
    m.alt = keys.testFlag(Qt::AltModifier);
    m.button = buttons != Qt::NoButton;
    return m;
}

int wheelDelta(QPoint angleDelta)
{
    return angleDelta.y() != 0 ? angleDelta.y() : angleDelta.x();
}

} // namespace ui
