/*
 * Paints the pictures one after another and stores each in the package under a fixed name.
 * PackAllPictures passes every name and finished image through a small lambda to Pack, which
 * chooses the encoder from the name's ending and adds the bytes. The name tables are indexed by
 * the same numbers as the painters, so a table and its painter must change together.
 */
#include "tools/PictureCatalog.h"

#include <cstdio>
#include <string>

#include "foundation/Types.h"
#include "tools/ButtonPictures.h"
#include "tools/CardPictures.h"
#include "tools/DialogPictures.h"
#include "tools/FlagPictures.h"
#include "tools/HelpPicture.h"
#include "tools/ImageCodec.h"
#include "tools/TablePicture.h"

namespace {

constexpr int32_t JPEG_QUALITY = 92;

// Indexed by slice, in the order PaintDialogSlice counts: slice 5 is row 1, column 2, the right
// edge.
const char* const DIALOG_SLICE[9] = {
    "dlg_up_left.png",     "dlg_up.png",     "dlg_up_right.png",
    "dlg_left.png",        "dlg_body.png",   "dlg_right.png",
    "dlg_bottom_left.png", "dlg_bottom.png", "dlg_bottom_right.png"};
const char* const BUTTON_SLICE[3] = {"button_left.png", "button_body.png", "button_right.png"};
// The index is cast to BUTTON_PICTURE, so the order has to match that enumeration.
const char* const BUTTON[5] = {"Button_Bet.png", "Button_BetMax.png", "Button_Deal.png",
                               "Button_NewHand.png", "Button_Help.png"};
const char* const SUIT[4] = {"coeur", "caro", "trefle", "pic"};

bool EndsWith(const std::string& text, const char* tail) {
  const std::string end(tail);
  // The size test keeps the subtraction from wrapping when text is shorter than the ending. Case
  // matters: a name in \".JPG\" would be encoded as PNG.
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// A \".jpg\" name needs a three-channel image, because EncodeJpeg refuses others. When encoding
// fails, Add is not called.
int32_t Pack(CResPackage& package, const std::string& name, const IMAGE& image) {
  std::vector<uint8_t> bytes;
  const int32_t encoded =
      EndsWith(name, ".jpg") ? EncodeJpeg(image, JPEG_QUALITY, bytes) : EncodePng(image, bytes);
  if (encoded < 0 || package.Add(name, std::move(bytes)) < 0) {
    fprintf(stderr, "brivanta-pak: cannot pack \"%s\"\n", name.c_str());
    return RESULT_FAILED;
  }
  return RESULT_OK;
}

}  // namespace

// In the order the game loads them: the message box, the flags, the table, the help screen,
// the chip, the buttons, the cards.
int32_t PackAllPictures(const CGlyphPainter& glyphs, CResPackage& package) {
  int32_t result = RESULT_OK;
  auto pack = [&](const std::string& name, const IMAGE& image) {
    // The first failure sticks: later pictures are still painted, being arguments of the call, but
    // no longer encoded or added.
    if (result == RESULT_OK) result = Pack(package, name, image);
  };
  for (uint32_t slice = 0; slice < 9; ++slice) pack(DIALOG_SLICE[slice], PaintDialogSlice(slice));
  for (uint32_t slice = 0; slice < 3; ++slice) pack(BUTTON_SLICE[slice], PaintButtonSlice(slice));
  pack("dlg_background.png", PaintDimmer());
  pack("blank.png", PaintBlank());
  pack("country.png", PaintFlags());
  pack("background.jpg", PaintTable(glyphs));
  pack("infosgame.png", PaintHelp(glyphs));
  pack("Button_Chips.png", PaintChip(glyphs));
  for (uint32_t button = 0; button < 5; ++button) {
    pack(BUTTON[button], PaintButton(glyphs, static_cast<BUTTON_PICTURE>(button)));
  }
  for (uint32_t suit = 0; suit < 4; ++suit) {
    for (uint32_t value = 0; value < 13; ++value) {
      // Values are numbered from 1 in the names, so the 52 cards run from coeur_1.png to
      // pic_13.png.
      pack(std::string(SUIT[suit]) + "_" + std::to_string(value + 1) + ".png",
           PaintCardFace(glyphs, suit, value));
    }
  }
  pack("CardShadow.png", PaintCardShadow());
  pack("CardBack.png", PaintCardBack(glyphs));
  pack("CardHold.png", PaintCardHold(glyphs));
  return result;
}
