# Writes OUT: the names of the files in DIR, one a line, sorted, without OUT
# itself. Run at build time by resources/CMakeLists.txt.
file(GLOB names RELATIVE ${DIR} ${DIR}/*)
get_filename_component(self ${OUT} NAME)
list(REMOVE_ITEM names ${self})
list(SORT names)
string(JOIN "\n" text ${names})
file(WRITE ${OUT} "${text}\n")
