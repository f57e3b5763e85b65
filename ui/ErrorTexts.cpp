/*
 * Turns failures into the sentences an error box shows, in the window's language through tr(). An
 * exception is sorted by its type: an I/O error becomes a sentence chosen by its kind, with the
 * file's name and a reason looked up from its code put in, while other exceptions get a fixed text
 * or their own message. Input the go-to dialog refused takes a second path, chosen by its problem
 * value. Nothing is kept between calls, so the result depends on the argument and the installed
 * translation alone.
 */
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

// The length goes along because a string_view need not end in a null byte.
QString utf8(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

} // namespace

QString ErrorTexts::reasonOf(const platform::IoError& e)
{
    // One switch serves the program's own codes and errno values alike, so the two sets must not
    // overlap. A code without a case leaves the switch and takes the system's wording below.
    switch (e.code()) {
    case platform::kErrorInUse: return tr("ほかのプロセスが使用中です");
    case platform::kErrorNotRegular: return tr("通常のファイルではありません");
    case platform::kErrorOpenInOtherPanel: return tr("このファイルはもう一方のパネルで開いています");
    case platform::kErrorUnexpectedEnd: return tr("ファイルが途中で終わっています");
    case platform::kErrorChangedWhileAligned: return tr("比較の途中でファイルが変更されました");
    case platform::kErrorEndsBeforeSelection: return tr("ファイルが選択範囲より前で終わっています。ディスク上で変更されました");
    case platform::kErrorChangedOnDisk:
        return tr("開いた後でディスク上のファイルが変更されたか、置き換えられました");
    case platform::kErrorHardLinked:
        return tr("このファイルにはほかの名前 (ハードリンク) があり、置き換えるとそれらと切り離されます。"
                  "別の名前で保存してください");
    case platform::kErrorSaveCancelled: return tr("保存を取り消しました");
    // The long text fits only a failed open. EFBIG from a read or a write breaks out and is given
    // the system's reason instead.
    case EFBIG:
        if (e.kind() == platform::IoError::Kind::Open)
            return tr("大きさ 0 と報告しながら 64 MiB を超える内容があります。"
                      "そのようなファイルはメモリーに読み込むため、64 MiB までしか開けません");
        break;
    default: break;
    }
    return utf8(e.reason()); // the system's, in the locale's language
}

QString ErrorTexts::of(const std::exception& e)
{
    // The first type that matches decides, and an exception that matches none is shown by its
    // what() text, read as UTF-8.
    if (const auto* io = dynamic_cast<const platform::IoError*>(&e)) {
        // The name as the status line shows it; a file known only by its
        // place in the pair by that.
        const QString name = io->fileNumber() > 0 ? QStringLiteral("File-%1").arg(io->fileNumber())
                                                  : utf8(platform::pathDisplayText(io->path()));
        // Both values go to a single arg() call, which fills the places in one pass. With chained
        // calls a file named "a%2" would have part of its name replaced by the reason.
        if (io->kind() == platform::IoError::Kind::Open)
            return tr("ファイル \"%1\" を開けません: %2。").arg(name, reasonOf(*io));
        if (io->kind() == platform::IoError::Kind::Write)
            return tr("ファイル \"%1\" を保存できません: %2。元のファイルはそのままです。").arg(name, reasonOf(*io));
        return tr("ファイル \"%1\" を読み込めません: %2。").arg(name, reasonOf(*io));
    }
    if (dynamic_cast<const platform::OverflowError*>(&e))
        return tr("演算がオーバーフローしました。");
    // The type alone is not enough: an out_of_range with another message keeps that message.
    if (dynamic_cast<const std::out_of_range*>(&e) && std::string_view(e.what()) == "Range check error")
        return tr("範囲外のアドレスを読もうとしました。");
    return QString::fromUtf8(e.what());
}

QString ErrorTexts::ofGoTo(const platform::OffsetInput& in)
{
    using Problem = platform::OffsetInput::Problem;
    // There is no default label, so a problem value without a case falls through to the error text
    // the input itself carries. Problem::None gives an empty string.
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
