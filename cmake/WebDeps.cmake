# The browser edition's libraries: static WebAssembly archives in the prefix that
# web/deps/build-deps.sh built, linked by path (emcc's own -lSDL2 and friends would download ports).
set(OVIVOLLEY_WEB_DEPS "" CACHE PATH "Prefix printed by web/deps/build-deps.sh")
if(NOT IS_DIRECTORY "${OVIVOLLEY_WEB_DEPS}/lib")
  message(FATAL_ERROR "OVIVOLLEY_WEB_DEPS must name the prefix web/deps/build-deps.sh printed")
endif()

function(ovivolley_web_library target archive)
  set(path ${OVIVOLLEY_WEB_DEPS}/lib/${archive})
  if(NOT EXISTS ${path})
    message(FATAL_ERROR "${path} is missing: build the prefix again with web/deps/build-deps.sh")
  endif()
  add_library(${target} STATIC IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES IMPORTED_LOCATION ${path}
                        INTERFACE_INCLUDE_DIRECTORIES "${OVIVOLLEY_WEB_DEPS}/include;${OVIVOLLEY_WEB_DEPS}/include/SDL2")
  if(ARGN)
    set_property(TARGET ${target} PROPERTY INTERFACE_LINK_LIBRARIES ${ARGN})
  endif()
endfunction()

ovivolley_web_library(web::SDL2 libSDL2.a)
ovivolley_web_library(web::freetype libfreetype.a)
ovivolley_web_library(web::SDL2_ttf libSDL2_ttf.a web::freetype web::SDL2)
ovivolley_web_library(web::SDL2_image libSDL2_image.a web::SDL2)
ovivolley_web_library(web::mpg123 libmpg123.a)
ovivolley_web_library(web::webpdecoder libwebpdecoder.a)
# Under the names the native build's find modules give.
ovivolley_web_library(pugixml::pugixml libpugixml.a)
ovivolley_web_library(PkgConfig::JSONCPP libjsoncpp.a)
