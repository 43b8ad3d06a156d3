# Writes a C++ source holding a text file as one function's constant, so the game carries
# the file inside it and finds it wherever it is installed:
#   cmake -DIN=file -DOUT=file.cpp -DFUNCTION=Name -P EmbedText.cmake
# gives `std::string_view Name()` with the file's bytes.
file(READ ${IN} text)
if(text MATCHES "\\)embedded\"")
  message(FATAL_ERROR "${IN} holds the end marker )embedded\" of the raw string it goes into")
endif()
file(WRITE ${OUT}.tmp
  "// Made from ${IN} by the build; edit that file, not this one.\n"
  "#include <string_view>\n\n"
  "std::string_view ${FUNCTION}();\n\n"
  "std::string_view ${FUNCTION}() {\n"
  "    static constexpr char kText[] = R\"embedded(${text})embedded\";\n"
  "    return {kText, sizeof kText - 1};\n"
  "}\n")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.tmp)
