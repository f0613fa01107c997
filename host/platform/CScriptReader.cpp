/*
 * Turns the text of a script into a list of commands, or into one message that says where and why
 * reading stopped. ReadFile copies the file or standard input into memory with Load and passes it
 * to Read, which takes one line at a time from NextLine, splits it into words and gives them to
 * ReadLine. The COMMANDS table drives the rest: ReadArguments checks the words against the form
 * found there and fills one SCRIPT_COMMAND. Nothing is executed here, and reading stops at the
 * first problem.
 */
#include "host/platform/CScriptReader.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <sstream>

#include "foundation/Files.h"
#include "foundation/Types.h"

namespace {

// A new integer kind needs its own case in IntegerRule, or it gets the range of a button; RuleText
// takes its wording from the same rule.
enum ARGUMENT_KIND : uint8_t {
  ARGUMENT_COORDINATE,
  ARGUMENT_COUNT,
  ARGUMENT_FINGER,
  ARGUMENT_ORIENTATION,
  ARGUMENT_BUTTON,
  ARGUMENT_FILE,
};

struct ARGUMENT_FORM {
  ARGUMENT_KIND m_eKind;
  const char* m_pName;
};

constexpr size_t MAX_ARGUMENTS = 3;
// Bytes of a bad token that a message quotes.
constexpr size_t QUOTED_BYTES = 32;
// Bytes a script file is read by at a time.
constexpr size_t CHUNK_BYTES = 16384;
// The longest file name a shot takes: the longest path the program accepts.
constexpr size_t MAX_FILE_BYTES = MAX_PATH_LENGTH - 1;
static_assert(MAX_FILE_BYTES == 259, "the rule text of a file name says 259 bytes");
// sizeof counts the literal's NUL too, so the limit must exceed 6 + 259 = 265 bytes.
static_assert(SCRIPT_MAX_LINE_BYTES > sizeof("shot ") + MAX_FILE_BYTES,
              "a line holds the longest shot");

// m_required <= m_count <= MAX_ARGUMENTS must hold. Entries of m_args from m_count on have a null
// name, so check the number of words before using one.
struct COMMAND_FORM {
  const char* m_pName;
  SCRIPT_OP m_eOp;
  size_t m_required;  // the first arguments; the rest may be left out
  size_t m_count;
  ARGUMENT_FORM m_args[MAX_ARGUMENTS];
};

constexpr ARGUMENT_FORM ARG_X = {ARGUMENT_COORDINATE, "X"};
constexpr ARGUMENT_FORM ARG_Y = {ARGUMENT_COORDINATE, "Y"};
constexpr ARGUMENT_FORM ARG_Z = {ARGUMENT_COORDINATE, "Z"};
constexpr ARGUMENT_FORM ARG_ID = {ARGUMENT_FINGER, "ID"};

// Optional arguments come last, since words are matched to m_args by position alone.
const COMMAND_FORM COMMANDS[] = {
    {"tick", SCRIPT_OP_TICK, 0, 1, {{ARGUMENT_COUNT, "N"}}},
    {"down", SCRIPT_OP_DOWN, 2, 3, {ARG_X, ARG_Y, ARG_ID}},
    {"move", SCRIPT_OP_MOVE, 2, 3, {ARG_X, ARG_Y, ARG_ID}},
    {"up", SCRIPT_OP_UP, 2, 3, {ARG_X, ARG_Y, ARG_ID}},
    {"tap", SCRIPT_OP_TAP, 2, 2, {ARG_X, ARG_Y}},
    {"shot", SCRIPT_OP_SHOT, 1, 1, {{ARGUMENT_FILE, "FILE"}}},
    {"suspend", SCRIPT_OP_SUSPEND, 0, 0, {}},
    {"resume", SCRIPT_OP_RESUME, 0, 0, {}},
    {"orientation", SCRIPT_OP_ORIENTATION, 1, 1, {{ARGUMENT_ORIENTATION, "N"}}},
    {"tilt", SCRIPT_OP_TILT, 3, 3, {ARG_X, ARG_Y, ARG_Z}},
    {"alert", SCRIPT_OP_ALERT, 1, 1, {{ARGUMENT_BUTTON, "N"}}},
    {"quit", SCRIPT_OP_QUIT, 0, 0, {}},
};

struct INTEGER_RULE {
  uint64_t m_qwMin, m_qwMax;
  const char* m_pText;
};

// The token in double quotes for a message: its first QUOTED_BYTES bytes ("..." after them
// when it is longer), a quote or backslash escaped with a backslash, other bytes outside
// printable ASCII as \xNN.
std::string Quote(const std::string& token) {
  static constexpr char HEX[] = "0123456789abcdef";
  std::string quoted = "\"";
  for (size_t i = 0; i < token.size() && i < QUOTED_BYTES; ++i) {
    // Plain char may be signed: byte 0xE9 would be negative and index HEX out of its bounds below.
    const unsigned char byte = static_cast<unsigned char>(token[i]);
    if (byte == '"' || byte == '\\') {
      quoted += '\\';
      quoted += static_cast<char>(byte);
    } else if (byte < 0x20 || byte > 0x7E) {
      quoted += "\\x";
      // High digit first: a byte 0x0A gives HEX[0] and HEX[10], so the message shows \x0a and
      // stays on one line.
      quoted += HEX[byte >> 4];
      quoted += HEX[byte & 0xF];
    } else {
      quoted += static_cast<char>(byte);
    }
  }
  if (token.size() > QUOTED_BYTES) quoted += "...";
  return quoted + "\"";
}

INTEGER_RULE IntegerRule(ARGUMENT_KIND kind) {
  switch (kind) {
    case ARGUMENT_COUNT:
      return {1, UINT32_MAX, "a positive integer up to 4294967295"};
    case ARGUMENT_FINGER:
      return {0, 255, "an integer from 0 to 255"};
    case ARGUMENT_ORIENTATION:
      return {0, 3, "an integer from 0 to 3"};
    // A button number stays within int32_t, the type CAlertSheet::PressButton takes, so it cannot
    // turn negative on the way there.
    default:
      return {0, INT32_MAX, "a non-negative integer up to 2147483647"};
  }
}

const char* RuleText(ARGUMENT_KIND kind) {
  switch (kind) {
    case ARGUMENT_COORDINATE:
      return "a finite number";
    case ARGUMENT_FILE:
      return "a file name of at most 259 bytes and no NUL";
    default:
      return IntegerRule(kind).m_pText;
  }
}

bool ReadCoordinate(const std::string& token, float* value) {
  double number = 0.0;
  const char* const end = token.data() + token.size();
  const std::from_chars_result result = std::from_chars(token.data(), end, number);
  // The whole token must be used up: "12px" stops at "p" and is refused. from_chars also reads
  // "inf" and "nan", which isfinite turns away.
  if (result.ec != std::errc() || result.ptr != end || !std::isfinite(number)) return false;
  // 1e39 is a finite double but too large for a float, and converting it would be undefined.
  if (std::fabs(number) > std::numeric_limits<float>::max()) return false;
  *value = static_cast<float>(number);
  return true;
}

// Reads into 64 bits so that 4294967296 is refused by the range instead of wrapping to 0. An
// unsigned from_chars takes no sign, so "-1" and "+1" fail as well.
bool ReadInteger(const std::string& token, const INTEGER_RULE& rule, uint32_t* value) {
  uint64_t number = 0;
  const char* const end = token.data() + token.size();
  const std::from_chars_result result = std::from_chars(token.data(), end, number);
  if (result.ec != std::errc() || result.ptr != end) return false;
  if (number < rule.m_qwMin || number > rule.m_qwMax) return false;
  *value = static_cast<uint32_t>(number);
  return true;
}

// Stores token as argument form of command; false when it is not what form takes.
bool ReadArgument(const ARGUMENT_FORM& form, const std::string& token, size_t* coordinates,
                  SCRIPT_COMMAND* command) {
  if (form.m_eKind == ARGUMENT_FILE) {
    // A NUL can arrive inside a word, because it is not white space; used as a C string, the name
    // would end there.
    if (token.size() > MAX_FILE_BYTES || token.find('\0') != std::string::npos) return false;
    command->m_file = token;
    return true;
  }
  if (form.m_eKind == ARGUMENT_COORDINATE) {
    float* const slots[] = {&command->m_fX, &command->m_fY, &command->m_fZ};
    // The slot follows the count of coordinates read so far, not the argument's position.
    // ReadArguments starts that count at 0 for each command, and a form may hold at most three
    // coordinates.
    return ReadCoordinate(token, slots[(*coordinates)++]);
  }
  uint32_t number = 0;
  if (!ReadInteger(token, IntegerRule(form.m_eKind), &number)) return false;
  if (form.m_eKind == ARGUMENT_FINGER) {
    // The finger's rule ends at 255, so the cast loses nothing.
    command->m_bFinger = static_cast<uint8_t>(number);
  } else {
    command->m_dwNumber = number;
  }
  return true;
}

const COMMAND_FORM* FindCommand(const std::string& name) {
  for (const COMMAND_FORM& form : COMMANDS) {
    if (name == form.m_pName) return &form;
  }
  return nullptr;
}

// Reads the arguments of form from words; false with what is wrong in problem.
bool ReadArguments(const COMMAND_FORM& form, const std::vector<std::string>& words,
                   SCRIPT_COMMAND* command, std::string* problem) {
  const std::string prefix = std::string(form.m_pName) + ": ";
  // The command's own name is not counted. words is never empty here, since Read skips blank
  // lines.
  const size_t given = words.size() - 1;
  // The first argument not given is the one named: "tap 5" has given 1 of 2, so m_args[1] yields
  // "tap: missing Y".
  if (given < form.m_required) {
    *problem = prefix + "missing " + form.m_args[given].m_pName;
    return false;
  }
  if (given > form.m_count) {
    *problem = prefix + "extra argument " + Quote(words[form.m_count + 1]);
    return false;
  }
  size_t coordinates = 0;
  for (size_t i = 0; i < given; ++i) {
    const ARGUMENT_FORM& argument = form.m_args[i];
    if (!ReadArgument(argument, words[i + 1], &coordinates, command)) {
      *problem = prefix + argument.m_pName + " must be " + RuleText(argument.m_eKind) + ", not " +
                 Quote(words[i + 1]);
      return false;
    }
  }
  return true;
}

// Any run of white space separates words, so the "\r" of a "\r\n" line end disappears, and a file
// name cannot contain a space.
std::vector<std::string> SplitWords(const std::string& line) {
  std::istringstream stream(line);
  std::vector<std::string> words;
  std::string word;
  while (stream >> word) words.push_back(word);
  return words;
}

// Reads one line that holds words; false with what is wrong in problem.
bool ReadLine(const std::vector<std::string>& words, SCRIPT_COMMAND* command,
              std::string* problem) {
  const COMMAND_FORM* const form = FindCommand(words[0]);
  if (form == nullptr) {
    *problem = "unknown command " + Quote(words[0]);
    return false;
  }
  command->m_eOp = form->m_eOp;
  return ReadArguments(*form, words, command, problem);
}

enum LINE_RESULT : uint8_t {
  // Also the result for a last line that no "\n" ends; the call after it then answers LINE_NONE.
  LINE_READ,
  LINE_NONE,  // the text's end
  LINE_TOO_LONG,
  LINE_SCRIPT_TOO_LARGE,
};

// Reads the next line of text into line, without its "\n", counting its bytes in bytes. Of a
// comment nothing after its "#" is kept.
LINE_RESULT NextLine(std::istream& text, size_t* bytes, std::string* line) {
  line->clear();
  char byte = 0;
  if (!text.get(byte)) return LINE_NONE;
  bool blank = true, comment = false;
  do {
    // Every byte counts, those of comments and line ends included.
    if (++*bytes > SCRIPT_MAX_BYTES) return LINE_SCRIPT_TOO_LARGE;
    if (byte == '\n') return LINE_READ;
    // In a do-while, continue goes to the condition, which fetches the next byte; a comment of any
    // length is thus passed over without filling line.
    if (comment) continue;
    // Tested after the "\n", so a line of exactly SCRIPT_MAX_LINE_BYTES is still accepted.
    if (line->size() == SCRIPT_MAX_LINE_BYTES) return LINE_TOO_LONG;
    line->push_back(byte);
    // Only white space may precede the "#": in "shot #1" blank is already false and the "#" is an
    // ordinary byte. The "#" itself is kept so that Read can recognise the line.
    comment = blank && byte == '#';
    blank = blank && std::isspace(static_cast<unsigned char>(byte));
  } while (text.get(byte));
  return LINE_READ;
}

// Copies file into text, at most SCRIPT_MAX_BYTES + 1 bytes of it, enough for Read to tell a
// script that is too large; false, with errno set, when reading fails.
bool Load(FILE* file, std::stringstream* text) {
  char chunk[CHUNK_BYTES];
  for (size_t left = SCRIPT_MAX_BYTES + 1; left > 0;) {
    const size_t wanted = std::min(left, sizeof(chunk));
    const size_t got = FileRead(chunk, 1, wanted, file);
    text->write(chunk, static_cast<std::streamsize>(got));
    // A short read means either the end or an error, and ferror tells which. A file that ends
    // exactly at a chunk's end gives a read of 0 bytes next.
    if (got < wanted) return ferror(file) == 0;
    left -= got;
  }
  return true;
}

std::string LineError(const std::string& name, uint32_t number, const std::string& problem) {
  return name + ":" + std::to_string(number) + ": " + problem;
}

// The error of a text whose reading stopped at line number with result.
std::string StopError(LINE_RESULT result, const std::string& name, uint32_t number) {
  switch (result) {
    case LINE_TOO_LONG:
      return LineError(name, number,
                       "line longer than " + std::to_string(SCRIPT_MAX_LINE_BYTES) + " bytes");
    case LINE_SCRIPT_TOO_LARGE:
      return name + ": larger than " + std::to_string(SCRIPT_MAX_BYTES) + " bytes";
    // Read comes here with LINE_NONE when the stream itself went bad.
    default:
      return name + ": cannot be read";
  }
}

std::string CannotBeRead(const std::string& name, const char* why) {
  return name + ": cannot be read: " + why;
}

}  // namespace

