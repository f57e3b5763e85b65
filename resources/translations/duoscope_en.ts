<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>ErrorTexts</name>
    <message>
        <source>ほかのプロセスが使用中です</source>
        <translation>The file is in use by another process</translation>
    </message>
    <message>
        <source>通常のファイルではありません</source>
        <translation>Not a regular file</translation>
    </message>
    <message>
        <source>このファイルはもう一方のパネルで開いています</source>
        <translation>The file is already open in the other panel</translation>
    </message>
    <message>
        <source>大きさ 0 と報告しながら 64 MiB を超える内容があります。そのようなファイルはメモリーに読み込むため、64 MiB までしか開けません</source>
        <translation>It reports a size of 0 and holds more than 64 MiB, the most that is read into memory for such a file</translation>
    </message>
    <message>
        <source>ファイル &quot;%1&quot; を開けません: %2。</source>
        <translation>Cannot open file &quot;%1&quot;: %2.</translation>
    </message>
    <message>
        <source>ファイルが途中で終わっています</source>
        <translation>unexpected end of file</translation>
    </message>
    <message>
        <source>比較の途中でファイルが変更されました</source>
        <translation>the file changed while it was being aligned</translation>
    </message>
    <message>
        <source>ファイルが選択範囲より前で終わっています。ディスク上で変更されました</source>
        <translation>the file ends before the selection does; it has changed on disk</translation>
    </message>
    <message>
        <source>ファイル &quot;%1&quot; を読み込めません: %2。</source>
        <translation>File &quot;%1&quot; read error: %2.</translation>
    </message>
    <message>
        <source>演算がオーバーフローしました。</source>
        <translation>Arithmetic overflow.</translation>
    </message>
    <message>
        <source>範囲外のアドレスを読もうとしました。</source>
        <translation>Range check error.</translation>
    </message>
    <message>
        <source>ファイルが開かれていません。</source>
        <translation>No file is open.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; は16進のアドレスではありません。1A00、$1A00、0x1A00 のようなアドレスか、+100、-100 のような移動量を入力してください。</source>
        <translation>&quot;%1&quot; is not a hexadecimal offset. Enter an address such as 1A00, $1A00 or 0x1A00, or a move such as +100 or -100.</translation>
    </message>
    <message>
        <source>その移動量ではファイルの先頭 (アドレス 0) より前になります。</source>
        <translation>That move goes before the start of the file (offset 0).</translation>
    </message>
    <message>
        <source>そのアドレスはファイルの終わりかそれより後です。最後のアドレスは %1 です。</source>
        <translation>That offset is at or past the end of the file; the last offset is %1.</translation>
    </message>
    <message>
        <source>ファイルが空なので、移動できるアドレスがありません。</source>
        <translation>The file is empty: there is no offset to go to.</translation>
    </message>
    <message>
        <source>予期しないエラーです。</source>
        <translation>Unexpected error.</translation>
    </message>
    <message>
        <source>開いた後でディスク上のファイルが変更されたか、置き換えられました</source>
        <translation>the file on disk was changed or replaced after it was opened</translation>
    </message>
    <message>
        <source>このファイルにはほかの名前 (ハードリンク) があり、置き換えるとそれらと切り離されます。別の名前で保存してください</source>
        <translation>the file has other names (hard links), which replacing it would split from it; save it under another name</translation>
    </message>
    <message>
        <source>保存を取り消しました</source>
        <translation>the save was cancelled</translation>
    </message>
    <message>
        <source>ファイル &quot;%1&quot; を保存できません: %2。元のファイルはそのままです。</source>
        <translation>Cannot save file &quot;%1&quot;: %2. The original file is unchanged.</translation>
    </message>
</context>
<context>
    <name>ui::BackgroundJob</name>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>ui::DifferenceListModel</name>
    <message>
        <source>相違</source>
        <translation>differs</translation>
    </message>
    <message>
        <source>変更</source>
        <translation>changed</translation>
    </message>
    <message>
        <source>挿入</source>
        <translation>inserted</translation>
    </message>
    <message>
        <source>削除</source>
        <translation>deleted</translation>
    </message>
    <message>
        <source>… ほか %1 件 (一覧に載るのは最初の %2 件です)</source>
        <translation>… %1 more (the list holds the first %2)</translation>
    </message>
    <message>
        <source>相違なし (同一)</source>
        <translation>No differences (identical)</translation>
    </message>
    <message>
        <source>種類</source>
        <translation>Kind</translation>
    </message>
    <message>
        <source>ファイル1の位置</source>
        <translation>Offset 1</translation>
    </message>
    <message>
        <source>ファイル2の位置</source>
        <translation>Offset 2</translation>
    </message>
    <message>
        <source>長さ</source>
        <translation>Length</translation>
    </message>
    <message>
        <source>ファイル1の先頭</source>
        <translation>Bytes 1</translation>
    </message>
    <message>
        <source>ファイル2の先頭</source>
        <translation>Bytes 2</translation>
    </message>
