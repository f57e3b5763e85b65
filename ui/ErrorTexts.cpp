#include "ui/ErrorTexts.h"

// --- Project ---------------------------------------------------------------
#include "platform/Errors.h"
#include "platform/Cp932.h"
#include "platform/HexText.h"

// --- System ----------------------------------------------------------------
#include <cerrno>
#include <stdexcept>
#include <string>
#include <string_view>

namespace ui {

namespace {

QString utf8(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

} // namespace

QString ErrorTexts::of(const std::exception& e)
{
    if (const auto* io = dynamic_cast<const platform::IoError*>(&e)) {
        if (io->opening()) {
            QString reason;
            switch (io->code()) {
            case platform::kErrorInUse: reason = tr("ほかのプロセスが使用中です"); break;
            case platform::kErrorNotRegular: reason = tr("通常のファイルではありません"); break;
            case platform::kErrorOpenInOtherPanel: reason = tr("このファイルはもう一方のパネルで開いています"); break;
            case EFBIG:
                reason = tr("大きさ 0 と報告しながら 64 MiB を超える内容があります。"
                            "そのようなファイルはメモリーに読み込むため、64 MiB までしか開けません");
                break;
            default: reason = utf8(io->reason()); // the system's, in the locale's language
            }
            return tr("ファイル \"%1\" を開けません: %2。").arg(utf8(platform::pathDisplayText(io->path())), reason);
        }
        // Read errors name their file as `File "name" read error: reason`.
        const std::string_view what = io->what();
        constexpr std::string_view kOpen = "File \"", kMid = "\" read error: ";
        const std::size_t mid = what.rfind(kMid);
        if (startsWith(what, kOpen) && mid != std::string_view::npos && mid >= kOpen.size()) {
            const std::string_view name = what.substr(kOpen.size(), mid - kOpen.size());
            const std::string_view why = what.substr(mid + kMid.size());
            QString reason = utf8(why);
            if (why == "unexpected end of file")
                reason = tr("ファイルが途中で終わっています");
            else if (why == "the file changed while it was being aligned")
                reason = tr("比較の途中でファイルが変更されました");
            else if (why == "the file ends before the selection does; it has changed on disk")
                reason = tr("ファイルが選択範囲より前で終わっています。ディスク上で変更されました");
            return tr("ファイル \"%1\" を読み込めません: %2。").arg(utf8(name), reason);
        }
    }
    if (dynamic_cast<const platform::OverflowError*>(&e))
        return tr("演算がオーバーフローしました。");
    if (dynamic_cast<const std::out_of_range*>(&e) && std::string_view(e.what()) == "Range check error")
        return tr("範囲外のアドレスを読もうとしました。");
    return QString::fromUtf8(e.what());
}

QString ErrorTexts::ofGoTo(const platform::OffsetInput& in)
{
    using Problem = platform::OffsetInput::Problem;
    switch (in.problem) {
    case Problem::None: return QString();
    case Problem::NoFile: return tr("ファイルが開かれていません。");
    case Problem::NotHex:
        return tr("\"%1\" は16進のアドレスではありません。1A00、$1A00、0x1A00 のようなアドレスか、"
                  "+100、-100 のような移動量を入力してください。")
            .arg(utf8(in.text));
    case Problem::BeforeStart: return tr("その移動量ではファイルの先頭 (アドレス 0) より前になります。");
    case Problem::PastEnd:
        return tr("そのアドレスはファイルの終わりかそれより後です。最後のアドレスは %1 です。")
            .arg(QStringLiteral("$") + QString::fromStdString(platform::hexText(static_cast<std::uint64_t>(in.lastOffset), 7)));
    case Problem::EmptyFile: return tr("ファイルが空なので、移動できるアドレスがありません。");
    }
    return utf8(in.error);
}

QString ErrorTexts::unexpected() { return tr("予期しないエラーです。"); }

} // namespace ui
