# The browser edition: the game compiled to wasm and the static site that
# serves it (site/ in the build folder: index.html, vortle.js, vortle.wasm and
# vortle.data, which holds the pictures, sounds and faces, each beside its
# gzipped copy for a server that sends files compressed).
set(VORTLE_WEB_DIR ${CMAKE_CURRENT_LIST_DIR})
set(VORTLE_SITE_DIR ${CMAKE_BINARY_DIR}/site)

# The page's own resources folder, made from the desktop's for a smaller download, with the
# same pixels and the same sounds: the pictures recompressed (optipng, lossless), the sounds as
# Ogg Opus (the browser decodes them; the desktop keeps its WAV files), the two faces cut to
# the characters the game draws: its own texts are printable ASCII, and a player's name or
# address may hold any Latin letter and the common punctuation. The cut faces keep their glyph
# numbers, hinting and kerning, so that what they keep draws as the whole faces draw it
# (tests/wasm checks both, and the pictures).
set(VORTLE_PAGE_RESOURCE_DIR ${CMAKE_BINARY_DIR}/page-resources CACHE INTERNAL "")
set(VORTLE_CUT_UNICODES "U+0020-007E,U+00A0-017F,U+2013-2014,U+2018-201E,U+2022,U+2026,U+20AC"
    CACHE INTERNAL "The characters the page's faces keep")
set(VORTLE_OPUS_BITRATE 32 CACHE STRING "Bit rate (kbit/s) of the page's Opus sounds")
find_program(VORTLE_OPUSENC opusenc REQUIRED)
find_program(VORTLE_HB_SUBSET hb-subset REQUIRED)
find_program(VORTLE_OPTIPNG optipng REQUIRED)

set(page_files)
file(GLOB pictures ${VORTLE_RESOURCES_FROM}/*.png)
foreach(picture ${pictures})
  get_filename_component(name ${picture} NAME)
  add_custom_command(
    OUTPUT ${VORTLE_PAGE_RESOURCE_DIR}/${name}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${VORTLE_PAGE_RESOURCE_DIR}
    # (optipng keeps a file it writes over as NAME.bak: there is none to write over.)
    COMMAND ${CMAKE_COMMAND} -E rm -f ${VORTLE_PAGE_RESOURCE_DIR}/${name}
    COMMAND ${VORTLE_OPTIPNG} -quiet -o2 -strip all -out ${VORTLE_PAGE_RESOURCE_DIR}/${name}
            ${picture}
    DEPENDS ${picture}
    VERBATIM)
  list(APPEND page_files ${VORTLE_PAGE_RESOURCE_DIR}/${name})
endforeach()
file(GLOB sounds ${VORTLE_RESOURCES_FROM}/*.wav)
foreach(sound ${sounds})
  get_filename_component(stem ${sound} NAME_WE)
  add_custom_command(
    OUTPUT ${VORTLE_PAGE_RESOURCE_DIR}/${stem}.opus
    COMMAND ${CMAKE_COMMAND} -E make_directory ${VORTLE_PAGE_RESOURCE_DIR}
    COMMAND ${VORTLE_OPUSENC} --quiet --bitrate ${VORTLE_OPUS_BITRATE} --discard-comments
            ${sound} ${VORTLE_PAGE_RESOURCE_DIR}/${stem}.opus
    DEPENDS ${sound}
    VERBATIM)
  list(APPEND page_files ${VORTLE_PAGE_RESOURCE_DIR}/${stem}.opus)
endforeach()
foreach(face vortle times)
  add_custom_command(
    OUTPUT ${VORTLE_PAGE_RESOURCE_DIR}/${face}.ttf
    COMMAND ${CMAKE_COMMAND} -E make_directory ${VORTLE_PAGE_RESOURCE_DIR}
    COMMAND ${VORTLE_HB_SUBSET} --unicodes=${VORTLE_CUT_UNICODES} --retain-gids --notdef-outline
            --drop-tables-=kern --passthrough-tables
            --output-file=${VORTLE_PAGE_RESOURCE_DIR}/${face}.ttf ${VORTLE_RESOURCE_DIR}/${face}.ttf
    DEPENDS ${VORTLE_RESOURCE_DIR}/${face}.ttf
    COMMENT "Cutting the face ${face}.ttf"
    VERBATIM)
  list(APPEND page_files ${VORTLE_PAGE_RESOURCE_DIR}/${face}.ttf)
endforeach()
set(page_list ${VORTLE_PAGE_RESOURCE_DIR}/resources.list)
add_custom_command(
  OUTPUT ${page_list}
  COMMAND ${CMAKE_COMMAND} -DDIR=${VORTLE_PAGE_RESOURCE_DIR} -DOUT=${page_list}
          -P ${PROJECT_SOURCE_DIR}/resources/ListResources.cmake
  DEPENDS ${page_files} ${PROJECT_SOURCE_DIR}/resources/ListResources.cmake
  COMMENT "Listing the page's resources"
  VERBATIM)
add_custom_target(vortle_page_resources DEPENDS ${page_list})
add_dependencies(vortle_page_resources vortle_resources)

set(asyncify_imports
    "['web_wait','web_message_box','web_chat_dialog','web_play_sound','web_offer_mail','web_update_begin']")
add_executable(vortle_web web/WebMain.cpp)
set_target_properties(vortle_web PROPERTIES OUTPUT_NAME vortle SUFFIX .js
  RUNTIME_OUTPUT_DIRECTORY ${VORTLE_SITE_DIR})
target_link_libraries(vortle_web PRIVATE vortle_app vortle_platform)
target_link_options(vortle_web PRIVATE
  "SHELL:--js-library ${PROJECT_SOURCE_DIR}/src/platform/web/web_platform.js"
  "SHELL:--js-library ${VORTLE_WEB_DIR}/web_page.js"
  "SHELL:--pre-js ${VORTLE_WEB_DIR}/pre.js"
  -lidbfs.js
  -sASYNCIFY=1 "-sASYNCIFY_IMPORTS=${asyncify_imports}" -sASYNCIFY_STACK_SIZE=65536
  -sALLOW_MEMORY_GROWTH=1 -sFORCE_FILESYSTEM=1 -sEXIT_RUNTIME=0
  "-sEXPORTED_RUNTIME_METHODS=['FS','ccall']"
  "SHELL:--preload-file ${VORTLE_PAGE_RESOURCE_DIR}@/resources")
set_property(TARGET vortle_web APPEND PROPERTY LINK_DEPENDS
  ${PROJECT_SOURCE_DIR}/src/platform/web/web_platform.js ${VORTLE_WEB_DIR}/web_page.js
  ${VORTLE_WEB_DIR}/pre.js ${page_list})
add_dependencies(vortle_web vortle_page_resources)

# The page, and a gzipped copy of each file of the site, which scripts/web_server.py sends to a
# browser that takes it: made by zopfli, whose gzip files are 3 % smaller than gzip -9's (one
# iteration: 2.7 processor seconds, and more buy next to nothing).
find_program(VORTLE_ZOPFLI zopfli REQUIRED)
set(site_files index.html vortle.js vortle.wasm vortle.data)
add_custom_target(vortle_site ALL
  COMMAND ${CMAKE_COMMAND} -E copy ${VORTLE_WEB_DIR}/index.html ${VORTLE_SITE_DIR}/index.html
  COMMAND ${VORTLE_ZOPFLI} --i1 ${site_files}
  WORKING_DIRECTORY ${VORTLE_SITE_DIR}
  DEPENDS ${VORTLE_WEB_DIR}/index.html
  COMMENT "Copying the page, compressing the site")
add_dependencies(vortle_site vortle_web)
