#include "receiver_screen.h"

namespace lptrecv {

namespace {

using suite::FullScreen;
using namespace suite::colour;

// Code page 852: box drawing, half blocks, and the Polish letters.
constexpr char kTopLeft = '\xC9';
constexpr char kTopRight = '\xBB';
constexpr char kBottomLeft = '\xC8';
constexpr char kBottomRight = '\xBC';
constexpr char kHorizontal = '\xCD';
constexpr char kVertical = '\xBA';
constexpr char kLowerHalf = '\xDC';
constexpr char kUpperHalf = '\xDF';

constexpr unsigned kFrameWidth = 57;  // the double lines between the corners

constexpr char kTitle[] = "Program odbioru transmisji z ATARI przez port LPT1 v1.0";
// "                           Naciśnij "
constexpr char kPressText[] = "                           Naci\x98nij ";
constexpr char kEscText[] = ">>ESC<< ";
// "Aby Wyjść" and 30 blanks
constexpr char kToLeaveText[] = "Aby Wyj\x98\x86                              ";
// "Czekam na rozpoczęcie transmisji ze strony ATARI..."
constexpr char kWaitingText[] =
    "Czekam na rozpocz\xA9"
    "cie transmisji ze strony ATARI...";
constexpr char kReceivingText[] = "               Odbieram dane z ATARI...                    ";
constexpr char kEndText[] = "            Koniec transmisji!               ";
// "          Odebrałem bajtów: "
constexpr char kCountText[] =
    "          Odebra\x88"
    "em bajt\xA2w: ";
// "          Pominąłem bajtów: "
constexpr char kDroppedText[] =
    "          Pomin\xA5\x88"
    "em bajt\xA2w: ";
constexpr char kAfterNumber[] = "                 ";
// "      Plik zapisałem jako <"
constexpr char kSavedText[] =
    "      Plik zapisa\x88"
    "em jako <";
constexpr char kAfterName[] = ">       ";
// "      Brak wolnej nazwy: atari.000 - atari.999 zajęte"
constexpr char kNoNameText[] = "      Brak wolnej nazwy: atari.000 - atari.999 zaj\xA9te";
// "Brak pamięci! Dalszych bajtów nie zapisuję."
constexpr char kStoreFullText[] =
    "Brak pami\xA9"
    "ci! Dalszych bajt\xA2w nie zapisuj\xA9.";
// "      Naciśnij Dowolny Klawisz Aby Wyjść"
constexpr char kAnyKeyText[] = "      Naci\x98nij Dowolny Klawisz Aby Wyj\x98\x86";

// The colour-table entries of text colours 0 (black) and 1 (blue): the
// working area is drawn on colour 1, made black, and colour 0 flashes.
constexpr suite::ColourEntry kBlackEntry{0, 0, 0};
constexpr std::uint8_t kFlashingEntry = 0;
constexpr std::uint8_t kWorkingAreaEntry = 1;

// The PC's positions count from 1.
void at(FullScreen& screen, unsigned column, unsigned row) { screen.move_to(column - 1, row - 1); }

void colours(FullScreen& screen, std::uint8_t background, std::uint8_t foreground,
             bool blink = false) {
    screen.set_background(background);
    screen.set_foreground(foreground, blink);
}

void frame_line(FullScreen& screen, char left, char right) {
    screen.text(&left, 1);
    screen.repeat(kHorizontal, kFrameWidth);
    screen.text(&right, 1);
    screen.end_line();
}

void count_line(FullScreen& screen, unsigned row, const char* label, std::uint32_t count) {
    at(screen, 20, row);
    screen.text(label);
    screen.number(count);
    screen.text(kAfterNumber);
    screen.end_line();
}

}  // namespace

void draw_fixed_screen(FullScreen& screen) {
    screen.set_cursor_shape(kHiddenCursor);
    screen.set_background(kBlue);
    screen.set_colour(kWorkingAreaEntry, kBlackEntry);
    for (unsigned row = 2; row <= 24; ++row) {
        at(screen, 1, row);
        screen.repeat(' ', suite::kScreenColumns);
    }

    at(screen, 13, 2);
    colours(screen, kBlue, kWhite);
    frame_line(screen, kTopLeft, kTopRight);
    at(screen, 15, 3);
    colours(screen, kBlue, kYellow);
    screen.line(kTitle);
    at(screen, 13, 3);
    colours(screen, kBlue, kWhite);
    screen.text(&kVertical, 1);
    at(screen, 71, 3);
    screen.text(&kVertical, 1);
    at(screen, 13, 4);
    frame_line(screen, kBottomLeft, kBottomRight);

    at(screen, 1, 22);
    colours(screen, kBlue, kRed);
    screen.repeat(kLowerHalf, suite::kScreenColumns);
    at(screen, 1, 23);
    colours(screen, kBrown, kYellow);
    screen.text(kPressText);
    screen.set_foreground(kLightGreen);
    screen.text(kEscText);
    screen.set_foreground(kYellow);
    screen.text(kToLeaveText);
    at(screen, 1, 24);
    colours(screen, kBlack, kRed);
    screen.repeat(kUpperHalf, suite::kScreenColumns);

    at(screen, 17, 12);
    colours(screen, kBlue, kWhite, true);
    screen.line(kWaitingText);
}

void show_receiving(FullScreen& screen) {
    at(screen, 15, 12);
    colours(screen, kBlue, kWhite, true);
    screen.line(kReceivingText);
}

void flash_colour(FullScreen& screen, suite::RandomSource& random) {
    constexpr std::uint16_t kLimit = kFlashComponentMax + 1;
    std::uint8_t red = static_cast<std::uint8_t>(random.next_below(kLimit));
    std::uint8_t green = static_cast<std::uint8_t>(random.next_below(kLimit));
    std::uint8_t blue = static_cast<std::uint8_t>(random.next_below(kLimit));
    screen.set_colour(kFlashingEntry, suite::ColourEntry{red, green, blue});
}

void show_store_full(FullScreen& screen) {
    at(screen, 20, 14);
    colours(screen, kBlue, kLightRed);
    screen.text(kStoreFullText);
}

void show_report(FullScreen& screen, std::uint32_t received, std::uint32_t dropped) {
    at(screen, 20, 10);
    colours(screen, kBlue, kWhite);
    screen.line(kEndText);
    count_line(screen, 12, kCountText, received);
    if (dropped != 0) {
        count_line(screen, 13, kDroppedText, dropped);
    }
}

void show_saved_name(FullScreen& screen, const char* name) {
    at(screen, 20, 15);
    colours(screen, kBlue, kWhite);
    screen.text(kSavedText);
    screen.text(name);
    screen.line(kAfterName);
}

void show_no_free_name(FullScreen& screen) {
    at(screen, 20, 15);
    colours(screen, kBlue, kLightRed);
    screen.line(kNoNameText);
}

void show_any_key_hint(FullScreen& screen) {
    at(screen, 19, 23);
    colours(screen, kBrown, kYellow);
    screen.text(kAnyKeyText);
}

}  // namespace lptrecv
