# Writes a C++ source that holds the bytes of INPUT as the array SYMBOL and their count as
# SYMBOL_size. Run with cmake -DINPUT=... -DOUTPUT=... -DSYMBOL=... -P EmbedFile.cmake.
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
if(size EQUAL 0)
  message(FATAL_ERROR "${INPUT} is empty")
endif()
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
# Sixteen bytes a line.
string(REGEX REPLACE "((0x..,){16})" "\\1\n" bytes "${bytes}")
file(WRITE "${OUTPUT}.tmp"
  "// Generated from ${INPUT}; do not edit.\n"
  "#include <cstdint>\n\n"
  "extern const uint8_t ${SYMBOL}[];\n"
  "extern const uint32_t ${SYMBOL}_size;\n\n"
  "const uint8_t ${SYMBOL}[] = {\n${bytes}\n};\n"
  "const uint32_t ${SYMBOL}_size = ${size};\n")
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