</context>
<context>
    <name>ui::DifferenceListWindow</name>
    <message>
        <source>相違の一覧</source>
        <translation>Differences</translation>
    </message>
    <message>
        <source>%1 (コピーしています %2%)</source>
        <translation>%1 (copying, %2%)</translation>
    </message>
</context>
<context>
    <name>ui::DifferenceMapStrip</name>
    <message>
        <source>相違マップ: クリックでその場所へ</source>
        <translation>Difference map: click to go there</translation>
    </message>
</context>
<context>
    <name>ui::EditCommands</name>
    <message>
        <source>保存(&amp;S)</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>名前を付けて保存(&amp;V)...</source>
        <translation>Sa&amp;ve As...</translation>
    </message>
    <message>
        <source>編集を許可(&amp;E)</source>
        <translation>Allow &amp;Editing</translation>
    </message>
    <message>
        <source>相違を下のファイルへコピー(&amp;D)</source>
        <translation>Copy Difference &amp;Down</translation>
    </message>
    <message>
        <source>相違を上のファイルへコピー(&amp;U)</source>
        <translation>Copy Difference U&amp;p</translation>
    </message>
    <message>
        <source>元に戻す(&amp;Z)</source>
        <translation>&amp;Undo</translation>
    </message>
    <message>
        <source>やり直し(&amp;Y)</source>
        <translation>&amp;Redo</translation>
    </message>
    <message>
        <source>保存するとき前の版を「名前~」に残す(&amp;B)</source>
        <translation>Keep the Previous Version as NAME~ (&amp;B)</translation>
    </message>
    <message>
        <source>編集可</source>
        <translation>Editing</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>&quot;%1&quot; を保存しています...</source>
        <translation>Saving &quot;%1&quot;...</translation>
    </message>
    <message>
        <source>&quot;%1&quot; の変更は保存されていません。保存しますか？</source>
        <translation>The changes to &quot;%1&quot; are not saved. Save them?</translation>
    </message>
    <message>
        <source>%1_ (もう一桁でバイトを書き換えます)</source>
        <translation>%1_ (one more digit overwrites the byte)</translation>
    </message>
    <message>
        <source>編集は許可されていません (編集メニューの「編集を許可」、Ctrl+E)</source>
        <translation>Editing is not allowed (Edit menu: Allow Editing, Ctrl+E)</translation>
    </message>
    <message>
        <source>一度に書き換えられるのは %1 MiB までです</source>
        <translation>At most %1 MiB can be changed at once</translation>
    </message>
    <message>
        <source>別の名前で保存しますか？</source>
        <translation>Save it under another name?</translation>
    </message>
    <message>
        <source> (未保存の変更あり)</source>
        <translation> (changes not saved)</translation>
    </message>
    <message>
        <source> [未保存の変更あり]</source>
        <translation> [changes not saved]</translation>
    </message>
    <message>
        <source>相違をパッチとして保存(&amp;P)...</source>
        <translation>Save Differences as &amp;Patch...</translation>
    </message>
    <message>
        <source>パッチの形式はファイル名の拡張子で選びます (.vcdiff, .bps, .ips)。</source>
        <translation>The patch format is chosen by the file name&apos;s extension (.vcdiff, .bps, .ips).</translation>
    </message>
    <message>
        <source>パッチは比較しているファイルの上には書けません</source>
        <translation>A patch cannot be written over a file being compared</translation>
    </message>
    <message>
        <source>パッチ</source>
        <translation>Patch</translation>
    </message>
    <message>
        <source>&quot;%1&quot; を書いています...</source>
        <translation>Writing &quot;%1&quot;...</translation>
    </message>
    <message>
        <source>パッチ &quot;%1&quot; を書けません: %2</source>
        <translation>Cannot write patch &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>パッチ &quot;%1&quot; を書きました (%2 バイト)</source>
        <translation>Patch &quot;%1&quot; written (%2 bytes)</translation>
    </message>
    <message>
        <source>&quot;%1&quot; はこの文字コードで書けません</source>
        <translation>&quot;%1&quot; cannot be written in this encoding</translation>
    </message>
</context>
<context>
    <name>ui::ErrorBox</name>
    <message>
        <source>エラー</source>
        <translation>Error</translation>
    </message>