std::string CScriptReader::NameOf(const std::string& path) {
  return path == "-" ? "(standard input)" : path;
}

bool CScriptReader::ReadFile(const std::string& path, std::vector<SCRIPT_COMMAND>* commands,
                             std::string* error) {
  const std::string name = NameOf(path);
  FILE* const file = path == "-" ? stdin : FileOpenRegular(path.c_str(), "r");
  if (file == nullptr) {
    // What is not a regular file is refused with EINVAL.
    *error = CannotBeRead(name, errno == EINVAL ? "not a regular file" : strerror(errno));
    return false;
  }
  std::stringstream text;
  const bool loaded = Load(file, &text);
  // Saved before FileClose, which may change errno; it has a meaning only when Load failed.
  const int reason = errno;
  if (file != stdin) FileClose(file);
  if (!loaded) {
    *error = CannotBeRead(name, strerror(reason));
    return false;
  }
  return Read(text, name, commands, error);
}

// On failure commands still holds the lines read before the bad one, so its contents count only
// when the result is true.
bool CScriptReader::Read(std::istream& text, const std::string& name,
                         std::vector<SCRIPT_COMMAND>* commands, std::string* error) {
  commands->clear();
  std::string line;
  size_t bytes = 0;
  uint32_t number = 1;
  LINE_RESULT result = LINE_READ;
  // number also advances on the lines skipped by continue, so messages give the line as an editor
  // counts it.
  for (; (result = NextLine(text, &bytes, &line)) == LINE_READ; ++number) {
    const std::vector<std::string> words = SplitWords(line);
    if (words.empty() || words[0][0] == '#') continue;
    // These values stand for arguments left out: "tick" alone keeps the count 1, and "down 5 6"
    // keeps finger 0.
    SCRIPT_COMMAND command{SCRIPT_OP_QUIT, number, 0.0f, 0.0f, 0.0f, 1, 0, std::string()};
    std::string problem;
    if (!ReadLine(words, &command, &problem)) {
      *error = LineError(name, number, problem);
      return false;
    }
    commands->push_back(command);
  }
  if (result == LINE_NONE && !text.bad()) return true;
  *error = StopError(result, name, number);
  return false;
}
