#include "ui/FontTable.h"

// --- Qt --------------------------------------------------------------------
#include <QFontMetrics>
#include <QStringList>

namespace ui {

namespace {

struct StandIn {
    const char* windowsFace; // UTF-8
    const char* face;
    QFont::StyleHint hint;   // what to fall back on when the face is missing
};

// The IPA fonts are fixed-pitch where the Windows faces are ("ＭＳ 明朝",
// "ＭＳ ゴシック"): a full-width character is exactly two half-width cells.
const StandIn kStandIns[] = {
    {"ＭＳ 明朝", "IPAMincho", QFont::Serif},
    {"ＭＳ Ｐ明朝", "IPAPMincho", QFont::Serif},
    {"ＭＳ ゴシック", "IPAGothic", QFont::SansSerif},
    {"ＭＳ Ｐゴシック", "IPAPGothic", QFont::SansSerif},
    {"MS UI Gothic", "IPAPGothic", QFont::SansSerif},
    {"Times New Roman", "Liberation Serif", QFont::Serif},
};

const StandIn* find(const QString& windowsFace)
{
    for (const auto& s : kStandIns)
        if (windowsFace == QString::fromUtf8(s.windowsFace))
            return &s;
    return nullptr;
}

} // namespace

QStringList textFallbackFaces()
{
    // Fixed-pitch first, so Latin, Greek, Cyrillic and box drawing sit on the
    // grid as the digits do; DejaVu Sans for Arabic, Hebrew, Armenian,
    // Georgian and symbols; Unifont, made on a grid of half-width and
    // full-width cells, for everything else.
    return {QStringLiteral("DejaVu Sans Mono"), QStringLiteral("DejaVu Sans"), QStringLiteral("Unifont"),
            QStringLiteral("Unifont Upper")};
}

QString standInFace(const QString& windowsFace)
{
    const StandIn* s = find(windowsFace);
    return s ? QString::fromLatin1(s->face) : QString();
}

int textHeightOf(const QFont& font)
{
    return font.pixelSize() > 0 ? font.pixelSize() : QFontMetrics(font).height();
}

QFont windowsFont(const QString& face, int pixelHeight, bool bold, bool italic)
{
    QFont font;
    const StandIn* s = find(face);
    QStringList families;
    if (s)
        families << QString::fromLatin1(s->face);
    families << face;
    font.setFamilies(families);
    font.setStyleHint(s ? s->hint : QFont::AnyStyle);
    font.setPixelSize(pixelHeight);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

} // namespace ui