</context>
<context>
    <name>ui::ExplanationBox</name>
    <message>
        <source>&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;***&#x3000;&#x3000;説&#x3000;&#x3000;明&#x3000;&#x3000;***<byte value="xd"/>
<byte value="xd"/>
【概要】<byte value="xd"/>
&#x3000;・２つのファイルを比較してダンプ表示します。<byte value="xd"/>
&#x3000;・一致しない部分は色を変えて表示します。<byte value="xd"/>
<byte value="xd"/>
【使用方法】<byte value="xd"/>
 (1) 比較する２つのファイルを選択します。<byte value="xd"/>
    ・起動後、ファイルメニューから選択します。<byte value="xd"/>
    ・ショートカットアイコンを作り、２つのファイルを<byte value="xd"/>
      まとめてアイコンにドラッグ＆ドロップします。<byte value="xd"/>
    ・起動後にウィンドウへドラッグ＆ドロップしても<byte value="xd"/>
      選べます。ファイル１と２に交互に入ります。<byte value="xd"/>
 (2) 比較するアドレスを自由に設定します。<byte value="xd"/>
     ボタンやページメニューで、アドレスが<byte value="xd"/>
     $800、$100、$1 バイト単位で変わります。<byte value="xd"/>
     マウスホイールでも連続的に変えられます。<byte value="xd"/>
 (3) 表示内容を印刷するには：<byte value="xd"/>
     コピーメニューの Copy1 または Copy2 で<byte value="xd"/>
     画面の内容がクリップボードにコピーされます。<byte value="xd"/>
     テキストエディタなどに貼り付けて印刷します。<byte value="xd"/>
<byte value="xd"/>
【キー操作】<byte value="xd"/>
 F6 / Shift+F6       次の相違 / 前の相違へ<byte value="xd"/>
 Ctrl+G              アドレスを指定して移動<byte value="xd"/>
 Right / Left        +1 / -1 バイト<byte value="xd"/>
 Down / Up           +$10 / -$10 バイト<byte value="xd"/>
 PageDown / PageUp   +$100 / -$100 バイト<byte value="xd"/>
 Ctrl+PageDown / Up  +$800 / -$800 バイト<byte value="xd"/>
 Alt+Right / Left    下のファイルだけ +1 / -1<byte value="xd"/>
 Alt+Down / Up       下のファイルだけ +$10 / -$10<byte value="xd"/>
 Alt+PageDown / Up   下のファイルだけ +$100 / -$100<byte value="xd"/>
 Alt+Home            下のファイルのずれを 0 に<byte value="xd"/>
 F7                  ずれを合わせる (再同期)<byte value="xd"/>
 Alt+Shift+矢印      上のファイルだけ動かす (表示<byte value="xd"/>
 Alt+Shift+PageDown  メニューで選んだとき)<byte value="xd"/>
 F5                  整列して比較 (挿入・削除を考慮)<byte value="xd"/>
 Ctrl+F9             相違マップ<byte value="xd"/>
 F9                  相違の一覧<byte value="xd"/>
 Home / End          先頭 / 最後のページ<byte value="xd"/>
 Ctrl++ / Ctrl+-     表示の拡大 / 縮小<byte value="xd"/>
 Ctrl+0              標準の大きさ (表示メニュー)<byte value="xd"/>
 Ctrl+F              検索 (16進またはテキスト)<byte value="xd"/>
 F3 / Shift+F3       次を検索 / 前を検索<byte value="xd"/>
 ドラッグ            バイトを選択<byte value="xd"/>
 Shift+クリック      選択範囲を広げる<byte value="xd"/>
 Ctrl+C              選択範囲を16進でコピー<byte value="xd"/>
                     (テキスト、C配列はｺﾋﾟｰﾒﾆｭｰ)<byte value="xd"/>
 クリック            カーソルをそのバイトに置く<byte value="xd"/>
 Ctrl+Right / Left   カーソルを +1 / -1 バイト<byte value="xd"/>
 Ctrl+Down / Up      カーソルを +$10 / -$10 バイト<byte value="xd"/>
 F8                  値パネル (カーソルの値を両方の<byte value="xd"/>
                     ファイルで表示、表示メニュー)<byte value="xd"/>
 ホイールは Shift, Ctrl, Alt で移動量が増えます。<byte value="xd"/>
 F1                  この説明<byte value="xd"/>
 表示メニューで選べるもの:<byte value="xd"/>
  行数をウィンドウの高さに合わせる<byte value="xd"/>
     高さに入るだけの行を表示し、PageDown も<byte value="xd"/>
     その行数ずつ動きます<byte value="xd"/>
  テキスト欄にも相違を表示<byte value="xd"/>
     相違するバイトの文字をテキスト欄でも赤で表示<byte value="xd"/>
