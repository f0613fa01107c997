/*
 * Holds the game's texts in five languages and builds the sentence that announces a win. Each
 * language has one table, and all of them keep the same entry order, so a STRING_* index means the
 * same text in each. g_tabStringGlobal picks the table by language number, and FormatWinText goes
 * through it to find its singular or plural sentence. A text added or moved in one table must be
 * added or moved in all five.
 */
#include "game/GameStrings.h"

#include <cstdio>
#include <cstring>

// Entries are found by position alone. A comma left out would join two neighbouring texts and
// shift all those after it, with a null pointer left at the end and no compile error.
const char* const g_tabString_fr[STRING_COUNT] = {
    "OK",
    "OUI",
    "NON",
    "ANNULER",
    "VOUS AVEZ GAGNE\n1 CREDIT",
    "VOUS AVEZ GAGNE\n%d CREDITS",
    "NOUVELLE PARTIE...",
    "ETES VOUS SUR DE VOULOIR\nEFFACER LA PARTIE EN COURS?",
    "FIN DE LA PARTIE!",
    "CLIQUEZ SUR OK POUR\nREDEMARRER UNE PARTIE.",
    "RETABLIR LA PARTIE...",
    "VOULEZ VOUS RETABLIR\nL'ANCIENNE PARTIE NON FINIE?",
    "\nDONNEZ VOTRE MISE",
    "CLIQUEZ SUR LES CARTES\nQUE VOUS DESIREZ\nCONSERVER",
    "RIEN. VOUS AUREZ PLUS\nDE CHANCE LA PROCHAINE\nFOIS!",
    "\n!!! QUINTE FLUSH ROYALE !!!",
    "\nQUINTE FLUSH!!!",
    "\nCARRE!!",
    "\nFULL!!",
    "\nCOULEUR!",
    "\nSUITE!",
    "\nBRELAN",
    "\nDEUX PAIRES",
    "\nUNE PAIRE",
};

// A leading line break leaves the first line empty, so a one-line text such as the hand names
// starts on the second line.
const char* const g_tabString_en[STRING_COUNT] = {
    "OK",
    "YES",
    "NO",
    "CANCEL",
    "YOU WON\n1 CREDIT",
    "YOU WON\n%d CREDITS",
    "NEW GAME...",
    "ARE YOU SURE YOU WANT\nTO CLEAR THE CURRENT GAME?",
    "GAME OVER!",
    "CLICK OK TO RESTART GAME.",
    "RESTORE GAME...",
    "DO YOU WANT TO RESTORE\nTHE OLD UNFINISHED GAME?",
    "\nGIVE YOUR DEAL",
    "CLICK ON THE CARDS\nYOU WANT TO HOLD",
    "NOTHING. BETTER\nLUCK NEXT TIME!",
    "\n!!! ROYAL FLUSH !!!",
    "\nSTRAIGHT FLUSH!!!",
    "\nFOUR OF A KIND!!",
    "\nFULL HOUSE!!",
    "\nFLUSH!",
    "\nSTRAIGHT!",
    "\nTHREE OF KIND",
    "\nTWO PAIRS",
    "\nONE PAIR",
};

// The letters are plain ASCII capitals, with umlauts written as their base letter, as in LOSCHEN.
const char* const g_tabString_de[STRING_COUNT] = {
    "OK",
    "JA",
    "NEIN",
    "ABBRECHEN",
    "SIE HABEN\n1 CREDIT GEWONNEN",
    "SIE HABEN\n%d CREDITS GEWONNEN",
    "NEUES SPIEL...",
    "SIND SIE SICHER, DASS SIE DAS\nAKTUELLE SPIEL LOSCHEN WOLLEN?",
    "ENDE DES SPIELS!",
    "KLICKEN SIE AUF OK,\nUM DAS SPIEL NEU ZU STARTEN.",
    "SPIEL FORTSETZEN...",
    "MOCHTEN SIE DAS AKTUELLE\nSPIEL FORTSETZEN?",
    "\nSETZEN SIE IHREN EINSATZ",
    "KLICKEN SIE AUF DIE KARTEN,\nDIE SIE BEHALTEN WOLLEN",
    "LEIDER VERLOREN, VIEL GLUCK\nBEIM NACHSTEN MAL!",
    "\n!!! ROYAL FLUSH !!!",
    "\nSTRAIGHT FLUSH!!!",
    "\nVIERLING!!",
    "\nFULL HOUSE!!",
    "\nFLUSH!",
    "\nSTRABE!",
    "\nDRILLING",
    "\nZWEI PAARE",
    "\nEIN PAAR",
};

