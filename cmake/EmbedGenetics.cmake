# Writes the genetics catalogue (INPUT, JSON) into a C++ source (OUTPUT) as
# one raw string, so that the engine carries the catalogue it was built with.
file(READ "${INPUT}" text)
string(FIND "${text}" ")genetics\"" clash)
if(NOT clash EQUAL -1)
  message(FATAL_ERROR "${INPUT} holds the raw string's closing delimiter")
endif()
file(WRITE "${OUTPUT}.new"
  "// Generated from data/genetics.json at build time; edit that file instead.\n"
  "#include \"engine/genetics/genetics_catalogue.h\"\n\n"
  "namespace clutchcast {\n\n"
  "std::string_view BuiltInGeneticsText()\n{\n"
  "    static constexpr std::string_view text = R\"genetics(${text})genetics\";\n"
  "    return text;\n}\n\n"
  "}  // namespace clutchcast\n")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