<byte value="xd"/>
【編集】<byte value="xd"/>
 Ctrl+E              編集を許可 (編集メニュー)<byte value="xd"/>
 Ctrl+Shift+Down     カーソルの相違を下のファイルへ<byte value="xd"/>
 Ctrl+Shift+Up       カーソルの相違を上のファイルへ<byte value="xd"/>
                     (整列中はその塊、挿入・削除も)<byte value="xd"/>
 0-9, A-F            16進2桁でカーソルのバイトを書換<byte value="xd"/>
                     (テキスト欄では文字で書換)<byte value="xd"/>
 Ctrl+Z / Ctrl+Y     元に戻す / やり直し<byte value="xd"/>
 Ctrl+S              変更したファイルを保存<byte value="xd"/>
 Ctrl+Shift+S        名前を付けて保存<byte value="xd"/>
    保存は新しいファイルを書いてから置き換えるので、<byte value="xd"/>
    途中で失敗しても元のファイルは残ります。<byte value="xd"/>
<byte value="xd"/>
【端末での使用】<byte value="xd"/>
 duoscope --print ファイル  ページをテキストで出力<byte value="xd"/>
 duoscope --diff ファイル1 ファイル2  相違の一覧<byte value="xd"/>
 duoscope --diff --align ファイル1 ファイル2<byte value="xd"/>
    挿入と削除を考慮した相違の一覧<byte value="xd"/>
 duoscope --find 値 ファイル  値の位置の一覧<byte value="xd"/>
 duoscope --values アドレス ファイル1 ファイル2<byte value="xd"/>
    アドレスのバイトを数値・文字・時刻で読む<byte value="xd"/>
 duoscope --help            すべてのオプション<byte value="xd"/>
<byte value="xd"/>
【その他】<byte value="xd"/>
&#x3000;・１つのファイルだけのダンプ表示もできます。<byte value="xd"/>
<byte value="xd"/>
&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;&#x3000;以上<byte value="xd"/>
</source>
        <translation>          ***  Explanation  ***<byte value="xd"/>
<byte value="xd"/>
[Summary]<byte value="xd"/>
 - Compares two files and shows them as hex dumps.<byte value="xd"/>
 - The bytes that differ are shown in red.<byte value="xd"/>
<byte value="xd"/>
[How to use]<byte value="xd"/>
 (1) Choose the two files to compare:<byte value="xd"/>
    - from the File menu after the start;<byte value="xd"/>
    - by dropping both files together on a<byte value="xd"/>
      shortcut icon of the program;<byte value="xd"/>
    - by dropping files on the window: they go to<byte value="xd"/>
      file 1 and file 2 in turn.<byte value="xd"/>
 (2) Choose the address to compare freely: the<byte value="xd"/>
     buttons and the Page menu move it by $800,<byte value="xd"/>
     $100 and $1 bytes, the mouse wheel on and on.<byte value="xd"/>
 (3) To print what is shown: Copy Panel 1 or<byte value="xd"/>
     Copy Panel 2 in the Copy menu puts the<byte value="xd"/>
     panel&apos;s page on the clipboard; paste it<byte value="xd"/>
     into a text editor and print it from there.<byte value="xd"/>