const char* const g_tabString_es[STRING_COUNT] = {
    "OK",
    "SI",
    "NO",
    "CANCELAR",
    "LE GANO\n1 CREDITO",
    "LE GANO\n%d CREDITOS",
    "NUEVO JUEGO...",
    "ESTAS SEGURO DE QUE DESEA\nELIMINAR EL ACTUAL JUEGO?",
    "PARTE TERMINADO!",
    "HAGA CLIC EN ACEPTAR PARA\nREINICIAR EL JUEGO.",
    "RESTAURAR EL JUEGO...",
    "DESEA RESTAURAR EL\nANTIGUO JUEGO INACABADO?",
    "\nDAR A SU FRENTE",
    "HAGA CLIC EN LAS CARTAS\nQUE DESEA CELEBRAR",
    "NADA. MEJOR SUERTE\nLA PROXIMA VEZ!",
    "\n!!! ESCALERA REAL !!!",
    "\nESCALERA DE COLOR!!!",
    "\nPOKER!!",
    "\nFULL!!",
    "\nCOLOR!",
    "\nESCALERA!",
    "\nTRIO",
    "\nDOBLE PAREJA",
    "\nPAREJA",
};

// The two win texts stand on one line here; the other languages break theirs in two.
const char* const g_tabString_it[STRING_COUNT] = {
    "OK",
    "SI",
    "NO",
    "ANNULLA",
    "VINCI 1 CREDITO",
    "VINCI %d CREDITI",
    "NUOVO GIOCO...",
    "SICURO DI VOLER ABBANDONARE\nLA PARTITA ATTUALE?",
    "HAI PERSO!",
    "CLICCA SU OK PER RI-GIOCARE.",
    "RIPRENDI PARTITA...",
    "VUOI CONTINUARE LA\nVECCHIA PARTITA?",
    "\nSCEGLI QUANTO PUNTARE",
    "CLICCA SULLE CARTE\nCHE VUOI BLOCCARE",
    "NIENTE. SARAI PIU\nFORTUNATO LA PROSSIMA\nVOLTA!",
    "\n!!! ROYAL FLUSH !!!",
    "\nSTRAIGHT FLUSH!!!",
    "\nPOKER!!",
    "\nFULL HOUSE!!",
    "\nFLUSH!",
    "\nSTRAIGHT!",
    "\nTHREE OF KIND",
    "\nDOPPIA COPPIA",
    "\nCOPPIA",
};

// The position is the language number: 0 French, 1 English, 2 German, 3 Spanish, 4 Italian.
const char* const* const g_tabStringGlobal[LANGUAGE_COUNT] = {
    g_tabString_fr, g_tabString_en, g_tabString_de, g_tabString_es, g_tabString_it,
};

// language must be below LANGUAGE_COUNT, as it indexes the table unchecked. A text too long for
// out is cut to size - 1 characters and still terminated; with size 0, out is not touched.
void FormatWinText(uint8_t language, uint32_t win, char* out, size_t size) {
  if (size == 0) return;
  const char* const* texts = g_tabStringGlobal[language];
  // The singular text already contains its 1, so it is copied as it is. A win of 0 takes the
  // plural text.
  if (win == 1) {
    snprintf(out, size, "%s", texts[STRING_WON_ONE]);
    return;
  }
  // The table's placeholder is printed with the conversion of the unsigned win.
  const char* text = texts[STRING_WON_MANY];
  // Every language's STRING_WON_MANY must contain "%d": without it strstr returns null and the
  // pointer arithmetic below is invalid.
  const char* placeholder = strstr(text, "%d");
  // Prints the part before the placeholder, the number, then the part after its two characters. In
  // English a win of 25 gives the 8 characters "YOU WON\n", then "25", then " CREDITS".
  snprintf(out, size, "%.*s%u%s", static_cast<int>(placeholder - text), text,
           static_cast<unsigned>(win), placeholder + 2);
}
