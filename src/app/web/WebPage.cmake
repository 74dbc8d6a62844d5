# The browser edition: the game compiled to wasm and the static site that
# serves it (site/ in the build folder: index.html, vortle.js, vortle.wasm and
# vortle.data, which holds the pictures, sounds and faces).
set(VORTLE_WEB_DIR ${CMAKE_CURRENT_LIST_DIR})
set(VORTLE_SITE_DIR ${CMAKE_BINARY_DIR}/site)

# "Times" on the page is the desktop's Liberation Serif, bundled.
set(VORTLE_TIMES_SOURCE /usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf
    CACHE FILEPATH "TrueType file used as the Times face in the browser")
add_custom_command(
  OUTPUT ${VORTLE_RESOURCE_DIR}/times.ttf
  COMMAND ${CMAKE_COMMAND} -E copy ${VORTLE_TIMES_SOURCE} ${VORTLE_RESOURCE_DIR}/times.ttf
  DEPENDS ${VORTLE_TIMES_SOURCE}
  COMMENT "Copying the Times face")
add_custom_target(vortle_web_times DEPENDS ${VORTLE_RESOURCE_DIR}/times.ttf)

set(asyncify_imports
    "['web_wait','web_message_box','web_chat_dialog','web_play_sound','web_offer_mail']")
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
  "SHELL:--preload-file ${VORTLE_RESOURCE_DIR}@/resources")
set_property(TARGET vortle_web APPEND PROPERTY LINK_DEPENDS
  ${PROJECT_SOURCE_DIR}/src/platform/web/web_platform.js ${VORTLE_WEB_DIR}/web_page.js
  ${VORTLE_WEB_DIR}/pre.js)
add_dependencies(vortle_web vortle_resources vortle_web_times)

add_custom_target(vortle_site ALL
  COMMAND ${CMAKE_COMMAND} -E copy ${VORTLE_WEB_DIR}/index.html ${VORTLE_SITE_DIR}/index.html
  DEPENDS ${VORTLE_WEB_DIR}/index.html
  COMMENT "Copying the page")
add_dependencies(vortle_site vortle_web)