<byte value="xd"/>
[Keys]<byte value="xd"/>
 F6 / Shift+F6       next / previous difference<byte value="xd"/>
 Ctrl+G              go to an address<byte value="xd"/>
 Right / Left        +1 / -1 byte<byte value="xd"/>
 Down / Up           +$10 / -$10 bytes<byte value="xd"/>
 PageDown / PageUp   +$100 / -$100 bytes<byte value="xd"/>
 Ctrl+PageDown / Up  +$800 / -$800 bytes<byte value="xd"/>
 Alt+Right / Left    lower file alone +1 / -1<byte value="xd"/>
 Alt+Down / Up       lower file alone +$10 / -$10<byte value="xd"/>
 Alt+PageDown / Up   lower file alone +$100 / -$100<byte value="xd"/>
 Alt+Home            lower file&apos;s shift back to 0<byte value="xd"/>
 F7                  resynchronise the files<byte value="xd"/>
 Alt+Shift+arrows    upper file alone (when chosen<byte value="xd"/>
 Alt+Shift+PageDown  in the View menu)<byte value="xd"/>
 F5                  aligned comparison (insertions)<byte value="xd"/>
 Ctrl+F9             map of the differences<byte value="xd"/>
 F9                  list of the differences<byte value="xd"/>
 Home / End          first / last page<byte value="xd"/>
 Ctrl++ / Ctrl+-     larger / smaller dump<byte value="xd"/>
 Ctrl+0              normal size (View menu)<byte value="xd"/>
 Ctrl+F              find (hex bytes or a text)<byte value="xd"/>
 F3 / Shift+F3       find next / previous<byte value="xd"/>
 Drag                select bytes<byte value="xd"/>
 Shift+click         extend the selection<byte value="xd"/>
 Ctrl+C              copy the selection as hex<byte value="xd"/>
                     (text, C array: Copy menu)<byte value="xd"/>
 Click               put the cursor on the byte<byte value="xd"/>
 Ctrl+Right / Left   cursor +1 / -1 byte<byte value="xd"/>
 Ctrl+Down / Up      cursor +$10 / -$10 bytes<byte value="xd"/>
 F8                  values panel (the cursor&apos;s<byte value="xd"/>
                     bytes in both files; View menu)<byte value="xd"/>
 The wheel with Shift, Ctrl, Alt takes larger steps.<byte value="xd"/>
 F1                  this explanation<byte value="xd"/>
 In the View menu, when chosen:<byte value="xd"/>
  Rows Follow the Window: as many rows as the<byte value="xd"/>
     window&apos;s height holds; PageDown moves by them<byte value="xd"/>
  Differences in the Text Column: the characters<byte value="xd"/>
     of differing bytes red in the text column too<byte value="xd"/>
<byte value="xd"/>
[Editing]<byte value="xd"/>
 Ctrl+E              allow editing (Edit menu)<byte value="xd"/>
 Ctrl+Shift+Down     copy the difference at the<byte value="xd"/>
                     cursor into the lower file<byte value="xd"/>
 Ctrl+Shift+Up       ... into the upper file<byte value="xd"/>
                     (aligned: the whole hunk)<byte value="xd"/>
 0-9, A-F            two hex digits overwrite the<byte value="xd"/>
                     cursor&apos;s byte<byte value="xd"/>
                     (text column: characters)<byte value="xd"/>
 Ctrl+Z / Ctrl+Y     undo / redo<byte value="xd"/>
 Ctrl+S              save the changed files<byte value="xd"/>
 Ctrl+Shift+S        save under another name<byte value="xd"/>
    A save writes a new file, then puts it in the<byte value="xd"/>
    old one&apos;s place: a failure leaves the old file.<byte value="xd"/>
<byte value="xd"/>
[In a terminal]<byte value="xd"/>
 duoscope --print FILE        the pages as text<byte value="xd"/>
 duoscope --diff FILE1 FILE2  the differences<byte value="xd"/>
 duoscope --diff --align FILE1 FILE2<byte value="xd"/>
    the differences with insertions and deletions<byte value="xd"/>
 duoscope --find TEXT FILE    offsets where TEXT is<byte value="xd"/>
 duoscope --values OFFSET FILE1 FILE2<byte value="xd"/>
    the bytes at OFFSET as numbers, text, times<byte value="xd"/>
 duoscope --help              all the options<byte value="xd"/>
<byte value="xd"/>
[Other]<byte value="xd"/>
 - A single file can be shown on its own as well.<byte value="xd"/>
<byte value="xd"/>
                                        End<byte value="xd"/>
</translation>
    </message>
    <message>
        <source>説明</source>
        <translation>Explanation</translation>
    </message>
    <message>
        <source>確認</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>ui::FindCommands</name>
    <message>
        <source>検索(&amp;F)...</source>
        <translation>&amp;Find...</translation>
    </message>
    <message>
        <source>次を検索(&amp;T)</source>
        <translation>Find Nex&amp;t</translation>
    </message>
    <message>
        <source>前を検索(&amp;P)</source>
        <translation>Find &amp;Previous</translation>
    </message>
    <message>
        <source>検索する値(&amp;P):</source>
        <translation>&amp;Pattern:</translation>
    </message>
    <message>
        <source>テキスト、テキスト欄の文字コードで(&amp;T)</source>
        <translation>&amp;Text (in the text column&apos;s encoding)</translation>
    </message>
    <message>
        <source>16進のバイト列 (DE AD BE EF)(&amp;H)</source>
        <translation>&amp;Hex bytes (DE AD BE EF)</translation>
    </message>
    <message>
        <source>英字の大文字と小文字を区別しない(&amp;I)</source>
        <translation>&amp;Ignore the case of ASCII letters</translation>
    </message>
    <message>
        <source>ファイル1 (２つのパネルが一緒に移動)</source>
        <translation>File 1 (both panels move together)</translation>
    </message>
    <message>
        <source>ファイル2 (２つのパネルが一緒に移動)</source>
        <translation>File 2 (both panels move together)</translation>
    </message>
    <message>
        <source>ファイル1 (上のパネル)</source>
        <translation>File 1 (upper panel)</translation>
    </message>
    <message>
        <source>ファイル2 (下のパネル)</source>
        <translation>File 2 (lower panel)</translation>
    </message>
    <message>
        <source>検索するファイル(&amp;S):</source>
        <translation>&amp;Search in:</translation>
    </message>
    <message>
        <source>そのファイル欄にはファイルが開かれていません。</source>
        <translation>No file is open in that slot.</translation>
    </message>
    <message>
        <source>検索しています...</source>
        <translation>Searching...</translation>
    </message>
    <message>
        <source>検索</source>
        <translation>Find</translation>
    </message>
