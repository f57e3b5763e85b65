/*
 * Builds one checkable menu item for each known encoding and one label for each status bar, then
 * applies the remembered choice. A click runs through the window's command wrapper to choose,
 * which applies the encoding and then stores its name. The constructor calls apply directly, so
 * starting up stores nothing.
 */
#include "ui/TextEncodingMenu.h"

// --- Project ---------------------------------------------------------------
#include "ui/MainWindow.h"
#include "ui/Settings.h"

// --- Qt --------------------------------------------------------------------
#include <QAction>
#include <QActionGroup>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>

namespace ui {

QString TextEncodingMenu::settingsKey() { return settingKey(Setting::TextEncoding); }

TextEncodingMenu::TextEncodingMenu(MainWindow& window, QMenu* menu, const std::array<QStatusBar*, 2>& statusBars)
    : QObject(menu), window_(window)
{
    menu->setObjectName(QStringLiteral("TextEncoding1"));
    auto* group = new QActionGroup(this);
    for (const text::TextEncoding& e : text::textEncodings()) {
        QAction* item = menu->addAction(QString::fromUtf8(e.label));
        item->setObjectName(QStringLiteral("Encoding_") + QString::fromUtf8(e.name));
        item->setCheckable(true);
        group->addAction(item);
        // The lambdas keep a reference to the list's own entry, as current_ keeps its address, so
        // the entries must outlive this object.
        connect(item, &QAction::triggered, this, [this, &e] { window_.command([this, &e] { choose(e); }); });
        items_.push_back(item);
    }
    for (std::size_t s = 0; s < labels_.size(); ++s) {
        labels_[s] = new QLabel(statusBars[s]);
        labels_[s]->setObjectName(QStringLiteral("EncodingLabel%1").arg(s + 1));
        statusBars[s]->addPermanentWidget(labels_[s]);
    }
    const QString remembered = openSettings()->value(settingsKey()).toString();
    // A missing key reads as an empty string; a name that is not found gives null, and the default
    // is used.
    const text::TextEncoding* e = text::findTextEncoding(remembered.toStdString());
    apply(e ? *e : text::defaultTextEncoding());
}

void TextEncodingMenu::choose(const text::TextEncoding& encoding)
{
    apply(encoding);
    openSettings()->setValue(settingsKey(), QString::fromUtf8(encoding.name));
}

void TextEncodingMenu::apply(const text::TextEncoding& encoding)
{
    current_ = &encoding;
    const auto& all = text::textEncodings();
    // Entries are matched by address, not by name, so encoding must be an element of
    // textEncodings(); a copy would check no item. setChecked does not emit triggered, so this
    // cannot lead back into choose.
    for (std::size_t k = 0; k < all.size(); ++k)
        items_[k]->setChecked(&all[k] == &encoding);
    const bool shown = &encoding != &text::defaultTextEncoding();
    for (QLabel* label : labels_) {
        label->setText(tr("文字ｺｰﾄﾞ: %1").arg(QString::fromUtf8(encoding.label)));
        label->setVisible(shown);
    }
    window_.viewer().setTextCodec(encoding.codec);
}

} // namespace ui
