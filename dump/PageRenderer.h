#pragma once

// --- Project ---------------------------------------------------------------
#include "dump/PageStyles.h"
#include "dump/Panel.h"
#include "dump/PanelGrid.h"

// --- System ----------------------------------------------------------------
#include <cstdint>
#include <string>

namespace dump {

/// Texts of the panel display.
extern const char* const kSample;      ///< "0123456789": measures the unit w and pitch h
extern const char* const kCaption;     ///< the caption row over a page (76 characters)

/// The caption row with room for extraDigits more address digits than
/// seven: the spaces go after " ADDRESS:", so each "+0".."+F" stays over its
/// column's cells.
std::string captionText(int extraDigits);

/// The panel's grid from the sample measured on its canvas (the height
/// first, then the width), for addresses of addressDigits digits.
PanelGrid measureGrid(Canvas& canvas, int addressDigits = PanelGrid::kAddressDigits);

/// The grid a page of `bytes` bytes read at offset is drawn on: wide enough
/// for its widest row address.
PanelGrid pageGrid(Canvas& canvas, std::int64_t offset, std::int64_t bytes);

/// Reads one page of panel's file at offset and draws it below the caption
/// row: blue row addresses, hex cells coloured by byte class and the
/// text column in the panel's codec, with blank rows after the data. Keeps the
/// bytes, their count and the page's text image in the panel and enables its
/// copy command. When the seek fails it shows the panel's open error, draws
/// nothing, changes nothing and returns false. index is 0 for the upper panel.
bool drawPageBody(Panel& panel, int index, DisplayPort& port, int panelHeight, std::int64_t offset);

/// drawPageBody's two steps. readPage reads panel's page at offset into its
/// buffer (bytes, count, where); when the seek fails it shows the panel's
/// open error, changes nothing and returns false.
bool readPage(Panel& panel, int index, DisplayPort& port, std::int64_t offset);
/// The styles of the page panel last read, drawn alone.
PageStyles aloneStyles(const Panel& panel);
/// drawPage draws the page panel last read with its cells in styles, keeps
/// its text image and enables its copy command.
void drawPage(Panel& panel, int index, DisplayPort& port, int panelHeight, const PageStyles& styles);

} // namespace dump