</context>
<context>
    <name>ui::MainWindow</name>
    <message>
        <source>これ以上大きくできません</source>
        <translation>This is the largest size</translation>
    </message>
    <message>
        <source>これより大きいと画面に収まりません</source>
        <translation>A larger size would not fit the screen</translation>
    </message>
    <message>
        <source>これ以上小さくできません</source>
        <translation>This is the smallest size</translation>
    </message>
    <message>
        <source>値パネル(&amp;V)</source>
        <translation>&amp;Values Panel</translation>
    </message>
    <message>
        <source>ファイル &quot;%1&quot; はディスク上で変更されました。現在の長さ %2 バイトで表示を続けます。</source>
        <translation>The file &quot;%1&quot; has changed on disk. It now holds %2 bytes; the window goes on with that length.</translation>
    </message>
    <message>
        <source>  ファイル長が相違しています。</source>
        <translation>  The file lengths differ.</translation>
    </message>
    <message>
        <source>全てのファイル(*.*)|*.*|テキストファイル(*.txt)|*.txt</source>
        <translation>All files (*.*)|*.*|Text files (*.txt)|*.txt</translation>
    </message>
    <message>
        <source> %1 (%2 / $%3 バイト)</source>
        <translation> %1 (%2 / $%3 bytes)</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>Select File-1</source>
        <translation>Select File-1</translation>
    </message>
    <message>
        <source>Select File-2</source>
        <translation>Select File-2</translation>
    </message>
    <message>
        <source>+$100 ﾊﾞｲﾄ</source>
        <translation>+$100 bytes</translation>
    </message>
    <message>
        <source>-$100 ﾊﾞｲﾄ</source>
        <translation>-$100 bytes</translation>
    </message>
    <message>
        <source>+$800 ﾊﾞｲﾄ</source>
        <translation>+$800 bytes</translation>
    </message>
    <message>
        <source>-$800 ﾊﾞｲﾄ</source>
        <translation>-$800 bytes</translation>
    </message>
    <message>
        <source>-1 ﾊﾞｲﾄ</source>
        <translation>-1 byte</translation>
    </message>
    <message>
        <source>+1 ﾊﾞｲﾄ</source>
        <translation>+1 byte</translation>
    </message>
    <message>
        <source>ﾌｧｲﾙ(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>Select1(&amp;A)</source>
        <translation>Select File-1 (&amp;A)</translation>
    </message>
    <message>
        <source>Select2(&amp;B)</source>
        <translation>Select File-2 (&amp;B)</translation>
    </message>
    <message>
        <source>Quit(&amp;Q)</source>
        <translation>&amp;Quit</translation>
    </message>
    <message>
        <source>ページ(&amp;P)</source>
        <translation>&amp;Page</translation>
    </message>
    <message>
        <source>ｺﾋﾟｰ(&amp;C)</source>
        <translation>&amp;Copy</translation>
    </message>
    <message>
        <source>Copy1(&amp;A)</source>
        <translation>Copy Panel 1 (&amp;A)</translation>
    </message>
    <message>
        <source>Copy2(&amp;B)</source>
        <translation>Copy Panel 2 (&amp;B)</translation>
    </message>
    <message>
        <source>選択範囲を16進でコピー(&amp;H)</source>
        <translation>Copy Selection as &amp;Hex</translation>
    </message>
    <message>
        <source>選択範囲をテキストでコピー(&amp;T)</source>
        <translation>Copy Selection as &amp;Text</translation>
    </message>
    <message>
        <source>選択範囲をC言語の配列でコピー(&amp;R)</source>
        <translation>Copy Selection as a C A&amp;rray</translation>
    </message>
    <message>
        <source>選択範囲のコピー</source>
        <translation>Copy Selection</translation>
    </message>
    <message>
        <source>選択範囲は %1 バイトあります。クリップボードにコピーしますか？</source>
        <translation>The selection holds %1 bytes. Copy them to the clipboard?</translation>
    </message>
    <message>
        <source>選択範囲は %1 バイトあります。コピーできるのは %2 バイト (%3 MiB) までです。</source>
        <translation>The selection holds %1 bytes. At most %2 bytes (%3 MiB) can be copied.</translation>
    </message>
    <message>
        <source>表示(&amp;V)</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>文字ｺｰﾄﾞ(&amp;E)</source>
        <translation>Text &amp;Encoding</translation>
    </message>
    <message>
        <source>拡大(&amp;I)</source>
        <translation>Zoom &amp;In</translation>
    </message>
    <message>
        <source>縮小(&amp;O)</source>
        <translation>Zoom &amp;Out</translation>
    </message>
    <message>
        <source>標準の大きさ(&amp;N)</source>
        <translation>&amp;Normal Size</translation>
    </message>
    <message>
        <source>ﾍﾙﾌﾟ(&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>説明(&amp;S)</source>
        <translation>&amp;Show Explanation</translation>
    </message>
    <message>
        <source>上のファイルだけ動かすキー(&amp;U)</source>
        <translation>Keys for the &amp;Upper File Alone</translation>
    </message>
    <message>
        <source>行数をウィンドウの高さに合わせる(&amp;R)</source>
        <translation>&amp;Rows Follow the Window</translation>
    </message>
    <message>
        <source>テキスト欄にも相違を表示(&amp;T)</source>
        <translation>Differences in the &amp;Text Column</translation>
    </message>
    <message>
        <source>編集(&amp;D)</source>
        <translation>E&amp;dit</translation>
    </message>
    <message>
        <source>名前を付けて保存</source>
        <translation>Save As</translation>
    </message>
    <message>
        <source>相違をパッチとして保存</source>
        <translation>Save Differences as Patch</translation>
    </message>
    <message>
        <source>VCDIFF (xdelta3) (*.vcdiff *.xdelta *.vcd)</source>
        <translation>VCDIFF (xdelta3) (*.vcdiff *.xdelta *.vcd)</translation>
    </message>
    <message>
        <source>BPS (*.bps)</source>
        <translation>BPS (*.bps)</translation>
    </message>
    <message>
        <source>IPS (*.ips)</source>
        <translation>IPS (*.ips)</translation>
    </message>
</context>
<context>
    <name>ui::NavigationCommands</name>
    <message>
        <source>下のファイルだけ +1</source>
        <translation>Lower File +1</translation>
    </message>
    <message>
        <source>下のファイルだけ -1</source>
        <translation>Lower File -1</translation>
    </message>
    <message>
        <source>下のファイルだけ +$10</source>
        <translation>Lower File +$10</translation>
    </message>
    <message>
        <source>下のファイルだけ -$10</source>
        <translation>Lower File -$10</translation>
    </message>
    <message>
        <source>下のファイルだけ +$100</source>
        <translation>Lower File +$100</translation>
    </message>
    <message>
        <source>下のファイルだけ -$100</source>
        <translation>Lower File -$100</translation>
    </message>
    <message>
        <source>ずれを 0 に戻す</source>
        <translation>Line the Files Up (Shift 0)</translation>
    </message>
    <message>
        <source>ずれを合わせる(&amp;S)</source>
        <translation>Re&amp;synchronise</translation>
    </message>
    <message>
        <source>次の相違(&amp;N)</source>
        <translation>&amp;Next Difference</translation>
    </message>
    <message>
        <source>前の相違(&amp;R)</source>
        <translation>P&amp;revious Difference</translation>
    </message>
    <message>
        <source>アドレス指定(&amp;G)...</source>
        <translation>&amp;Go to Address...</translation>
    </message>
    <message>
        <source>次の相違を探しています...</source>
        <translation>Looking for the next difference...</translation>
    </message>
    <message>
        <source>前の相違を探しています...</source>
        <translation>Looking for the previous difference...</translation>
    </message>
    <message>
        <source>ファイルが再び一致する位置を探しています...</source>
        <translation>Looking for where the files agree again...</translation>
    </message>
    <message>
        <source>アドレス指定</source>
        <translation>Go to</translation>
    </message>
    <message>
        <source>アドレス (16進: 1A00, $1A00, 0x1A00) または移動量 (+100, -20):</source>
        <translation>Address (hexadecimal: 1A00, $1A00, 0x1A00) or move (+100, -20):</translation>
    </message>
    <message>
        <source>上のファイルだけ +1</source>
        <translation>Upper File +1</translation>
    </message>
    <message>
        <source>上のファイルだけ -1</source>
        <translation>Upper File -1</translation>
    </message>
    <message>
        <source>上のファイルだけ +$10</source>
        <translation>Upper File +$10</translation>
    </message>
    <message>
        <source>上のファイルだけ -$10</source>
        <translation>Upper File -$10</translation>
    </message>
    <message>
        <source>上のファイルだけ +$100</source>
        <translation>Upper File +$100</translation>
    </message>
    <message>
        <source>上のファイルだけ -$100</source>
        <translation>Upper File -$100</translation>
    </message>
</context>
<context>
    <name>ui::PairOverview</name>
    <message>
        <source>整列して比較(&amp;A)</source>
        <translation>&amp;Aligned Comparison</translation>
    </message>
    <message>
        <source>相違マップ(&amp;M)</source>
        <translation>Difference &amp;Map</translation>
    </message>
    <message>
        <source>相違の一覧(&amp;L)</source>
        <translation>Difference &amp;List</translation>
    </message>
    <message>
        <source>整列を解除しました (ずれのキー)。F5 で戻ります</source>
        <translation>Not aligned (a shift key); F5 aligns again</translation>
    </message>
    <message>
        <source>ファイルが変更されたため比較を中止しました。次の操作でやり直します</source>
        <translation>A file changed: stopped; the next command starts again</translation>
    </message>
    <message>
        <source>比較を続けられません: %1</source>
        <translation>Cannot go on comparing: %1</translation>
    </message>
    <message>
        <source>整列: 相違なし (同一)</source>
        <translation>Aligned: no differences (identical)</translation>
    </message>
    <message>
        <source>整列 変更%1 (%2B) 挿入%3 (%4B) 削除%5 (%6B)</source>
        <translation>Aligned: %1 changed (%2 B), %3 inserted (%4 B), %5 deleted (%6 B)</translation>
    </message>
    <message>
        <source>$%1 まで整列済 %2%</source>
        <translation>aligned to $%1, %2%</translation>
    </message>
    <message>
        <source>(中断)</source>
        <translation>(stopped)</translation>
    </message>
    <message>
        <source>ずれ %1 (上のファイルに対して)</source>
        <translation>%1 against the upper file</translation>
    </message>
    <message>
        <source>相違なし (同一)</source>
        <translation>No differences (identical)</translation>
    </message>
    <message>
        <source>相違 1 バイト / 最初 $%1</source>
        <translation>1 byte differs / first at $%1</translation>
    </message>
    <message>
        <source>相違 %1 バイト / 最初 $%2</source>
        <translation>%1 bytes differ / first at $%2</translation>
    </message>
    <message>
        <source>相違を数えています...</source>
        <translation>Counting the differences...</translation>
    </message>
    <message>
        <source>相違を数えられません</source>
        <translation>The differences cannot be counted</translation>
    </message>
</context>
<context>
    <name>ui::TextEncodingMenu</name>
    <message>
        <source>文字ｺｰﾄﾞ: %1</source>
        <translation>Text: %1</translation>
    </message>
</context>
<context>
    <name>ui::ValuesDock</name>
    <message>
        <source>値</source>
        <translation>Values</translation>
    </message>
    <message>
        <source>読み方</source>
        <translation>Reading</translation>
    </message>
    <message>
        <source>上のファイル</source>
        <translation>Upper file</translation>
    </message>
    <message>
        <source>下のファイル</source>
        <translation>Lower file</translation>
    </message>
    <message>
        <source>この行をコピー(&amp;C)</source>
        <translation>&amp;Copy This Row</translation>
    </message>
    <message>
        <source>ビッグエンディアン</source>
        <translation>Big endian</translation>
    </message>
    <message>
        <source>リトルエンディアン</source>
        <translation>Little endian</translation>
    </message>
    <message>
        <source>16・32・64 ビットの値のバイト順。押すと切り替わります。</source>
        <translation>The byte order of 16-, 32- and 64-bit values. Press to switch.</translation>
    </message>
    <message>
        <source>16進</source>
        <translation>hex</translation>
    </message>
    <message>
        <source>2進</source>
        <translation>binary</translation>
    </message>
    <message>
        <source>文字</source>
        <translation>character</translation>
    </message>
    <message>
        <source>Unix 時刻 (32 ビット)</source>
        <translation>Unix time (32 bits)</translation>
    </message>
    <message>
        <source>Unix 時刻 (64 ビット)</source>
        <translation>Unix time (64 bits)</translation>
    </message>
    <message>
        <source>MS-DOS 日時</source>
        <translation>MS-DOS date</translation>
    </message>
</context>
</TS>
